#pragma once
#include <QString>
#include <stdexcept>

// How every numeric field of the program reads and writes numbers, independent of
// the regional settings: the point is always the full stop.
namespace common {

// Thrown when a text holds a number too large for a double.
struct NumberOverflow : std::overflow_error {
    NumberOverflow() : std::overflow_error("number too large") {}
};

}  // namespace common

// Blanks, tabs and line feeds are skipped anywhere; "&H" starts a hexadecimal number;
// otherwise sign, digits, one point and an E or D exponent, up to the first character
// that cannot continue the number. 0 when no digit was read. Throws NumberOverflow.
double TextToNumber(const QString& text);

// True when the whole text (blanks around it aside) reads as one decimal number
// with an optional sign, point and exponent.
bool IsWholeNumberText(const QString& text);

// Decimal text rounded to 15 significant digits: " 5", "-5", " .5", " 1E+15".
QString NumberToText(double value);
// The same for a single-precision value, rounded to 7 significant digits.
QString NumberToTextSingle(float value);
