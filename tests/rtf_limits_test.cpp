/*
 * Feeds rtf::parse broken, truncated and oversized RTF and compares the text and formats of the
 * model with what has to survive. The table-driven tests pin single rules with exact results. The
 * prefix and damage tests have no expected text for each input and check properties instead:
 * stable writes a model and parses it again, and the last test fills a QTextDocument and reads it
 * back. Those tests start from fixture files and assert first that something was loaded.
 */
#include <QFile>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

#include "rtf_test_util.h"
#include "ui/rtf/rtf_codec.h"
#include "ui/rtf/rtf_writer.h"

using namespace rtftest;

// Hostile input: the reader ends, keeps what it can, and stays within bounds.

namespace {

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Gives an empty string when the file cannot be opened, so callers have to check for that before
// they rely on the content.
std::string fixture(const char* name) {
    QFile f(qEnvironmentVariable("QUILLMERE_SOURCE_DIR") + "/tests/fixtures/rtf/" + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Reading what the writer made of a document gives that document again.
::testing::AssertionResult stable(const rtf::Document& d) {
    // Compares the two models, not the RTF: the writer need not reproduce the input. On failure
    // the message holds the first reading's output, ready to be parsed again.
    const std::string written = rtf::serialize(d);
    std::string why;
    if (rtf::sameContent(d, rtf::parse(written), &why)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why << "\n" << written;
}

}  // namespace

TEST(RtfLimits, DeepNestingNeedsNoStackAndKeepsItsText) {
    const size_t deep = 1'000'000;
    const rtf::Document tooDeep =
        rtf::parse("{\\rtf1 before " + repeat("{\\b", deep) + " deep" + repeat("}", deep) + " after}");
    // The blank after the last \b only ends that control word, while the one before after is text.
    EXPECT_EQ(text(tooDeep), "before deep after");
    // Past the limit the groups share the deepest state, which ends with its group.
    EXPECT_TRUE(hasFormat(tooDeep, "deep", {"", 24, -1, 0, true}));
    // Closing braces past the limit have to be counted as well. If each one ended a stored group,
    // the outermost group would close early and this text would be lost.
    EXPECT_TRUE(hasFormat(tooDeep, "after", {}));
    // A destination past the limit is read past to the end of the group it begins; the
    // text around it stays.
    const std::string past = repeat("{", rtf::Limits::maxDepth + 500);
    // As many closing braces as opening ones, so that after stands in the outermost group again.
    const std::string closed = repeat("}", rtf::Limits::maxDepth + 500);
    EXPECT_EQ(text(rtf::parse("{\\rtf1 " + past + "x{\\*\\htmltag {<td>}\\par}y{\\fonttbl{\\f0 Z;}}z{\\pntext 1.}" +
                              "{\\field{\\*\\fldinst SYMBOL 74}{\\fldrslt w}}{\\upr{a}{\\*\\ud{u}}}\\par v" + closed +
                              " after}")),
              "xyzwa\nv after");
    // Within the limit nothing is lost.
    const size_t fits = rtf::Limits::maxDepth - 2;
    // With the outermost group this makes maxDepth - 1 open groups.
    const rtf::Document fine = rtf::parse("{\\rtf1 a" + repeat("{\\i", fits) + " deep" + repeat("}", fits) + "b}");
    EXPECT_EQ(text(fine), "adeepb");
    EXPECT_TRUE(hasFormat(fine, "deep", {"", 24, -1, 0, false, true}));
    // Never closed.
    EXPECT_EQ(text(rtf::parse("{\\rtf1 open" + repeat("{", deep))), "open");
    // Text past the limit is kept even if no group is ever closed.
    EXPECT_EQ(text(rtf::parse("{\\rtf1 open" + repeat("{", deep) + "deep text")), "opendeep text");
}

TEST(RtfLimits, UnbalancedAndTruncatedGroups) {
    struct Case {
        std::string rtf, text;
    };
    const Case cases[] = {
        {R"({\rtf1 a}}}}b)", "a"},
        {R"({\rtf1 {{{a)", "a"},
        {R"(}}}{\rtf1 a})", "a"},
        {R"({\rtf1 a{\*\unknown b)", "a"},
        {R"({\rtf1 a{\fonttbl{\f0 Ari)", "a"},
        {R"({\rtf1 a\)", "a"},
        {R"({\rtf1 a\u)", "a"},
        {R"({\rtf1 a\u233)", "a\u00e9"},
        {R"({\rtf1 a\'e)", "a\u000e"},
        {R"({\rtf1 a\b-)", "a-"},
        {"", ""},
        {"{", ""},
        {"\\", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text(rtf::parse(c.rtf)), c.text) << c.rtf;
}

TEST(RtfLimits, EveryPrefixOfARealDocumentReads) {
    const std::string full = fixture("formatting.rtf");
    ASSERT_FALSE(full.empty()) << "fixture missing";
    const std::string whole = text(rtf::parse(full));
    // Includes the empty prefix and the whole file, so the cut falls once at every byte: inside
    // control words, numbers, hex pairs and tables.
    for (size_t n = 0; n <= full.size(); ++n) {
        const rtf::Document d = rtf::parse(std::string_view(full).substr(0, n));
        // No input byte may yield more than one character, which keeps the text from outgrowing
        // its source.
        ASSERT_LE(d.text.size(), n) << n;
        ASSERT_TRUE(stable(d)) << n;
    }
    // A reader that returned nothing would satisfy the loop, so this shows that the fixture's text
    // is really read.
    EXPECT_NE(whole.find("Numbered two"), std::string::npos);
}

TEST(RtfLimits, BinaryRunsOfAnyLength) {
    struct Case {
        std::string rtf, text;
    };
    // A count beyond the input swallows the rest, closing brace included. A negative, missing or
    // zero count skips nothing, and the blank after it only ends the control word.
    const Case cases[] = {
        {R"({\rtf1 a\bin99999999999999999 b})", "a"},
        {R"({\rtf1 a\bin2147483647 b})", "a"},
        {R"({\rtf1 a\bin)", "a"},
        {R"({\rtf1 a\bin5)", "a"},
        {R"({\rtf1 a\bin-5 b})", "ab"},
        {R"({\rtf1 a\bin b})", "ab"},
        {R"({\rtf1 a\bin0 b})", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(rtf::parse(c.rtf)), c.text) << c.rtf;
    // A real run of binary data, every byte value in it.
    std::string data;
    // 37 is odd, so its multiples modulo 256 pass through every byte value, 16 times in 4096
    // steps. Braces and backslashes are among them and must not be taken as RTF.
    for (int i = 0; i < 4096; ++i) data += char(i * 37);
    EXPECT_EQ(text(rtf::parse("{\\rtf1 a{\\pict\\bin" + std::to_string(data.size()) + " " + data + "}b}")), "ab");
}

TEST(RtfLimits, UnicodeSkipCountsOutOfRange) {
    struct Case {
        std::string rtf, text;
    };
    const Case cases[] = {
        {R"({\rtf1 \uc-1\u233 ab})", "\u00e9ab"},
        {R"({\rtf1 \uc31682\u233 abcdefghijklmnopqrstuvwxyz})", "\u00e9qrstuvwxyz"},
        {R"({\rtf1 {\uc31682\u233 abc}def})", "\u00e9def"},
        {R"({\rtf1 \uc99999999999999\u233 abc})", "\u00e9"},
        {R"({\rtf1 \u99999999999 ab})", "b"},
        {R"({\rtf1 \u-99999999999 ab})", "b"},
        {R"({\rtf1 \u-65536 ab})", "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(rtf::parse(c.rtf)), c.text) << c.rtf;
}

TEST(RtfLimits, NumbersPast32BitsAreClamped) {
    const rtf::Document d = rtf::parse(
        R"({\rtf1{\colortbl;\red999\green-5\blue4294967296;})"
        R"(\fs99999999999999999999999\cf4294967297\up-99999999999 a\par)"
        R"(\pard\li-99999999999999999999\ri99999999999999999999\fi4294967296 b\par)"
        R"(\pard\plain\cf1\f99999999999999\ls99999999999999\ilvl99999999999 c})");
    EXPECT_EQ(text(d), "a\nb\nc");
    // 4294967297 is 2^32 + 1. Wrapped to 32 bits it would choose colour 1; clamped it names no
    // entry, hence -1.
    EXPECT_TRUE(hasFormat(d, "a", {"", rtf::Limits::maxHalfPoints, -1, -rtf::Limits::maxOffsetTwips}));
    EXPECT_EQ(d.paragraphs[1].format, (rtf::ParaFormat{INT32_MIN, INT32_MAX, INT32_MAX}));
    // Colour 1 is clamped channel by channel: 999 to 255, -5 to 0 and 4294967296 to 255.
    EXPECT_TRUE(hasFormat(d, "c", {"", 24, 0xFF00FF}));
    EXPECT_TRUE(d.paragraphs[2].format.bullet);
}

TEST(RtfLimits, HugeFontAndColourTables) {
    const size_t entries = 100'000;
    std::string fonts = "{\\fonttbl";
    for (size_t i = 0; i < entries; ++i) fonts += "{\\f" + std::to_string(i) + "\\fcharset0 Face" + std::to_string(i) + ";}";
    fonts += "}{\\colortbl;";
    for (size_t i = 0; i < entries; ++i) fonts += "\\red" + std::to_string(i % 256) + "\\green0\\blue0;";
    fonts += "}";
    const rtf::Document d =
        rtf::parse("{\\rtf1" + fonts + "\\f5\\cf7 a{\\f99999\\cf99999 b}{\\f" + std::to_string(entries + 5) + " c}}");
    EXPECT_EQ(text(d), "abc");
    // The lone semicolon at the start of the colour table is entry 0, so \cf7 is the entry made
    // with i = 6, whose red is 6.
    EXPECT_TRUE(hasFormat(d, "a", {"Face5", 24, 0x060000}));
    // Past the limit an entry is not kept; its text is.
    EXPECT_TRUE(hasFormat(d, "b", {"", 24, -1}));
    // Font number 100005 is in no table. It gives an empty name instead of keeping Face5, while
    // the colour still comes from the enclosing group.
    EXPECT_TRUE(hasFormat(d, "c", {"", 24, 0x060000}));
    // Only the faces in use are the document's.
    EXPECT_EQ(d.fonts.size(), 1u);
}

TEST(RtfLimits, LongWordsLongNumbersAndLongNames) {
    // An unknown control word is dropped whole, however long, together with the blank that ends
    // it. The endless number after \b is not zero and so turns bold on.
    const rtf::Document d = rtf::parse("{\\rtf1{\\fonttbl{\\f0 " + repeat("N", 100'000) + ";}}\\" + repeat("a", 100'000) +
                                       " x\\b" + repeat("1", 100'000) + " y\\" + repeat("z", 33) + " w}");
    EXPECT_EQ(text(d), "xyw");
    EXPECT_TRUE(hasFormat(d, "y", {repeat("N", rtf::Limits::maxFontName), 24, -1, 0, true}));
}

namespace {

// A real document with random damage: tokens and bytes put in, stretches cut out and copied.
std::string damaged(const std::string& base, std::mt19937& rng) {
    // Several tokens are unfinished, such as \' or \bin, and take their digits from whatever
    // happens to follow the place they land in.
    static const std::string tokens[] = {"{", "}", "\\", "\\'", "\\u", "\\bin", "\\uc", "\\par", "\\*", "\\pn", "\\ls1",
                                         "\\listtext", "\\fonttbl", "\\colortbl", "\\f", "\\cf", "\\upr", "\\ud", "\\row",
                                         "\\cell", ";", "-", "9", "\\v", "\\'00", "\\u-1", "\\fcharset128 ", "\\'82",
                                         "\\li2147483647", "\\fs3276", "\\up32767", "\\u8233?", "\\u65532?"};
    // Both ends are inclusive, which is why indexes are drawn up to size - 1 and the switch below
    // has four cases.
    auto pick = [&](size_t lo, size_t hi) { return std::uniform_int_distribution<size_t>(lo, hi)(rng); };
    std::string s = base;
    // Edits build on each other. Twelve cuts remove at most 480 bytes, so the base has to be
    // longer than that: on an empty string, s.size() - 1 below would wrap around.
    for (size_t edits = pick(1, 12); edits > 0; --edits) {
        const size_t at = pick(0, s.size());
        switch (pick(0, 3)) {
            case 0: s.insert(at, tokens[pick(0, std::size(tokens) - 1)]); break;
            case 1: s.erase(at, pick(1, 40)); break;
            case 2: s.insert(at, 1, char(pick(0, 255))); break;
            default: s.insert(at, s.substr(pick(0, s.size() - 1), pick(1, 200))); break;
        }
    }
    return s;
}

// Two whole documents back to back. An edit that removes a closing brace can let a group of the
// first run on into the second. The result is empty only if neither file gave any content.
std::string damageBase() { return fixture("formatting.rtf") + fixture("table.rtf"); }

}  // namespace

// What the reader made of damaged documents is a document that its own writer and
// reader carry over unchanged.
TEST(RtfLimits, DamagedDocumentsReadAndRoundTrip) {
    const std::string base = damageBase();
    ASSERT_FALSE(base.empty());
    // The seed is fixed, but the generator runs on from round to round, so a single round cannot
    // be replayed alone. The failure message therefore carries the damaged text itself.
    std::mt19937 rng(20240601);
    for (int round = 0; round < 1500; ++round) {
        const std::string s = damaged(base, rng);
        ASSERT_TRUE(stable(rtf::parse(s))) << "round " << round << ": " << s;
    }
}

// And it goes into the control's document paragraph for paragraph, character for character.
TEST(RtfLimits, DamagedDocumentsFillTheControlsDocument) {
    const std::string base = damageBase();
    ASSERT_FALSE(base.empty());
    std::mt19937 rng(4711);
    // One document serves all rounds, so each fill also has to clear away what the round before
    // left.
    QTextDocument doc;
    for (int round = 0; round < 200; ++round) {
        const std::string s = damaged(base, rng);
        const rtf::Document d = rtf::parse(s);
        rtf::fill(doc, d);
        ASSERT_EQ(size_t(doc.blockCount()), d.paragraphs.size()) << "round " << round;
        std::u16string expected = d.plainText();
        // plainText parts paragraphs with a line feed, while toRawText shows a block end as
        // U+2029.
        std::replace(expected.begin(), expected.end(), u'\n', char16_t(0x2029));
        ASSERT_EQ(u16(doc.toRawText()), expected) << "round " << round;
        // The text is already compared, so reading the document back checks the paragraphs as the
        // model describes them.
        const rtf::Document back = rtf::toModel(doc);
        ASSERT_EQ(paragraphs(back), paragraphs(d)) << "round " << round;
    }
}
