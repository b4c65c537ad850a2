/*
 * Feeds short RTF strings to the parser and checks the text, character formats and paragraph
 * formats that come out. Most tests are tables of input and expected result, so a new case is
 * usually one more row. Text is compared as UTF-8 with "\n" between paragraphs and U+2028 for a
 * line break inside one. Formatting cases share a small header of fonts and colours and look up
 * the format of a marked piece of text. The last tests load RTF into the RichTextBox, where
 * paragraphs are parted by "\r\n" and values are read from the selection.
 */
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "rtf_test_util.h"
#include "ui/richtextbox.h"
#include "ui/rtf/rtf_codec.h"

using namespace rtftest;

namespace {

struct TextCase {
    std::string rtf;
    std::string text;
};

void expectTexts(const std::vector<TextCase>& cases) {
    // The RTF itself is printed with a failure, as all rows share this one line. EXPECT lets the
    // remaining rows run.
    for (const TextCase& c : cases) EXPECT_EQ(text(rtf::parse(c.rtf)), c.text) << c.rtf;
}

// Colour 0 is the empty first entry, so \cf1 is red and \cf2 is 0x008000. The alternative name
// inside the entry for \f2 must not get into the face name "Times".
const char* kTables = R"({\fonttbl{\f0\fswiss Arial;}{\f1\fmodern\fcharset0 Courier New;}{\f2\froman Times{\*\falt Tms Rmn};})"
                      R"(}{\colortbl;\red255\green0\blue0;\red0\green128\blue0;})";

// Because of \deff0, body text that selects no font is expected in Arial.
std::string withTables(const std::string& body) { return std::string(R"({\rtf1\ansi\deff0)") + kTables + body + "}"; }

}  // namespace

TEST(RtfDetection, OnlyContentBeginningWithTheRtfGroupIsRichText) {
    EXPECT_TRUE(rtf::isRtf(R"({\rtf1\ansi hello})"));
    EXPECT_TRUE(rtf::isRtf(R"({\rtf)"));
    // Detection is stricter than the parser: a leading space is enough to refuse here, while
    // rtf::parse still finds the group after other text, as the row with "junk before" shows.
    EXPECT_FALSE(rtf::isRtf(R"( {\rtf1 hello})"));
    // Control words are case-sensitive, so \RTF1 does not count.
    EXPECT_FALSE(rtf::isRtf(R"({\RTF1 hello})"));
    EXPECT_FALSE(rtf::isRtf("hello {\\b world}"));
    EXPECT_FALSE(rtf::isRtf(""));
}

TEST(RtfDetection, OtherContentShowsAsPlainTextInTheControl) {
    ui::RichTextBox box;
    box.setTextRTF("not rtf: {\\b bold?}\r\nsecond line\r\n");
    // Nothing is interpreted or trimmed: braces, the backslash and the final line end all stay.
    EXPECT_EQ(box.Text(), "not rtf: {\\b bold?}\r\nsecond line\r\n");
    // Position 10 is the backslash, so the selection covers "\b " and shows that the control word
    // had no effect on the text.
    box.select(10, 3);
    EXPECT_EQ(box.SelBold(), false);
}

TEST(RtfReaderText, ParagraphsLinesTabsAndTheLastParagraphMark) {
    // \par ends a paragraph instead of starting one: "one\par\par" is "one" and one empty
    // paragraph, and the second mark adds no third. In \htmlrtf0S the digit is the parameter of
    // the unknown word, so just the S is text.
    expectTexts({
        {R"({\rtf1 Hello})", "Hello"},
        {R"({\rtf1 one\par two})", "one\ntwo"},
        // The last \par ends the last paragraph; it opens no empty one.
        {R"({\rtf1 one\par two\par})", "one\ntwo"},
        {R"({\rtf1 one\par\par})", "one\n"},
        {R"({\rtf1\par})", ""},
        {R"({\rtf1})", ""},
        {R"({\rtf1 a\line b\tab c})", "a\u2028b\tc"},
        {R"({\rtf1 a\sect b\page c})", "a\nb\nc"},
        // A backslash before a line end is \par; bare line ends are nothing.
        {"{\\rtf1 a\\\r\nb\r\nc\nd}", "a\nbcd"},
        // The space after a control word delimits it; a second one is text.
        {R"({\rtf1 \b  bold})", " bold"},
        {R"({\rtf1 x\htmlrtf0S})", "xS"},
        // Whatever follows the outermost group is not the document's.
        {R"({\rtf1 inside}outside)", "inside"},
        {"junk before {\\rtf1 inside}", "inside"},
    });
}

