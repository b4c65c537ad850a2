/*
 * Builds, searches and describes rtf::Document values for the RTF tests. A check starts in
 * hasFormat, which lets find locate the text, asks formatAt for the format at each position and
 * compares the results as Chars, so a font is matched by its name and not by its index in one
 * document's table. Positions count UTF-16 units throughout. randomDocument goes the other way and
 * fills a document through rtf::Builder, drawing its choices from the caller's generator, so the
 * caller's seed decides what is built.
 */
#pragma once
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

#include "ui/rtf/rtf_model.h"
#include "ui/rtf/rtf_reader.h"

// Helpers shared by the RTF tests.
namespace rtftest {

inline std::string utf8(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size())).toStdString();
}

inline std::u16string u16(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}

// The document's text, paragraphs joined by "\n", as UTF-8.
inline std::string text(const rtf::Document& d) { return utf8(d.plainText()); }

// A negative index, or one past the table, gives an empty name, which equals the default font in
// Chars.
inline std::string fontName(const rtf::Document& d, const rtf::CharFormat& f) {
    return f.font >= 0 && size_t(f.font) < d.fonts.size() ? utf8(d.fonts[size_t(f.font)]) : std::string();
}

// A character format as a test states it: the face by name.
struct Chars {
    std::string font;
    int halfPoints = 24;
    // 0xRRGGBB, or -1 for no colour of its own; the stream operator prints -1 as ffffffff.
    int color = -1;
    // In twips, twenty to a point; positive raises the text and negative lowers it.
    int offset = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    bool operator==(const Chars&) const = default;
};

// std::hex stays set on the stream, so std::dec must follow the colour or the offset would print
// in hex too.
inline std::ostream& operator<<(std::ostream& os, const Chars& c) {
    return os << "{\"" << c.font << "\", " << c.halfPoints << " half-points, colour " << std::hex << c.color << std::dec
              << ", offset " << c.offset << (c.bold ? ", bold" : "") << (c.italic ? ", italic" : "")
              << (c.underline ? ", underline" : "") << (c.strike ? ", strike" : "") << "}";
}

// The values are matched to the fields of Chars by position. Swapping two of the bool fields there
// would still compile but compare the wrong properties.
inline Chars chars(const rtf::Document& d, const rtf::CharFormat& f) {
    return {fontName(d, f), f.halfPoints, f.color, f.offsetTwips, f.bold, f.italic, f.underline, f.strike};
}

// Where text is in the document: paragraph and index in it, or paragraph -1.
struct Place {
    long paragraph = -1;
    size_t index = 0;
};

// Searches one paragraph at a time, so a needle that spans a paragraph break is not found. The
// first match wins.
inline Place find(const rtf::Document& d, const QString& needle) {
    const std::u16string n = u16(needle);
    for (size_t p = 0; p < d.paragraphs.size(); ++p) {
        const size_t at = d.paragraphText(d.paragraphs[p]).find(n);
        if (at != std::u16string_view::npos) return {long(p), at};
    }
    return {};
}

// The format of the character at the given place.
inline const rtf::CharFormat& formatAt(const rtf::Document& d, size_t paragraph, size_t index) {
    const rtf::Paragraph& p = d.paragraphs.at(paragraph);
    size_t offset = 0;
    // Runs of all paragraphs share one array, and a paragraph owns a stretch of it. With runs of 3
    // and 4 characters, index 3 fails 3 < 3, offset becomes 3, and 3 < 7 picks the second run.
    for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
        if (index < offset + d.runs[r].length) return d.formats[d.runs[r].format];
        offset += d.runs[r].length;
    }
    // An index equal to the paragraph's length ends here too, so an empty paragraph throws for
    // index 0.
    throw std::out_of_range("no character there");
}

// The format of the first character of the first occurrence of needle; the needle
// must be there, and all of it in one format.
inline ::testing::AssertionResult hasFormat(const rtf::Document& d, const QString& needle, const Chars& expected) {
    const Place at = find(d, needle);
    if (at.paragraph < 0) return ::testing::AssertionFailure() << "\"" << needle.toStdString() << "\" is not in the text";
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const Chars got = chars(d, formatAt(d, size_t(at.paragraph), at.index + size_t(i)));
        if (!(got == expected))
            return ::testing::AssertionFailure() << "character " << i << " of \"" << needle.toStdString() << "\" is "
                                                 << got << ", not " << expected;
    }
    return ::testing::AssertionSuccess();
}

