/*
 * Tests rtf::serialize from two sides. The first tests look for exact fragments in the output:
 * header, tables, escapes, paragraph properties and offsets. The round-trip tests parse the output
 * again and let rtf::sameContent compare the two documents, first for models built by hand, read
 * from RTF or generated, then for text formatted in a ui::RichTextBox, passed on through TextRTF
 * and setTextRTF, and once through a file on disk.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "common/ansi.h"
#include "common/textfile.h"
#include "rtf_test_util.h"
#include "ui/richtextbox.h"
#include "ui/rtf/rtf_codec.h"
#include "ui/rtf/rtf_writer.h"

using namespace rtftest;

namespace {

// One paragraph of one run.
rtf::Document oneRun(const std::u16string& s, rtf::CharFormat f = {}, rtf::ParaFormat p = {}) {
    rtf::Document d;
    rtf::Builder b(d);
    // A format without a font gets Arial, the first face this document registers. That is why
    // tests can expect \f0 in the output and rename the face through fonts[0].
    if (f.font < 0) f.font = b.font(u"Arial");
    const uint32_t i = b.format(f);
    b.append(s, i);
    b.endParagraph(p, i);
    return d;
}

bool isAscii(const std::string& s) {
    // Where plain char is signed, a byte such as 0xE9 is negative and would pass the comparison
    // without the cast.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

::testing::AssertionResult roundTrips(const rtf::Document& d) {
    // Compares content and not RTF text, so the writer may change its wording as long as the
    // reader gets the same document back. The output must also be pure ASCII, which is checked
    // before parsing.
    const std::string out = rtf::serialize(d);
    if (!isAscii(out)) return ::testing::AssertionFailure() << "not ASCII: " << out;
    std::string why;
    if (!rtf::sameContent(d, rtf::parse(out), &why)) return ::testing::AssertionFailure() << why << "\n" << out;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(RtfWriter, HeaderFontTableAndColourTable) {
    rtf::CharFormat f;
    // Red is the high byte: 0xFF8000 becomes 255, 128, 0 in the colour table.
    f.color = 0xFF8000;
    rtf::Document d = oneRun(u"x", f);
    const std::string out = rtf::serialize(d);
    // rfind with position 0 can match at the start alone, so this checks a prefix.
    EXPECT_EQ(out.rfind(R"({\rtf1\ansi\ansicpg1252\deff0)", 0), 0u) << out;
    EXPECT_NE(out.find(R"({\fonttbl{\f0\fnil\fcharset0 Arial;}})"), std::string::npos) << out;
    // Entry 0 is the automatic colour.
    EXPECT_NE(out.find(R"({\colortbl ;\red255\green128\blue0;})"), std::string::npos) << out;
    // The first real colour is number 1 because entry 0 is taken. The space ends the control word
    // and is not text.
    EXPECT_NE(out.find(R"(\cf1 x)"), std::string::npos) << out;
    EXPECT_EQ(out.back(), '}');
}

TEST(RtfWriter, CharactersOutsideAsciiAndTheEscapes) {
    struct Case {
        std::u16string text;
        std::string written;
    };
    const Case cases[] = {
        {u"caf\u00e9", R"(caf\'e9)"},
        {u"\u20ac\u201c\u2014", R"(\'80\'93\'97)"},
        {u"\u0081", R"(\'81)"},
        {u"\u0080", R"(\u128?)"},
        {u"\u03a9", R"(\u937?)"},
        {u"\uf0b7", R"(\u-3913?)"},
        {u"\U0001F600", R"(\u-10179?\u-8704?)"},
        {u"\\{}", R"(\\\{\})"},
        {u"a\tb\u2028c", R"(a\tab b\line c)"},
        {u"\u0001", R"(\'01)"},
    };
    for (const Case& c : cases) {
        const std::string out = rtf::serialize(oneRun(c.text));
        EXPECT_TRUE(isAscii(out)) << out;
        EXPECT_NE(out.find(c.written), std::string::npos) << utf8(c.text) << " in " << out;
        // The fragment above pins the spelling; this checks that the reader turns it back into the
        // same text.
        EXPECT_EQ(text(rtf::parse(out)), utf8(c.text)) << out;
    }
}

TEST(RtfWriter, ParagraphPropertiesAndBulletsAsOtherReadersTakeThem) {
    const std::string out =
        rtf::serialize(oneRun(u"x", {}, {720, 360, -360, rtf::Align::Center, true}));
    // The bullet, byte 0x95 in Windows-1252, is written twice: as plain text in \pntext and as a
    // property in the \pn group. The brace at the end of the expected string pins both groups to
    // the place just before the first run.
    EXPECT_NE(out.find(R"(\pard\plain\qc\li720\ri360\fi-360{\pntext\'95\tab}{\*\pn\pnlvlblt\pnindent0{\pntxtb\'95}}{)"),
              std::string::npos)
        << out;
}

TEST(RtfWriter, OffsetsInHalfPointsWithTheExactTwipsBeside) {
    struct Case {
        int twips;
        std::string written;
    };
    const Case cases[] = {
        {60, R"(\up6 x)"}, {-40, R"(\dn4 x)"}, {55, R"(\up6{\*\qmcharoffset55}x)"}, {-55, R"(\dn6{\*\qmcharoffset-55}x)"},
    };
    for (const Case& c : cases) {
        rtf::CharFormat f;
        f.offsetTwips = c.twips;
        const rtf::Document d = oneRun(u"x", f);
        const std::string out = rtf::serialize(d);
        EXPECT_NE(out.find(c.written), std::string::npos) << out;
        EXPECT_TRUE(roundTrips(d));
    }
}

TEST(RtfWriterRoundTrip, HandPickedDocuments) {
    {
        rtf::Document empty;
        rtf::Builder b(empty);
        // The document with no text at all: the builder is finished without a run or a paragraph
        // having been added.
        b.finish(b.format({}));
        EXPECT_TRUE(roundTrips(empty));
    }
    // Empty paragraphs, the last one too, keep their mark's format.
    rtf::Document d;
    rtf::Builder b(d);
    rtf::CharFormat big;
    big.font = b.font(u"Liberation Serif");
    big.halfPoints = 48;
    rtf::CharFormat small = big;
    small.halfPoints = 16;
    small.bold = true;
    // The mark formats alternate between big and small, so an empty paragraph that took over its
    // neighbour's format would show up as a difference.
    b.endParagraph({}, b.format(big));
    b.append(u"text", b.format(small));
    b.endParagraph({0, 0, 0, rtf::Align::Right}, b.format(small));
    b.endParagraph({0, 0, 0, rtf::Align::Center, true}, b.format(small));
    b.endParagraph({}, b.format(big));
    EXPECT_TRUE(roundTrips(d));
    // The far ends of the control's indents and a face name beyond ASCII.
    rtf::Document far = oneRun(u"x", {}, {INT32_MAX, INT32_MIN, -1, rtf::Align::Justify, false});
    // Changes the name in the table directly; the run keeps its font index and so takes the new
    // face.
    far.fonts[0] = u"\u5b8b\u4f53 Caf\u00e9";
    EXPECT_TRUE(roundTrips(far));
}

// What the reader takes from other programs' files (code pages, symbol fields, list
// numbers in cells, nested tables, deep groups) the writer carries over.
TEST(RtfWriterRoundTrip, WhatOtherProgramsFilesBring) {
    // The variable must name the source directory; without it the path is wrong and the test stops
    // at the open below.
    QFile f(qEnvironmentVariable("QUILLMERE_SOURCE_DIR") + "/tests/fixtures/rtf/other-programs.rtf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string files[] = {
        f.readAll().toStdString(),
        R"({\rtf1\mac\ansicpg10001{\fonttbl{\f0\fcharset0 Helvetica;}{\f1\fcharset81 LiSong;}}\f0 \'82\'a0 \'e4\f1 \'a4\'a4})",
        R"({\rtf1\trowd\cellx2000\cellx4000\pard\intbl{\pntext\b 1.\tab}{\*\pn\pnlvlbody}{\i a}\cell\pard\intbl\itap2 n1)"
        R"(\nestcell{\listtext 2.\tab}\ls4 n2\nestcell{\*\nesttableprops\trowd\cellx1000\nestrow}{\nonesttables\par})"
        R"(\pard\intbl\itap1\cell\row after})",
    };
    // The starting point is the parsed model, so this compares the first reading with the reading
    // of what the writer made of it. Whether the first reading is right is not decided here.
    for (const std::string& rtf : files) EXPECT_TRUE(roundTrips(rtf::parse(rtf))) << rtf;
}

TEST(RtfWriterRoundTrip, GeneratedDocuments) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        // A new generator for each seed lets a failing document be built again without running the
        // seeds before it.
        std::mt19937 rng(seed);
        const rtf::Document d = randomDocument(rng);
        ASSERT_TRUE(roundTrips(d)) << "seed " << seed;
    }
}

namespace {

// A control filled through its own members, the way the commands format text.
void formatAtRandom(ui::RichTextBox& box, std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    QString t;
    const QString bits[] = {"word ", "caf\u00e9 ", "\u20ac", "\u0416\u0436 ", "\r\n", "\t", "{\\}", "\U0001F600", "x"};
    for (int i = pick(1, 40); i > 0; --i) t += bits[pick(0, 8)];
    box.setText(t);
    const QString faces[] = {"Arial", "DejaVu Serif", "Liberation Mono"};
    for (int i = pick(0, 25); i > 0; --i) {
        const int length = int(box.Text().size());
        // Start and length are drawn separately, so the selection may be empty or reach past the
        // end of the text.
        box.select(pick(0, length), pick(0, length));
        // Values 12 to 14 all fall to the default, which makes bullets three times as likely as
        // any other single change.
        switch (pick(0, 14)) {
            case 0: box.setSelBold(pick(0, 1)); break;
            case 1: box.setSelItalic(pick(0, 1)); break;
            case 2: box.setSelUnderline(pick(0, 1)); break;
            case 3: box.setSelStrikeThru(pick(0, 1)); break;
            case 4: box.setSelColor(QColor(pick(0, 255), pick(0, 255), pick(0, 255))); break;
            case 5: box.setSelFontName(faces[pick(0, 2)]); break;
            // Sizes from 5 to 72 points in steps of half a point, the unit in which RTF states
            // them.
            case 6: box.setSelFontSize(pick(10, 144) / 2.0); break;
            case 7: box.setSelCharOffset(std::array{55, -55, 0}[size_t(pick(0, 2))]); break;
            case 8: box.setSelIndent(pick(-100, 5000)); break;
            case 9: box.setSelRightIndent(pick(0, 32767)); break;
            case 10: box.setSelHangingIndent(pick(-720, 720)); break;
            case 11: box.setSelAlignment(pick(0, 2)); break;
            default: box.setSelBullet(pick(0, 1)); break;
        }
    }
}

}  // namespace

TEST(RtfWriterRoundTrip, WhatTheControlHoldsComesBackThroughTextRtf) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        ui::RichTextBox first, second;
        formatAtRandom(first, rng);
        const QString written = first.TextRTF();
        second.setTextRTF(written);
        ASSERT_EQ(second.Text(), first.Text()) << "seed " << seed;
        std::string why;
        // Both controls are converted to the model, so formats are compared as well as the text
        // checked above.
        ASSERT_TRUE(rtf::sameContent(rtf::toModel(*first.document()), rtf::toModel(*second.document()), &why))
            << "seed " << seed << ": " << why << "\n" << written.toStdString();
        // And a second pass writes the very same RTF.
        ASSERT_EQ(second.TextRTF(), written) << "seed " << seed;
    }
}

TEST(RtfWriterRoundTrip, SaveAsAndOpenThroughTheFileLayer) {
    std::mt19937 rng(7);
    ui::RichTextBox first, second;
    formatAtRandom(first, rng);
    // An empty selection at the start makes the next call insert its text without replacing any.
    first.select(0, 0);
    // The first two characters are in Windows-1252 and the Cyrillic one is not, so the file holds
    // both kinds of escape whatever the random text contains.
    first.setSelText(QString::fromUtf8("\u00e9\u20ac\u0416 "));
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.rtf");
    // The RTF passes through the ANSI encoder on its way to disk, and readDocumentFile has to give
    // back a string that setTextRTF can read.
    ASSERT_TRUE(textfile::writeWholeFile(path, ansi::encode(first.TextRTF())));
    QString content;
    ASSERT_TRUE(textfile::readDocumentFile(path, content));
    second.setTextRTF(content);
    EXPECT_EQ(second.Text(), first.Text());
    std::string why;
    EXPECT_TRUE(rtf::sameContent(rtf::toModel(*first.document()), rtf::toModel(*second.document()), &why)) << why;
}

TEST(RtfWriterRoundTrip, TheCommandsValuesComeBackExactly) {
    ui::RichTextBox first, second;
    first.setText("up down plain\r\nsecond");
    first.select(0, 2);
    first.setSelCharOffset(55);
    first.select(3, 4);
    first.setSelCharOffset(-55);
    // Position 10 lies inside "plain". The selection is empty, yet the indents and the bullet
    // apply to the whole first paragraph.
    first.select(10, 0);
    first.setSelIndent(1);  // Increase Indent's half a twip, rounded
    first.setSelBullet(true);
    first.setSelHangingIndent(-360);
    second.setTextRTF(first.TextRTF());
    second.select(0, 2);
    EXPECT_EQ(second.SelCharOffset(), 55);
    second.select(3, 4);
    EXPECT_EQ(second.SelCharOffset(), -55);
    // "plain" lies after both shifted words, so this shows that neither offset runs on into the
    // text behind it.
    second.select(8, 5);
    EXPECT_EQ(second.SelCharOffset(), 0);
    second.select(10, 0);
    EXPECT_EQ(second.SelIndent(), 1);
    EXPECT_EQ(second.SelBullet(), true);
    EXPECT_EQ(second.SelHangingIndent(), -360);
    // Position 16 lies in "second" whether the line break counts as one character or two. The
    // bullet must not have spread to this paragraph.
    second.select(16, 0);
    EXPECT_EQ(second.SelBullet(), false);
}