TEST(RtfReaderText, SpecialCharactersAndEscapes) {
    // After an escape such as \{ a space is text, while after a word such as \emspace it would be
    // swallowed as the delimiter. That is why the third row keeps its final space.
    expectTexts({
        {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", "\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
        {R"({\rtf1 a\~b\_c\-d\emspace\enspace\qmspace})", "a\u00a0b\u2011c\u00add\u2003\u2002\u2005"},
        {R"({\rtf1 \\ \{ \} })", "\\ { } "},
        {R"({\rtf1 \zwj\zwnj\ltrmark\rtlmark})", "\u200d\u200c\u200e\u200f"},
    });
}

TEST(RtfReaderText, HexBytesThroughTheCodePages) {
    expectTexts({
        {R"({\rtf1\ansi caf\'e9 \'80 \'93q\'94})", "caf\u00e9 \u20ac \u201cq\u201d"},
        {R"({\rtf1\ansi\ansicpg1251 \'c0\'e1})", "\u0410\u0431"},
        {R"({\rtf1\ansi\ansicpg1253 \'e1})", "\u03b1"},
        // An unknown code page reads as Windows-1252.
        {R"({\rtf1\ansi\ansicpg99999 \'e9})", "\u00e9"},
        // The font's character set wins over the document's code page.
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1 \'c0\f0 \'c0})", "\u0410\u00c0"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset238 Arial CE;}}\f0 \'b9})", "\u0105"},
        {R"({\rtf1\ansi{\fonttbl{\f0\cpg1255 Hebrew;}}\f0 \'e0})", "\u05d0"},
        // Double-byte code pages take their pairs, also split across \'hh.
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'82\'a0\'93\'fa})", "\u3042\u65e5"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset134 SimSun;}}\f0 \'c4\'e3})", "\u4f60"},
        {R"({\rtf1\mac \'8e})", "\u00e9"},
        {R"({\rtf1\pc \'82})", "\u00e9"},
        // Bad hex digits do not stop the reader.
        {R"({\rtf1 a\'zzb\'4g})", "azzb\u0004g"},
        {R"({\rtf1 end\')", "end"},
    });
}

TEST(RtfReaderText, AnsiFontsAreWindows1252AndFontsWithoutACharacterSetTheDocuments) {
    // Character set 0 means Windows-1252 even in a Japanese document. In code page 932 the byte e4
    // would begin a pair and take the "r" of "J\'e4rvi" with it. A font without a character set
    // follows the document instead, so the same \'c0 reads differently in \f0 and \f1.
    expectTexts({
        {R"({\rtf1\ansicpg932{\fonttbl{\f0\fcharset0 X;}}\f0 J\'e4rvi})", "J\u00e4rvi"},
        {R"({\rtf1\ansi\ansicpg932\deff0{\fonttbl{\f0\fcharset0 Arial;}}\'93quoted\'94})", "\u201cquoted\u201d"},
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fnil Arial;}{\f1\fcharset0 Arial;}}\f0 \'c0\f1 \'c0})", "\u0410\u00c0"},
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl\f0 Arial;\f1\fcharset0 Times;\f2 Courier;}\f0 \'c0\f1 \'c0\f2 \'c0})",
         "\u0410\u00c0\u0410"},
        // DEFAULT_CHARSET is the document's code page too.
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}}\f0 \'c0})", "\u0410"},
    });
    // The face names in the table as well.
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1\ansicpg932{\fonttbl{\f0\fcharset0 Caf\'e9;}}\f0 X})"), "X", {"Caf\u00e9"}));
}

TEST(RtfReaderText, MacCodePages) {
    // The code page can come from \ansicpg or from the font, where character sets 77 to 81 stand
    // for Mac pages: \'c7\'d1 is the same Korean syllable under \ansicpg10003 and \fcharset79. In
    // the first row \ansicpg10001 prevails over \mac.
    expectTexts({
        {R"({\rtf1\mac\ansicpg10001 \'82\'a0\'93\'fa})", "\u3042\u65e5"},
        {R"({\rtf1\ansicpg10000 \'8e})", "\u00e9"},
        {R"({\rtf1\ansicpg10002 \'a4\'a4})", "\u4e2d"},
        {R"({\rtf1\ansicpg10003 \'c7\'d1})", "\ud55c"},
        {R"({\rtf1\ansicpg10004 \'c7})", "\u0627"},
        {R"({\rtf1\ansicpg10005 \'e0})", "\u05d0"},
        {R"({\rtf1\ansicpg10006 \'e1})", "\u03b1"},
        {R"({\rtf1\ansicpg10007 \'80})", "\u0410"},
        {R"({\rtf1\ansicpg10008 \'c4\'e3})", "\u4f60"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset77 Geneva;}}\f0 \'8e})", "\u00e9"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset78 Osaka;}}\f0 \'93\'fa\'96\'7b})", "\u65e5\u672c"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset79 AppleGothic;}}\f0 \'c7\'d1})", "\ud55c"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset80 STSong;}}\f0 \'c4\'e3})", "\u4f60"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset81 LiSong;}}\f0 \'a4\'a4})", "\u4e2d"},
    });
}