inline std::ostream& operator<<(std::ostream& os, const rtf::ParaFormat& p) {
    return os << "{left " << p.left << ", right " << p.right << ", first " << p.first << ", align " << int(p.align)
              << (p.bullet ? ", bullet}" : "}");
}

inline std::vector<rtf::ParaFormat> paragraphs(const rtf::Document& d) {
    std::vector<rtf::ParaFormat> out;
    for (const rtf::Paragraph& p : d.paragraphs) out.push_back(p.format);
    return out;
}

// A random document: paragraphs with every property the control has, runs in random
// formats, text from ASCII, the upper half of Windows-1252, the rest of the BMP and
// beyond it, with the characters RTF must escape.
inline rtf::Document randomDocument(std::mt19937& rng, int maxParagraphs = 12) {
    // Both ends are included, so a list of six is indexed with pick(0, 5). Adding an entry to a
    // list below means raising its bound as well.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    rtf::Document d;
    rtf::Builder b(d);
    const char16_t* faces[] = {u"Arial", u"Liberation Serif", u"DejaVu Sans Mono", u"Caf\u00e9 Sans", u"\u5b8b\u4f53",
                               u"Brace {Font}"};
    const int32_t colors[] = {-1, 0x000000, 0xFF0000, 0x00FF00, 0x123456, 0xFFFFFF};
    const int32_t offsets[] = {0, 0, 0, 55, -55, 60, -40, 5, 32767, -32767};
    const int32_t indents[] = {0, 0, 360, -360, 720, 1440, -1, 32767, 100000, INT32_MAX, INT32_MIN};
    auto randomFormat = [&] {
        rtf::CharFormat f;
        f.font = b.font(faces[pick(0, 5)]);
        // Three times in four a size from 10 to 40 half-points, otherwise one from the whole
        // permitted range.
        f.halfPoints = pick(0, 3) ? pick(10, 40) : pick(1, rtf::Limits::maxHalfPoints);
        f.color = colors[pick(0, 5)];
        f.offsetTwips = offsets[pick(0, 9)];
        f.bold = pick(0, 1);
        f.italic = pick(0, 1);
        f.underline = pick(0, 1);
        f.strike = pick(0, 3) == 0;
        return b.format(f);
    };
    // Returns a string because U+1F600 takes two UTF-16 units.
    auto randomChar = [&]() -> std::u16string {
        switch (pick(0, 12)) {
            case 0: return std::u16string(1, char16_t(pick(0xA0, 0xFF)));
            case 1: return std::u16string(1, u"\u20ac\u201c\u201d\u2014\u2013\u0160\u0178\u2022"[pick(0, 7)]);
            // This range and the next leave out 0xD800 to 0xDFFF, so no lone surrogate is
            // generated.
            case 2: return std::u16string(1, char16_t(pick(0x100, 0xD7FF)));
            case 3: return std::u16string(1, char16_t(pick(0xE000, 0xFFFD)));
            case 4: return u"\U0001F600";
            case 5: return std::u16string(1, u"\\{}\t\u2028;?"[pick(0, 6)]);
            // Stops before tab, line feed and carriage return.
            case 6: return std::u16string(1, char16_t(pick(1, 8)));
            case 7: return u" ";
            default: return std::u16string(1, char16_t(pick(0x21, 0x7E)));
        }
    };
    const int n = pick(1, maxParagraphs);
    for (int p = 0; p < n; ++p) {
        // Zero runs makes an empty paragraph, which has just the format of its mark.
        const int runs = pick(0, 6);
        for (int r = 0; r < runs; ++r) {
            const uint32_t f = randomFormat();
            std::u16string s;
            for (int c = pick(1, 12); c > 0; --c) s += randomChar();
            b.append(s, f);
        }
        rtf::ParaFormat pf;
        pf.left = indents[pick(0, 10)];
        pf.right = indents[pick(0, 10)];
        pf.first = indents[pick(0, 10)];
        pf.align = rtf::Align(pick(0, 3));
        pf.bullet = pick(0, 2) == 0;
        b.endParagraph(pf, randomFormat());
    }
    return d;
}

}  // namespace rtftest
