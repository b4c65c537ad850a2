/*
 * Checks the conversions between text and double in common/numbers.h, mostly through tables of
 * literal cases. Reading is lenient and yields 0 where no number starts the text, while the
 * whole-number test accepts a text only if all of it is a number. Writing is checked for form, and
 * a last test feeds written text back into the reader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/numbers.h"

namespace {

struct ReadCase {
    const char* text;
    double value;
};

TEST(TextToNumber, ReadsAsEveryNumericFieldDoes) {
    // Blanks, tabs and line feeds are skipped even between digits, so " 12 3" reads as 123.
    // Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2.
    const ReadCase cases[] = {
        {" 5", 5},           {" 72", 72},        {" 12 3", 123},       {"\t1\n2", 12},
        {"1,5", 1},          {"1.5", 1.5},       {".5", 0.5},          {"-.5", -0.5},
        {"+7", 7},           {"- 7", -7},        {"1.2.3", 1.2},       {"12abc", 12},
        {"abc", 0},          {"", 0},            {".", 0},             {"-", 0},
        {"1E3", 1000},       {"1e3", 1000},      {"1D3", 1000},        {"2d-2", 0.02},
        {"1E", 1},           {"1E+", 1},         {"3E 2", 300},        {"&H1F", 31},
        {"&hff", 255},       {"&HFFz", 255},     {"&H", 0},            {"&HG", 0},
        {" &H 10", 16},      {"1E-400", 0},      {"0E99999", 0},       {"007", 7},
    };
    for (const ReadCase& c : cases)
        EXPECT_DOUBLE_EQ(TextToNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST(TextToNumber, ValueTooLargeForADoubleIsAFailure) {
    EXPECT_THROW(TextToNumber(QStringLiteral("1E400")), common::NumberOverflow);
    // Minus 400 nines lies far below the lowest double, about -1.8E308, so overflow is tested on
    // the negative side too.
    EXPECT_THROW(TextToNumber(QStringLiteral("-9") + QString(400, u'9')), common::NumberOverflow);
    EXPECT_NO_THROW(TextToNumber(QStringLiteral("1.7976931348623157E308")));
}

TEST(IsWholeNumberText, AcceptsOnlyACompleteNumber) {
    for (const char* yes : {"5", " 5 ", "0", "-1.5", "+.5", "1e3", "2.5E-2", "1.", "1D3"})
        EXPECT_TRUE(IsWholeNumberText(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"", " ", "abc", "5 minutes", "1,5", "1.2.3", ".", "-", "1e", "&H10"})
        EXPECT_FALSE(IsWholeNumberText(QString::fromUtf8(no))) << no;
}

struct WriteCase {
    double value;
    const char* text;
};

TEST(NumberToText, WritesTheDecimalTextOfANumber) {
    // A blank stands where a minus would, and fifteen significant digits are kept, so 0.1 + 0.2
    // gives " .3". The sixteenth digit of 1e15 switches to an exponent.
    const WriteCase cases[] = {
        {5, " 5"},
        {72, " 72"},
        {0, " 0"},
        {-0.0, " 0"},
        {-5, "-5"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {1.25, " 1.25"},
        {0.1 + 0.2, " .3"},
        {1.0 / 3.0, " .333333333333333"},
        {2.0 / 3.0, " .666666666666667"},
        {123456789012345.0, " 123456789012345"},
        {999999999999999.0, " 999999999999999"},
        {1e15, " 1E+15"},
        {1.5e20, " 1.5E+20"},
        {-2.5e100, "-2.5E+100"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {1.23e-7, " 1.23E-07"},
        {1e300, " 1E+300"},
    };
    for (const WriteCase& c : cases) EXPECT_EQ(NumberToText(c.value).toStdString(), c.text) << c.value;
}

TEST(NumberToText, SinglePrecisionRoundsToSevenDigits) {
    const WriteCase cases[] = {
        {0.5, " .5"},       {1.25, " 1.25"},   {0.07, " .07"},     {-0.5, "-.5"},
        {22.75, " 22.75"},  {1234567, " 1234567"}, {1e7, " 1E+07"}, {0.1f, " .1"},
    };
    for (const WriteCase& c : cases)
        EXPECT_EQ(NumberToTextSingle(float(c.value)).toStdString(), c.text) << c.value;
}

TEST(NumberToText, ReadsBackAsTheSameNumber) {
    // These values need at most fifteen digits, so their text loses nothing; 1.0 / 3.0 would not
    // come back exact.
    for (double v : {5.0, -72.0, 0.5, 1e15, 1.5e-9, 123.456, -0.001})
        EXPECT_DOUBLE_EQ(TextToNumber(NumberToText(v)), v) << v;
}

}  // namespace