TEST(RtfReaderText, UnicodeAndItsFallbackCharacters) {
    expectTexts({
        {R"({\rtf1 \u-3913?x})", "\uf0b7x"},
        {R"({\rtf1 {\uc2\u228\'E8a}b})", "\u00e4b"},
        {R"({\rtf1 \u228\'e4b})", "\u00e4b"},
        {R"({\rtf1 \uc0\u233 x})", "\u00e9x"},
        // \uc belongs to its group.
        {R"({\rtf1 {\uc2 \u233 xy}\u233 zw})", "\u00e9\u00e9w"},
        // A control word counts as one fallback character; a group ends the fallback.
        {R"({\rtf1 \u233\b x})", "\u00e9x"},
        {R"({\rtf1 \uc3\u233{x}y})", "\u00e9xy"},
        // Surrogate pairs come as two \u; a value past 16 bits is taken as the character.
        {R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
        {R"({\rtf1 \u128512?})", "\U0001F600"},
        {R"({\rtf1 \u8364\'80})", "\u20ac"},
    });
}

TEST(RtfReaderText, DestinationsSkippedAndKept) {
    // An unknown group is dropped only when it is marked with \*; an unknown word without the mark
    // is ignored and its text stays. \bin counts bytes from after its delimiting space: the 24
    // bytes in the first such row end with the second of the three closing braces, and the third
    // closes the group. Counting braces inside the data would end the group too early.
    expectTexts({
        {R"({\rtf1 a{\*\unknown b{c}d}e})", "ae"},
        {R"({\rtf1 a\unknownword b})", "ab"},
        {R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}a})", "a"},
        {R"({\rtf1{\header H}{\footer F}{\headerl x}{\footerr y}a{\footnote N}b})", "ab"},
        {R"({\rtf1 a{\pict\pngblip\picw1 89504e470d0a}b{\object{\*\objdata 0102}{\result{\pict 00}}}c})", "abc"},
        {R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x/"}{\fldrslt {\ul here}}} now})", "see here now"},
        {R"({\rtf1 page {\field{\fldinst PAGE}{\fldrslt 3}}})", "page 3"},
        {R"({\rtf1{\shp{\*\shpinst{\sp{\sn x}{\sv 1}}}{\shprslt SHAPE}}a})", "a"},
        {R"({\rtf1 {\upr{ansi}{\*\ud{uni\u233?}}}!})", "uni\u00e9!"},
        {R"({\rtf1 a{\v hidden}b})", "ab"},
        // \bin data is raw bytes, braces included.
        {R"({\rtf1 a{\*\shprslt\bin24 }{\par MUST NOT IMPORT}}}b})", "ab"},
        {R"({\rtf1 a\bin3 }{\b})", "ab"},
        {R"({\rtf1 a{\pict\bin5 \'}{}\par b}c})", "ac"},
        {"{\\rtf1 a\\bin2 \r\nb}", "ab"},
    });
}

TEST(RtfReaderText, TablesKeepTheirTextInReadingOrder) {
    // \cell puts a tab between cells and \row ends the paragraph. The last \cell of a row adds no
    // tab, so "a\cell\cell\row" is two columns and reads "a\t".
    expectTexts({
        {R"({\rtf1 \trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\trowd\cellx1000\intbl c\cell\row after\par})",
         "a\tb\nc\nafter"},
        // A cell of several paragraphs.
        {R"({\rtf1 \trowd\cellx1000\cellx2000\intbl one\par two\cell three\cell\row})", "one\ntwo\tthree"},
        // An empty last cell stays a column.
        {R"({\rtf1 \trowd\cellx1000\cellx2000\intbl a\cell\cell\row})", "a\t"},
    });
}

