/*
 * Reads and writes numbers as text without using the locale. Reading strips the blanks, lets
 * scanDecimal collect the usable characters in a plain form and hands that to from_chars; the sign
 * is kept apart and applied last. Writing rounds to a fixed number of significant digits first and
 * then chooses between plain and exponent form. A positive number gets a leading blank where a
 * negative one has its minus.
 */
#include "common/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isSkipped(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

double parseDecimal(const std::string& s) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports underflow the same way; a tiny number is zero.
        const auto e = s.find('e');
        // So 1E-400 reads as 0 while 1E400 throws. An "e" in the canonical text has at least one
        // digit after it, so s[e + 1] exists.
        if (e != std::string::npos && s[e + 1] == '-') return 0.0;
        throw common::NumberOverflow();
    }
    return value;
}

// Scans a decimal number from text[i]; fills canonical form for from_chars.
// Returns the index after the last character used and whether a digit was seen.
struct Scan {
    // Holds no sign: that is in negative, and the caller applies it.
    std::string canonical;
    bool negative = false;
    bool anyDigit = false;
    qsizetype end = 0;
};

Scan scanDecimal(const QString& t, qsizetype i) {
    Scan r;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        r.negative = t[i] == u'-';
        ++i;
    }
    std::string mantissa;
    bool point = false;
    while (i < n) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            mantissa += char(c.unicode());
            r.anyDigit = true;
        } else if (c == u'.' && !point) {
            point = true;
            mantissa += '.';
        } else {
            break;
        }
        ++i;
    }
    r.end = i;
    // A lone sign or point ends here, so TextToNumber returns 0 and IsWholeNumberText false.
    if (!r.anyDigit) return r;
    if (mantissa.front() == '.') mantissa.insert(mantissa.begin(), '0');
    if (mantissa.back() == '.') mantissa.pop_back();
    r.canonical = mantissa;
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (t[j] == u'+' || t[j] == u'-')) {
            if (t[j] == u'-') exponent += '-';
            ++j;
        }
        const qsizetype digitsStart = j;
        while (j < n && t[j] >= u'0' && t[j] <= u'9') {
            exponent += char(t[j].unicode());
            ++j;
        }
        // An exponent letter counts only with digits after it. "12E+" keeps the value 12 and end
        // stays at the "E", which makes IsWholeNumberText refuse the text.
        if (j > digitsStart) {
            r.canonical += exponent;
            r.end = j;
        }
    }
    return r;
}

QString stripSkipped(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!isSkipped(c)) t += c;
    return t;
}

QString formatSignificant(double value, int digits) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral(" Inf") : QStringLiteral("-Inf");
    const bool negative = value < 0;
    const QString sign = negative ? QStringLiteral("-") : QStringLiteral(" ");
    // Minus zero also compares equal to 0 and so never shows a minus.
    if (value == 0) return QStringLiteral(" 0");

    char buf[64];
    // The result code is not looked at, so digits must stay small enough for the text to fit in
    // buf.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits - 1);
    std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string mant = sci.substr(0, ePos);
    // Read from the rounded text, not from the value: 999999999999999.9 at 15 digits has become
    // 1E+15, and its exponent is 15, not 14.
    const int exp10 = std::stoi(sci.substr(ePos + 1));
    std::string ds;  // significant digits without the point
    for (char c : mant)
        if (c != '.') ds += c;
    while (ds.size() > 1 && ds.back() == '0') ds.pop_back();

    std::string out;
    // At 15 digits, 100000000000000 and .0001 are still written plainly, while ten times the first
    // and a tenth of the second become 1E+15 and 1E-05.
    if (exp10 >= digits || exp10 < -4) {
        out = ds.substr(0, 1);
        if (ds.size() > 1) out += "." + ds.substr(1);
        out += exp10 < 0 ? "E-" : "E+";
        std::string e = std::to_string(std::abs(exp10));
        if (e.size() < 2) e = "0" + e;
        out += e;
    } else if (exp10 < 0) {
        // For 0.05 the exponent is -2, so one zero goes between the point and the 5: ".05".
        out = "." + std::string(size_t(-exp10 - 1), '0') + ds;
    } else {
        const size_t intDigits = size_t(exp10) + 1;
        // 1200 has digits "12" and four integer places, so two zeros are added; 1234.5 has digits
        // "12345" and is split after the fourth.
        if (ds.size() <= intDigits) {
            out = ds + std::string(intDigits - ds.size(), '0');
        } else {
            out = ds.substr(0, intDigits) + "." + ds.substr(intDigits);
        }
    }
    return sign + QString::fromLatin1(out.c_str());
}

}  // namespace

double TextToNumber(const QString& text) {
    const QString t = stripSkipped(text);
    if (t.size() >= 2 && t[0] == u'&' && (t[1] == u'H' || t[1] == u'h')) {
        // Summed in a double, so a long number loses precision instead of wrapping, and &HFFFF is
        // 65535, not negative. The first character that is no hex digit ends the number.
        double value = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            const int d = (c >= u'0' && c <= u'9') ? c - u'0'
                        : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                        : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                        : -1;
            if (d < 0) break;
            value = value * 16 + d;
            if (std::isinf(value)) throw common::NumberOverflow();
        }
        return value;
    }
    const Scan s = scanDecimal(t, 0);
    if (!s.anyDigit) return 0.0;
    const double v = parseDecimal(s.canonical);
    return s.negative ? -v : v;
}

bool IsWholeNumberText(const QString& text) {
    // Only the ends are trimmed: "1 2" fails here, though TextToNumber reads it as 12. The size is
    // not tested, so 1E400 passes and still throws when read.
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const Scan s = scanDecimal(t, 0);
    return s.anyDigit && s.end == t.size();
}

QString NumberToText(double value) { return formatSignificant(value, 15); }

// Seven digits hide the noise of widening: 0.1f gives " .1", where 15 digits would give "
// .100000001490116".
QString NumberToTextSingle(float value) { return formatSignificant(double(value), 7); }