TEST(RtfReaderText, NestedTablesCellsAreParagraphs) {
    // An inner row of two cells, followed by the \nonesttables text meant for readers that cannot
    // nest. That text repeats the cells and must not appear a second time. The closing \itap1
    // leads back to the outer row.
    const std::string nested =
        R"(\pard\intbl\itap2 n1\nestcell n2\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow})"
        R"({\nonesttables n1\tab n2\par}\pard\intbl\itap1 )";
    // Inner cells become paragraphs of their own, since tabs already part the outer cells. Text of
    // an outer cell beside them is set off by a paragraph too: "outer a" is followed by "\n", not
    // by a tab.
    expectTexts({
        // In the second cell, and in the first before more of the outer row.
        {R"({\rtf1\trowd\cellx2000\cellx4000\pard\intbl outer a\cell)" + nested + R"(\cell\row\pard after\par})",
         "outer a\nn1\nn2\nafter"},
        {R"({\rtf1\trowd\cellx2000\cellx4000)" + nested + R"(\cell outer b\cell\row\pard after\par})",
         "n1\nn2\nouter b\nafter"},
        // The empty cells of the outer table stay columns.
        {R"({\rtf1\trowd\cellx2000\cellx4000\cellx6000)" + nested + R"(\cell\cell c\cell\row\intbl\cell d\cell\row})",
         "n1\nn2\n\tc\n\td"},
        {R"({\rtf1\trowd\cellx2000\pard\intbl\itap2 n1\nestcell n{\itap2 2}\nestcell\nestrow\cell\row})", "n1\nn2"},
        // An empty nested cell is a paragraph too; a nested row ends no extra one.
        {R"({\rtf1\trowd\cellx2000\pard\intbl\itap2\nestcell x\nestcell{\*\nesttableprops\nestrow}\pard\intbl\itap1\cell\row})",
         "\nx"},
        // The properties group brings the text some writers put there.
        {R"({\rtf1 a\par{\*\nesttableprops\trowd\cellx1000\pard\intbl\itap2 inner\nestcell\nestrow}{\nonesttables x\par}b})",
         "a\ninner\nb"},
        {R"({\rtf1\trowd\cellx2000\pard\intbl\itap2{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec}n1\nestcell\nestrow\cell\row})",
         "1.\tn1"},
    });
}

TEST(RtfReaderText, SymbolFieldsWithoutAResultShowTheirCharacter) {
    const std::string fonts = R"({\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}{\f2\fcharset2 Pictures;}{\f3\fcharset0 Times;}})";
    // Puts a field between "a" and "b", so a field that shows nothing gives "ab". By default its
    // result group is there but empty; passing "" leaves the group out altogether.
    auto symbol = [&](const std::string& inst, const std::string& result = "{\\fldrslt}") {
        return "{\\rtf1\\ansi\\deff0" + fonts + "a{\\field{\\*\\fldinst " + inst + "}" + result + "}b}";
    };
    expectTexts({
        // A symbol font's code is the character of that code; another font's is its code page's byte.
        {symbol(R"(SYMBOL 74 \\f "Wingdings")"), "aJb"},
        {symbol(R"(SYMBOL 150 \\f "Pictures")"), "a\u0096b"},
        {symbol(R"(SYMBOL 150 \\f "Arial")"), "a\u2013b"},
        {symbol(R"(SYMBOL 192 \\f "Arial Cyr" \\s 12)"), "a\u0410b"},
        {symbol(R"(SYMBOL 0xB7 \\f "Symbol")"), "a\u00b7b"},
        {symbol(R"(SYMBOL 61623 \\f Symbol)"), "a\uf0b7b"},
        {symbol("SYMBOL 128"), "a\u20acb"},
        {symbol(R"(SYMBOL 8364 \\u)"), "a\u20acb"},
        {symbol(R"(SYMBOL 33440 \\j)"), "a\u3042b"},
        {symbol(R"({SYMBOL 74 }{\\f "Wingdings"})"), "aJb"},
        {symbol(R"(SYMBOL 74 \\f "Wingdings")", ""), "aJb"},
        // A result of its own is what shows; other fields show only their result.
        {symbol(R"(SYMBOL 74 \\f "Wingdings")", R"({\fldrslt {\f2 J}})"), "aJb"},
        {symbol("PAGE"), "ab"},
        {symbol("SYMBOL x74"), "ab"},
        {symbol("SYMBOL"), "ab"},
    });
    // The character is in the named face, with the formatting around the field.
    const rtf::Document d = rtf::parse("{\\rtf1\\ansi\\ansicpg1251\\deff1" + fonts +
                                       R"(x{\b{\field{\*\fldinst SYMBOL 74 \\f "Wingdings"}{\fldrslt}}}y)"
                                       R"({\field{\*\fldinst SYMBOL 192}{\fldrslt }}z})");
    EXPECT_EQ(text(d), "xJy\u0410z");
    // Bold comes from the group around the field, the face from the instruction, though Wingdings
    // is not in the font table.
    EXPECT_TRUE(hasFormat(d, "J", {"Wingdings", 24, -1, 0, true}));
    EXPECT_TRUE(hasFormat(d, "\u0410", {"Arial Cyr"}));
    EXPECT_TRUE(hasFormat(d, "y", {"Arial Cyr"}));
    EXPECT_TRUE(hasFormat(rtf::parse(symbol(R"(SYMBOL 74 \\f " Wingdings ")")), "J", {"Wingdings"}));
}

TEST(RtfReaderText, ListLabelsAreNotTextButNumbersStay) {
    // The label stands in front of the \pn group that tells a bullet from a number, so whether it
    // is text is settled only by what follows. In the cell cases a \pard between the two must not
    // lose the label, and a row that ends without \cell must still show it.
    expectTexts({
        {R"({\rtf1{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}one\par{\pntext\f1\'B7\tab}two\par})",
         "one\ntwo"},
        {R"({\rtf1{\listtext\'95\tab}\ls1 one\par})", "one"},
        // The control has no numbering: a number stays as the text that showed it.
        {R"({\rtf1{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}one\par{\pntext 2.\tab}two\par})",
         "1.\tone\n2.\ttwo"},
        // Numbers of items in table cells stay in front of their cell.
        {R"({\rtf1\trowd\cellx1000\cellx2000\intbl{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec}one\cell{\pntext 2.\tab}two\cell\row})",
         "1.\tone\t2.\ttwo"},
        {R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell{\pntext 2.\tab}\pard\intbl{\*\pn\pnlvlbody}b\cell\row c\par})",
         "a\t2.\tb\nc"},
        {R"({\rtf1\trowd\cellx1000\intbl{\pntext 1.\tab}{\*\pn\pnlvlbody}a\par{\pntext 2.\tab}b\cell\row})",
         "1.\ta\n2.\tb"},
        {R"({\rtf1\trowd\cellx1000\intbl{\pntext 1.\tab}{\*\pn\pnlvlbody}a\row})", "1.\ta"},
    });
}

TEST(RtfReaderText, ANumberPutInACellKeepsTheFormatsAroundIt) {
    // The labels are written differently on purpose: one comes after its \pn group and is italic,
    // the other has no \pn group and is bold.
    const rtf::Document d = rtf::parse(withTables(
        R"(\trowd\cellx1000\cellx2000\cellx3000\intbl{\b a}\cell{\*\pn\pnlvlbody}{\pntext\i 3.\tab}b\cell)"
        R"({\pntext\b 4.}{\b c}\cell\row)"));
    // The tab of the second label belongs to the label, the other tabs are the cell separators.
    EXPECT_EQ(text(d), "a\t3.\tb\t4.c");
    EXPECT_TRUE(hasFormat(d, "a", {"Arial", 24, -1, 0, true}));
    // Putting the label in front of the cell moves the text behind it. If the runs did not move
    // along, the italic would reach into "b" or the bold of "a" into the number.
    EXPECT_TRUE(hasFormat(d, "3.\t", {"Arial", 24, -1, 0, false, true}));
    EXPECT_TRUE(hasFormat(d, "b\t", {"Arial"}));
    EXPECT_TRUE(hasFormat(d, "4.c", {"Arial", 24, -1, 0, true}));
}

TEST(RtfReaderCharacters, FaceSizeStylesColourAndOffset) {
    // The body goes between the shared tables and the closing brace, and the "X" in it is the text
    // whose format is looked up.
    struct Case {
        std::string body;
        Chars expected;
    };
    const Case cases[] = {
        {R"(\plain X)", {"Arial"}},
        {R"(\f1\fs30\b\i\ul\strike X)", {"Courier New", 30, -1, 0, true, true, true, true}},
        {R"(\f2 X)", {"Times"}},
        {R"(\b\b0 X)", {"Arial"}},
        {R"(\i\i0\ul\ul0\strike\strike0 X)", {"Arial"}},
        {R"(\ul\ulnone X)", {"Arial"}},
        {R"(\uldb X)", {"Arial", 24, -1, 0, false, false, true}},
        {R"(\ulwave\ulw0 X)", {"Arial"}},
        {R"(\striked1 X)", {"Arial", 24, -1, 0, false, false, false, true}},
        {R"(\b\i\fs40\f1\cf1\up6\plain X)", {"Arial"}},
        {R"(\cf1 X)", {"Arial", 24, 0xFF0000}},
        {R"(\cf2 X)", {"Arial", 24, 0x008000}},
        {R"(\cf2\cf0 X)", {"Arial"}},
        // References to entries that do not exist.
        {R"(\cf9 X)", {"Arial"}},
        {R"(\f7 X)", {""}},
        {R"(\up6 X)", {"Arial", 24, -1, 60}},
        {R"(\up X)", {"Arial", 24, -1, 60}},
        {R"(\dn4 X)", {"Arial", 24, -1, -40}},
        {R"(\up6\up0 X)", {"Arial"}},
        {R"(\super X)", {"Arial", 24, -1, 55}},
        {R"(\sub X)", {"Arial", 24, -1, -55}},
        {R"(\super\nosupersub X)", {"Arial"}},
        {R"(\up6{\*\qmcharoffset55} X)", {"Arial", 24, -1, 55}},
        // Out of range sizes: ignored when not positive, clamped when too large.
        {R"(\fs-5 X)", {"Arial"}},
        {R"(\fs0 X)", {"Arial"}},
        {R"(\fs20\fs X)", {"Arial"}},
        {R"(\fs99999 X)", {"Arial", rtf::Limits::maxHalfPoints}},
        {R"(\up99999 X)", {"Arial", 24, -1, rtf::Limits::maxOffsetTwips}},
    };
    for (const Case& c : cases) EXPECT_TRUE(hasFormat(rtf::parse(withTables(c.body)), "X", c.expected)) << c.body;
}

TEST(RtfReaderCharacters, GroupsScopeTheCharacterState) {
    // A closing brace restores the format from before its opening one: "d" loses the italic of "c"
    // but keeps the bold, and "h" is unaffected by the group before it. Within a group \plain
    // returns to the default font, as "g" shows.
    const rtf::Document d = rtf::parse(withTables(R"(a{\b b{\i c}d}e{\f1\fs20 f\plain g}h)"));
    EXPECT_EQ(text(d), "abcdefgh");
    EXPECT_TRUE(hasFormat(d, "a", {"Arial"}));
    EXPECT_TRUE(hasFormat(d, "b", {"Arial", 24, -1, 0, true}));
    EXPECT_TRUE(hasFormat(d, "c", {"Arial", 24, -1, 0, true, true}));
    EXPECT_TRUE(hasFormat(d, "d", {"Arial", 24, -1, 0, true}));
    EXPECT_TRUE(hasFormat(d, "e", {"Arial"}));
    EXPECT_TRUE(hasFormat(d, "f", {"Courier New", 20}));
    EXPECT_TRUE(hasFormat(d, "g", {"Arial"}));
    EXPECT_TRUE(hasFormat(d, "h", {"Arial"}));
}

TEST(RtfReaderCharacters, TheDefaultFontAndTheFontTableForms) {
    // \deff names the font of text that sets none, whichever order the header has.
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}X})"), "X", {"Courier New"}));
    // Entries without their own groups, without the final ";", with Unicode names.
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1{\fonttbl\f0\fswiss Arial;\f1\froman Times;}\f1 X})"), "X", {"Times"}));
    // The closing brace ends an entry whose ";" is left out.
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1{\fonttbl{\f0 Arial}}\f0 X})"), "X", {"Arial"}));
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1{\fonttbl{\f0\fcharset134 \'cb\'ce\'cc\'e5;}}\f0 X})"), "X", {"\u5b8b\u4f53"}));
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1{\fonttbl{\f0 \u23435?\u20307?;}}\f0 X})"), "X", {"\u5b8b\u4f53"}));
    // Text between entries belongs to none of them.
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1{\fonttbl{\f0 Arial;}junk{\f1 Times;}}\f1 X})"), "X", {"Times"}));
    // The first of two definitions of a number counts.
    EXPECT_TRUE(hasFormat(rtf::parse(R"({\rtf1{\fonttbl{\f0 Arial;}{\f0 Times;}}X})"), "X", {"Arial"}));
}

TEST(RtfReaderParagraphs, IndentsAlignmentAndTheirReset) {
    using rtf::Align;
    // Paragraph settings carry over to the next paragraph until \pard or a new value, so "two" has
    // the format of "one" and "three" has none. \lin and \rin set the same indents as \li and \ri.
    // The last two values do not fit 32 bits.
    const rtf::Document d = rtf::parse(
        R"({\rtf1 \li720\ri360\fi-360\qc one\par two\par\pard three\par\qr four\par\qj five\par\ql\lin100\rin200 six\par)"
        R"({\li1440 seven\par}eight\par\li99999999999 nine\par\li-99999999999 ten})");
    EXPECT_EQ(text(d), "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten");
    // "seven" ends with its \par inside the group and so takes the 1440 set there, while "eight"
    // has 100 again. Values too large for the type stop at its limits instead of wrapping round.
    const std::vector<rtf::ParaFormat> expected = {
        {720, 360, -360, Align::Center}, {720, 360, -360, Align::Center}, {}, {0, 0, 0, Align::Right},
        {0, 0, 0, Align::Justify}, {100, 200, 0}, {1440, 200, 0},
        // The group held the indent of the paragraph that ended inside it.
        {100, 200, 0}, {INT32_MAX, 200, 0}, {INT32_MIN, 200, 0}};
    EXPECT_EQ(paragraphs(d), expected);
}

TEST(RtfReaderParagraphs, BulletsInBothFormsAndNumbersAsNoBullet) {
    // \ls selects an override, which names a list by its id: \ls1 leads to list 7, with a bullet
    // on level 0 and numbers on level 1, and \ls2 to list 8, with numbers only.
    const std::string listTables =
        R"({\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext \'01\u8226 ?;}{\levelnumbers;}\fi-360\li720})"
        R"({\listlevel\levelnfc0{\leveltext \'02\'01.;}{\levelnumbers\'01;}}\listid7})"
        R"({\list{\listlevel\levelnfc0{\leveltext \'02\'00.;}}\listid8}})"
        R"({\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}{\listoverride\listid8\listoverridecount0\ls2}})";
    // One flag is expected per paragraph, so a wrong number of paragraphs fails as well.
    struct Case {
        std::string rtf;
        std::string text;
        std::vector<bool> bullets;
    };
    // With a known list its tables decide: under \ls1 the level set by \ilvl makes "a" a bullet
    // and "b" a number. For an unknown \ls a label such as \'95, or a character in a symbol font,
    // makes a bullet, and "10." or "b)" stays as text.
    const Case cases[] = {
        {R"({\rtf1{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-720\li720 a\par{\pntext\'B7\tab}b\par\pard c})",
         "a\nb\nc", {true, true, false}},
        {R"({\rtf1 {\*\pn\pnlvlcont}a\par})", "a", {false}},
        {"{\\rtf1" + listTables + R"({\listtext\'95\tab}\ls1\ilvl0 a\par{\listtext 1.\tab}\ls1\ilvl1 b\par\pard c\par)"
                                  R"({\listtext 1.\tab}\ls2 d\par})",
         "a\n1.\tb\nc\n1.\td", {true, false, false, false}},
        // A list the tables do not have is what its label shows.
        {R"({\rtf1{\listtext\'95\tab}\ls5 a\par})", "a", {true}},
        {R"({\rtf1{\fonttbl{\f1\fcharset2 Wingdings;}}{\listtext\f1\'d8\tab}\ls5 a\par})", "a", {true}},
        {R"({\rtf1{\listtext 10.\tab}\ls5 ten\par{\listtext 11.\tab}\ls5 eleven\par})", "10.\tten\n11.\televen",
         {false, false}},
        {"{\\rtf1" + listTables + R"({\listtext b)\tab}\ls9 a\par})", "b)\ta", {false}},
        {R"({\rtf1\trowd\cellx1000\intbl{\listtext 10.\tab}\ls5 ten\cell\row})", "10.\tten", {false}},
    };
    for (const Case& c : cases) {
        const rtf::Document d = rtf::parse(c.rtf);
        EXPECT_EQ(text(d), c.text) << c.rtf;
        std::vector<bool> bullets;
        for (const rtf::ParaFormat& p : paragraphs(d)) bullets.push_back(p.bullet);
        EXPECT_EQ(bullets, c.bullets) << c.rtf;
    }
    // The bullet's hanging indent is the paragraph's own.
    const rtf::Document d = rtf::parse(cases[0].rtf);
    // The indents are those of \fi-720 and \li720; the \pnindent0 of the bullet group does not
    // change them.
    EXPECT_EQ(d.paragraphs[0].format, (rtf::ParaFormat{720, 0, -720, rtf::Align::Left, true}));
}

TEST(RtfReaderParagraphs, AnEmptyLineKeepsTheFontOfItsMark) {
    // \fs16 comes after the first \par and before the second, so it belongs to the mark of the
    // empty line between "a" and "b".
    const rtf::Document d = rtf::parse(withTables(R"(\f1\fs40 a\par\fs16\par b\par)"));
    ASSERT_EQ(text(d), "a\n\nb");
    // An empty paragraph has no characters to carry a format, so it is kept with the mark, as an
    // index into d.formats.
    EXPECT_EQ(chars(d, d.formats[d.paragraphs[1].markFormat]), (Chars{"Courier New", 16}));
}

// What a document brings into the control reads back through its Sel* members.
TEST(RtfReaderInTheControl, SelMembersReadTheImportedFormatting) {
    ui::RichTextBox box;
    box.setTextRTF(QString::fromLatin1(
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;})"
        R"(\pard\li1800\ri1440\fi-360\qc\f0\fs20 Plain {\b Bold} {\i It} {\ul Un} {\strike St} {\cf1 Red} {\f1\fs30 Cour}\par)"
        R"(\pard\qr {\up6{\*\qmcharoffset55}up}{\dn6{\*\qmcharoffset-55}dn}\par)"
        R"(\pard{\pntext\'B7\tab}{\*\pn\pnlvlblt{\pntxtb\'B7}}\fi-360\li720 bullet\par})"));
    // The bullet's label is not in the text, and the last \par adds no empty line.
    EXPECT_EQ(box.Text(), "Plain Bold It Un St Red Cour\r\nupdn\r\nbullet");
    auto at = [&](const QString& word) { return int(box.Text().indexOf(word)); };
    box.select(at("Plain"), 5);
    EXPECT_EQ(box.SelFontName(), "Arial");
    // \fs20 is in half-points, hence 10 points, and \fs30 below is 15.
    EXPECT_EQ(box.SelFontSize(), 10.0);
    EXPECT_EQ(box.SelBold(), false);
    // Text without \cf has no colour of its own and reads as black.
    EXPECT_EQ(box.SelColor(), QColor(Qt::black));
    EXPECT_EQ(box.SelIndent(), 1800);
    EXPECT_EQ(box.SelRightIndent(), 1440);
    EXPECT_EQ(box.SelHangingIndent(), -360);
    EXPECT_EQ(box.SelAlignment(), 2);
    EXPECT_EQ(box.SelBullet(), false);
    box.select(at("Bold"), 4);
    EXPECT_EQ(box.SelBold(), true);
    box.select(at("It"), 2);
    EXPECT_EQ(box.SelItalic(), true);
    box.select(at("Un"), 2);
    EXPECT_EQ(box.SelUnderline(), true);
    box.select(at("St"), 2);
    EXPECT_EQ(box.SelStrikeThru(), true);
    box.select(at("Red"), 3);
    EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
    box.select(at("Cour"), 4);
    EXPECT_EQ(box.SelFontName(), "Courier New");
    EXPECT_EQ(box.SelFontSize(), 15.0);
    // Ten characters cover "Plain Bold", partly bold and partly not. A member has no value when
    // the selection is mixed, which is different from false.
    box.select(at("Plain"), 10);
    EXPECT_EQ(box.SelBold(), std::nullopt);
    box.select(at("up"), 2);
    EXPECT_EQ(box.SelCharOffset(), 55);
    EXPECT_EQ(box.SelAlignment(), 1);
    box.select(at("dn"), 2);
    EXPECT_EQ(box.SelCharOffset(), -55);
    box.select(at("updn"), 4);
    EXPECT_EQ(box.SelCharOffset(), std::nullopt);
    // An empty selection is enough to read the settings of its paragraph.
    box.select(at("bullet"), 0);
    EXPECT_EQ(box.SelBullet(), true);
    EXPECT_EQ(box.SelIndent(), 720);
    EXPECT_EQ(box.SelHangingIndent(), -360);
    box.select(0, int(box.Text().size()));
    EXPECT_EQ(box.SelBullet(), std::nullopt);
    // The three paragraphs have left indents of 1800, 0 and 720, so the whole text has no common
    // one.
    EXPECT_EQ(box.SelIndent(), std::nullopt);
}

TEST(RtfReaderInTheControl, TheContentIsTheFilesWindows1252Bytes) {
    // \'80 and a raw byte 0x80 (which arrives as the euro sign) are the same character;
    // a character no byte stands for keeps its meaning.
    ui::RichTextBox box;
    box.setTextRTF(QString::fromUtf8("{\\rtf1\\ansi \\'80 \u20ac \u0416}"));
    EXPECT_EQ(box.Text(), QString::fromUtf8("\u20ac \u20ac \u0416"));
    box.setTextRTF(QString::fromUtf8("{\\rtf1\\ansi\\ansicpg1251 \u00c0}"));
    EXPECT_EQ(box.Text(), QString::fromUtf8("\u0410"));
}

TEST(RtfReaderInTheControl, AssigningReplacesTheWholeContentAndRaisesOneChange) {
    ui::RichTextBox box;
    box.setText("old text\r\nold line");
    int changes = 0;
    // Connected after the first setText, so that its change is not counted.
    QObject::connect(&box, &ui::RichTextBox::Change, [&] { ++changes; });
    box.setTextRTF(R"({\rtf1 new\par text})");
    // Clearing the old text, inserting the new and formatting it must reach listeners as a single
    // change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.Text(), "new\r\ntext");
    // Two blocks for two paragraphs: no block of the old content is left and no empty one is added
    // at the end.
    EXPECT_EQ(box.document()->blockCount(), 2);
}
