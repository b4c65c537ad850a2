/*
 * Compares the program's RTF support with LibreOffice in both directions. The first group parses
 * stored RTF files and checks paragraph texts, character runs and paragraph formats against values
 * written out by hand. The second group fills a RichTextBox with formatting, writes its RTF to a
 * temporary folder and lets soffice convert it. The result is then read either as flat XML by a
 * small reader defined here or as RTF by the control itself. The conversion tests are skipped when
 * soffice is not on the path, while the stored files are found through the environment variable
 * QUILLMERE_SOURCE_DIR.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <cmath>
#include <map>

#include "common/ansi.h"
#include "common/textfile.h"
#include "rtf_test_util.h"
#include "ui/richtextbox.h"
#include "ui/rtf/rtf_codec.h"

using namespace rtftest;

// Documents written by LibreOffice, read by us, and documents written by us, read by
// LibreOffice.

namespace {

// With QUILLMERE_SOURCE_DIR unset the path begins at "/tests", so a run without the variable fails
// in the tests that open the file.
QString fixturePath(const char* name) {
    return qEnvironmentVariable("QUILLMERE_SOURCE_DIR") + "/tests/fixtures/rtf/" + name;
}

// Hands the raw file bytes to the parser with no text decoding before it. The check is EXPECT
// because ASSERT cannot be used in a function that returns a value; after a failed open the parser
// gets an empty string.
rtf::Document fixture(const char* name) {
    QFile f(fixturePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return rtf::parse(f.readAll().toStdString());
}

// Gives one UTF-8 string per paragraph, so an empty paragraph counts as an empty string and a
// wrong split shows up in the comparison.
std::vector<std::string> paragraphTexts(const rtf::Document& d) {
    std::vector<std::string> out;
    for (const rtf::Paragraph& p : d.paragraphs) out.push_back(utf8(d.paragraphText(p)));
    return out;
}

// 24 half-points are 12 points. The colour is an explicit black, unlike the -1 used further down
// for text that sets no colour.
const Chars kSerif{"Liberation Serif", 24, 0x000000};

}  // namespace

TEST(RtfFromLibreOffice, CharacterFormatting) {
    const rtf::Document d = fixture("formatting.rtf");
    // Takes the base format by value, so kSerif stays as it is and each expectation states just
    // what differs from it.
    auto with = [](Chars c, auto&& change) {
        change(c);
        return c;
    };
    EXPECT_TRUE(hasFormat(d, "Plain", kSerif));
    EXPECT_TRUE(hasFormat(d, "bold", with(kSerif, [](Chars& c) { c.bold = true; })));
    EXPECT_TRUE(hasFormat(d, "italic", with(kSerif, [](Chars& c) { c.italic = true; })));
    EXPECT_TRUE(hasFormat(d, "underlined", with(kSerif, [](Chars& c) { c.underline = true; })));
    EXPECT_TRUE(hasFormat(d, "struck", with(kSerif, [](Chars& c) { c.strike = true; })));
    EXPECT_TRUE(hasFormat(d, "dark red", with(kSerif, [](Chars& c) { c.color = 0xC00000; })));
    EXPECT_TRUE(hasFormat(d, "large", with(kSerif, [](Chars& c) { c.halfPoints = 36; })));
    EXPECT_TRUE(hasFormat(d, "mono", with(kSerif, [](Chars& c) { c.font = "DejaVu Sans Mono"; })));
    EXPECT_TRUE(hasFormat(d, "both", with(kSerif, [](Chars& c) { c.bold = c.italic = true; })));
    // Superscript and subscript come as \up and \dn in half-points.
    const Place mc = find(d, "mc2");
    // A negative paragraph has to stop the test here, because the cast to size_t below would turn
    // it into a huge index.
    ASSERT_GE(mc.paragraph, 0);
    EXPECT_EQ(chars(d, formatAt(d, size_t(mc.paragraph), mc.index + 2)).offset, 80);
    const Place h2o = find(d, "H2O");
    ASSERT_GE(h2o.paragraph, 0);
    EXPECT_EQ(chars(d, formatAt(d, size_t(h2o.paragraph), h2o.index + 1)).offset, -20);
}

TEST(RtfFromLibreOffice, TextParagraphsAndLists) {
    const rtf::Document d = fixture("formatting.rtf");
    // Bullet labels are gone from the text, while the numbers stay with their leading space and
    // tab.
    const std::vector<std::string> expected = {
        "Plain bold italic underlined struck dark red large mono both E=mc2 H2O",
        "Windows-1252: caf\u00e9, na\u00efve, 10 \u20ac, \u201cquoted\u201d \u2014 dash \u2013 dash; beyond it: "
        "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac, \u0440\u0443\u0441\u0441\u043a\u0438\u0439, \u65e5\u672c\u8a9e.",
        "Indented one inch, right half an inch, hanging a quarter.",
        "Centred",
        "Right aligned",
        "First bullet",
        "Second bold bullet",
        // The control has no numbering: the numbers stay as text.
        " 1.\tNumbered one",
        " 2.\tNumbered two",
        "After the lists.",
    };
    EXPECT_EQ(paragraphTexts(d), expected);
    using rtf::Align;
    // The order is left indent, right indent, first line, alignment, bullet, with lengths in
    // twips: 1440 is one inch, and a negative first line hangs. Bulleted and numbered items have
    // the same indents and differ only in the bullet flag.
    const std::vector<rtf::ParaFormat> formats = {
        {}, {}, {1440, 720, -360}, {0, 0, 0, Align::Center}, {0, 0, 0, Align::Right},
        {709, 0, -283, Align::Left, true}, {709, 0, -283, Align::Left, true},
        {709, 0, -283}, {709, 0, -283}, {},
    };
    EXPECT_EQ(paragraphs(d), formats);
}

TEST(RtfFromLibreOffice, JustifiedFirstLineBreaksAndSizesInHalfPoints) {
    const rtf::Document d = fixture("paragraphs.rtf");
    // A line break stays inside its paragraph as U+2028, so it adds no entry to the list, whereas
    // the empty paragraph does.
    EXPECT_EQ(paragraphTexts(d), (std::vector<std::string>{
                                     "Justified text that runs on for a while so that it wraps: the quick brown fox jumps "
                                     "over the lazy dog, again and again and again.",
                                     "First line in by half an inch,\u2028then a line break, a\ttab and braces {like} "
                                     "these \\ too.",
                                     "small DejaVu fourteen and a half, blue xup xdown",
                                     "",
                                     "After an empty paragraph.",
                                 }));
    EXPECT_EQ(d.paragraphs[0].format.align, rtf::Align::Justify);
    EXPECT_EQ(d.paragraphs[1].format, (rtf::ParaFormat{720, 1440, 720}));
    EXPECT_TRUE(hasFormat(d, "small DejaVu", {"DejaVu Sans", 16}));
    // 29 half-points are 14.5 points, a size that whole points could not hold.
    EXPECT_TRUE(hasFormat(d, "fourteen and a half, blue", {"Liberation Sans", 29, 0x1F4E79}));
    EXPECT_TRUE(hasFormat(d, "up", {"Liberation Serif", 24, -1, 80}));
    EXPECT_TRUE(hasFormat(d, "down", {"Liberation Serif", 24, -1, -80}));
}

TEST(RtfFromLibreOffice, HeadersFootnotesPicturesAndFieldsLeaveOnlyTheBodyText) {
    const rtf::Document d = fixture("structures.rtf");
    // The two spaces in "A picture  in the line." are those on either side of the picture, which
    // leaves nothing in between. A field leaves its result, here the page number and the link's
    // text.
    EXPECT_EQ(paragraphTexts(d), (std::vector<std::string>{"Before the note and after it.", "A picture  in the line.",
                                                            "Page 1 and a link to the example."}));
    // The values after the colour are offset, bold, italic, underline: the link keeps the blue and
    // the underline that its field result carries.
    EXPECT_TRUE(hasFormat(d, "the example", {"Liberation Serif", 24, 0x000080, 0, false, false, true}));
}

TEST(RtfFromLibreOffice, TablesRowByRow) {
    const rtf::Document d = fixture("table.rtf");
    // Each table row becomes one paragraph, with a tab between its cells.
    EXPECT_EQ(paragraphTexts(d), (std::vector<std::string>{"Before the table.", "north\teast", "south\twest",
                                                            "After the table."}));
    EXPECT_TRUE(hasFormat(d, "east", {"Liberation Sans", 20, 0x000000, 0, true}));
    EXPECT_TRUE(hasFormat(d, "west", {"Liberation Sans", 20, 0x000000}));
}

TEST(RtfFromLibreOffice, OpenedInTheControlThroughTheFileLayer) {
    QString content;
    ASSERT_TRUE(textfile::readDocumentFile(fixturePath("formatting.rtf"), content));
    ui::RichTextBox box;
    box.setTextRTF(content);
    // A failed ASSERT leaves only this lambda; the test goes on with the selection it had before.
    // The first occurrence of the word is taken, so a word must first appear where it is meant.
    auto select = [&](const QString& word) {
        const int at = int(box.Text().indexOf(word));
        ASSERT_GE(at, 0) << word.toStdString();
        box.select(at, int(word.size()));
    };
    select("bold");
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelFontName(), "Liberation Serif");
    // The control counts in points, the parser in half-points: 24 there is 12.0 here.
    EXPECT_EQ(box.SelFontSize(), 12.0);
    select("mono");
    EXPECT_EQ(box.SelFontName(), "DejaVu Sans Mono");
    select("dark red");
    EXPECT_EQ(box.SelColor(), QColor(0xC0, 0, 0));
    select("Indented");
    EXPECT_EQ(box.SelIndent(), 1440);
    EXPECT_EQ(box.SelRightIndent(), 720);
    select("Centred");
    // The control's alignment is a number: 2 is centred, and 1, used further down, is right.
    EXPECT_EQ(box.SelAlignment(), 2);
    select("Second bold bullet");
    EXPECT_EQ(box.SelBullet(), true);
    select("Numbered one");
    // The number is ordinary text in the control, so the paragraph must not count as a bullet.
    EXPECT_EQ(box.SelBullet(), false);
    EXPECT_TRUE(box.Text().contains(QString::fromUtf8("\u65e5\u672c\u8a9e")));
}

namespace {

// A text style of LibreOffice's flat XML, what this test looks at.
struct TextStyle {
    // The values are kept as the XML spells them, such as "12pt" or "#ff0000". An empty string
    // means that the style does not set the property itself.
    QString font, size, weight, style, underline, strike, color, position;
};

struct ParagraphStyle {
    QString left, right, indent, align;
};

// One piece of text as the XML delivers it. Neighbouring pieces are not joined, even when they
// have the same style.
struct Span {
    QString text;
    TextStyle style;
};

struct Para {
    QString text;
    ParagraphStyle style;
    bool inList = false;
    std::vector<Span> spans;
};

// The body of a flat ODF text document, with the automatic styles resolved.
std::vector<Para> readFlatOdt(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives no paragraphs, which the caller notices by the count.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader x(&f);
    // Everything is read in one pass, so font faces and styles have to be declared before the text
    // that uses them, as they are in a flat ODF file.
    std::map<QString, QString> faces;
    std::map<QString, TextStyle> textStyles;
    std::map<QString, ParagraphStyle> paraStyles;
    std::map<QString, QString> paraListStyle;
    std::vector<Para> out;
    // Set only between the start and end of a style:style element. Property elements found
    // elsewhere, as in default or list styles, meet an empty name and are passed over.
    QString styleName;
    // Both are depths, not flags, because lists nest and a paragraph can hold another one, for
    // instance in a note or a frame.
    int listDepth = 0, paraDepth = 0;
    std::vector<QString> spanStyles;
    auto attr = [&](const char* name) { return x.attributes().value(QLatin1String(name)).toString(); };
    auto addText = [&](const QString& t) {
        if (paraDepth == 0 || out.empty()) return;
        out.back().text += t;
        // Only the innermost span's style is used; outer spans and the paragraph's own text style
        // are not merged in. Text outside a span gets an empty style.
        Span s{t, spanStyles.empty() ? TextStyle{} : textStyles[spanStyles.back()]};
        out.back().spans.push_back(s);
    };
    // The loop also ends at malformed XML, and the paragraphs read up to there are returned.
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString n = x.qualifiedName().toString();
            if (n == "style:font-face") {
                QString family = attr("svg:font-family");
                // Family names with spaces stand in single quotes in the XML; without them the
                // name compares directly with the control's.
                family.remove('\'');
                faces[attr("style:name")] = family;
            } else if (n == "style:style") {
                styleName = attr("style:name");
                if (!attr("style:list-style-name").isEmpty()) paraListStyle[styleName] = attr("style:list-style-name");
            } else if (n == "style:text-properties" && !styleName.isEmpty()) {
                TextStyle& t = textStyles[styleName];
                // A font name with no declared face is taken as the family itself.
                t.font = faces.count(attr("style:font-name")) ? faces[attr("style:font-name")] : attr("style:font-name");
                t.size = attr("fo:font-size");
                t.weight = attr("fo:font-weight");
                t.style = attr("fo:font-style");
                t.underline = attr("style:text-underline-style");
                t.strike = attr("style:text-line-through-style");
                t.color = attr("fo:color");
                t.position = attr("style:text-position");
            } else if (n == "style:paragraph-properties" && !styleName.isEmpty()) {
                // Parent styles are not followed, so an inherited value shows up as empty here.
                paraStyles[styleName] = {attr("fo:margin-left"), attr("fo:margin-right"), attr("fo:text-indent"),
                                         attr("fo:text-align")};
            } else if (n == "text:list") {
                ++listDepth;
            } else if (n == "text:p" || n == "text:h") {
                // Only the outermost paragraph opens an entry; the text of an inner one is added
                // to it.
                if (++paraDepth == 1) {
                    Para p;
                    p.style = paraStyles[attr("text:style-name")];
                    p.inList = listDepth > 0;
                    out.push_back(p);
                }
            } else if (n == "text:span") {
                spanStyles.push_back(attr("text:style-name"));
            } else if (n == "text:s") {
                // The XML stores runs of spaces as one element with a count. Without a count toInt
                // gives 0, which stands for a single space; a count of 3 gives three.
                addText(QString(std::max(1, attr("text:c").toInt()), ' '));
            } else if (n == "text:tab") {
                addText("\t");
            } else if (n == "text:line-break") {
                addText("\n");
            }
        } else if (x.isEndElement()) {
            const QString n = x.qualifiedName().toString();
            if (n == "style:style") styleName.clear();
            else if (n == "text:list") --listDepth;
            else if (n == "text:p" || n == "text:h") --paraDepth;
            else if (n == "text:span" && !spanStyles.empty()) spanStyles.pop_back();
        } else if (x.isCharacters() && paraDepth > 0) {
            // Characters outside a paragraph are mostly the line ends and indentation of the XML
            // itself and must not reach the text.
            addText(x.text().toString());
        }
    }
    return out;
}

// A length of the XML ("0.5in", "1.27cm", "36pt") in twips.
double twips(const QString& length) {
    // All factors come from 1440 twips to the inch: "1.27cm" is 1.27 * 1440 / 2.54 = 720, the same
    // as "0.5in" or "36pt".
    static const std::pair<const char*, double> units[] = {{"in", 1440}, {"cm", 1440 / 2.54}, {"mm", 144 / 2.54},
                                                          {"pt", 20}};
    for (const auto& [unit, factor] : units)
        if (length.endsWith(unit)) return length.chopped(int(strlen(unit))).toDouble() * factor;
    // An absent length counts as 0. An unknown unit gives NaN, which fails every EXPECT_NEAR
    // instead of passing for a number.
    return length.isEmpty() ? 0 : std::nan("");
}

// Gives each test a temporary folder of its own and runs soffice in it through convert(). The
// folder, with the profile and the results, goes away with the test object, so returned paths are
// good only during the test.
class LibreOffice : public ::testing::Test {
protected:
    void SetUp() override {
        soffice = QStandardPaths::findExecutable("soffice");
        // A skip in SetUp keeps the test body from running, so a machine without the program
        // reports no failure.
        if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    // Converts a file in the test's folder; LibreOffice gets a profile of its own so
    // that runs side by side do not meet.
    QString convert(const QString& file, const QString& to) {
        const QString profile = QUrl::fromLocalFile(dir.filePath("profile")).toString();
        const QString outDir = dir.filePath("out-" + to);
        // soffice names its output after the input's base name, so the expected path is worked out
        // here. Results lie in a folder per format: "ours.rtf" converted to "fodt" becomes
        // out-fodt/ours.fodt.
        const QString result = outDir + "/" + QFileInfo(file).completeBaseName() + "." + to;
        // Success is judged by the result file, not by the exit code. When no file appears, the
        // conversion is tried once more.
        for (int attempt = 0; attempt < 2 && !QFile::exists(result); ++attempt) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(soffice, {"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to", to,
                              "--outdir", outDir, file});
            // Two minutes are the limit for one attempt. After kill() the second wait lets the
            // process end before the QProcess object is destroyed.
            if (!p.waitForFinished(120'000)) {
                p.kill();
                p.waitForFinished();
            }
            // Output of both attempts is collected, since the tests print it when a conversion
            // fails.
            log += QString::fromLocal8Bit(p.readAll());
        }
        return QFile::exists(result) ? result : QString();
    }

    QString soffice;
    QTemporaryDir dir;
    QString log;
};

// The control's document with every kind of formatting it has, set through its members.
void fillAllFormatting(ui::RichTextBox& box) {
    box.setText(QString::fromUtf8("Plain bold italic underline strike red big mono raised\r\nIndented\r\nCentred\r\n"
                                  "Right\r\nFirst bullet\r\nSecond bullet\r\nAccents caf\u00e9 \u20ac \u03a9mega "
                                  "\u65e5\u672c {braces} back\\slash"));
    // The base font goes on the whole text first; applied later it would overwrite the face of
    // "mono" and the size of "big".
    box.select(0, int(box.Text().size()));
    box.setSelFontName("Liberation Serif");
    box.setSelFontSize(12);
    // The search is case-sensitive and takes the first hit. "red" also occurs in "Centred", which
    // works because the single word comes earlier.
    auto word = [&](const QString& w) { box.select(int(box.Text().indexOf(w)), int(w.size())); };
    word("bold");
    box.setSelBold(true);
    word("italic");
    box.setSelItalic(true);
    word("underline");
    box.setSelUnderline(true);
    word("strike");
    box.setSelStrikeThru(true);
    word("red");
    box.setSelColor(QColor(255, 0, 0));
    word("big");
    box.setSelFontSize(20);
    word("mono");
    box.setSelFontName("DejaVu Sans Mono");
    word("raised");
    box.setSelCharOffset(55);
    word("Indented");
    box.setSelIndent(1440);
    box.setSelRightIndent(720);
    box.setSelHangingIndent(-360);
    word("Centred");
    box.setSelAlignment(2);
    word("Right");
    box.setSelAlignment(1);
    word("First bullet");
    box.setSelBullet(true);
    word("Second bullet");
    box.setSelBullet(true);
}

// Writes the RTF as encoded bytes, as a file on disk would hold it, and returns the path so that
// the call can stand inside convert().
QString writeRtf(const ui::RichTextBox& box, const QString& path) {
    EXPECT_TRUE(textfile::writeWholeFile(path, ansi::encode(box.TextRTF())));
    return path;
}

// Finds the first span holding the whole text; a word split over two spans is not found. The
// pointer leads into p.spans, so the paragraph must outlive it.
const Span* spanWith(const Para& p, const QString& text) {
    for (const Span& s : p.spans)
        if (s.text.contains(text)) return &s;
    return nullptr;
}

}  // namespace

TEST_F(LibreOffice, ReadsOurRtfWithItsFormatting) {
    ui::RichTextBox box;
    fillAllFormatting(box);
    const QString odt = convert(writeRtf(box, dir.filePath("ours.rtf")), "fodt");
    ASSERT_FALSE(odt.isEmpty()) << log.toStdString();
    const std::vector<Para> paras = readFlatOdt(odt);
    // The checks below index up to paras[6], so a different count has to end the test here.
    ASSERT_EQ(paras.size(), 7u);
    EXPECT_EQ(paras[0].text, "Plain bold italic underline strike red big mono raised");
    EXPECT_EQ(paras[6].text, QString::fromUtf8("Accents caf\u00e9 \u20ac \u03a9mega \u65e5\u672c {braces} back\\slash"));

    const Para& p = paras[0];
    auto span = [&](const char* w) {
        const Span* s = spanWith(p, w);
        EXPECT_NE(s, nullptr) << w;
        // When the word is not found, the empty style keeps the remaining checks running without a
        // null pointer.
        return s ? s->style : TextStyle{};
    };
    EXPECT_EQ(span("Plain").font, "Liberation Serif");
    EXPECT_EQ(span("Plain").size, "12pt");
    EXPECT_EQ(span("Plain").weight, "");
    EXPECT_EQ(span("bold").weight, "bold");
    EXPECT_EQ(span("italic").style, "italic");
    EXPECT_EQ(span("underline").underline, "solid");
    EXPECT_EQ(span("strike").strike, "solid");
    EXPECT_EQ(span("red").color, "#ff0000");
    EXPECT_EQ(span("big").size, "20pt");
    EXPECT_EQ(span("mono").font, "DejaVu Sans Mono");
    // The position begins with the height in percent of the font size. 55 twips of a 12-point
    // font, 240 twips, are about 23 percent, and only the first digit is compared to leave room
    // for rounding.
    EXPECT_TRUE(span("raised").position.startsWith("2")) << span("raised").position.toStdString();
    EXPECT_EQ(span("Plain").position, "");

    // Lengths come as rounded decimals in another unit, hence the tolerance of 2 twips.
    EXPECT_NEAR(twips(paras[1].style.left), 1440, 2);
    EXPECT_NEAR(twips(paras[1].style.right), 720, 2);
    EXPECT_NEAR(twips(paras[1].style.indent), -360, 2);
    EXPECT_EQ(paras[2].style.align, "center");
    EXPECT_EQ(paras[3].style.align, "end");
    EXPECT_TRUE(paras[0].style.align.isEmpty() || paras[0].style.align == "start");
    const std::vector<bool> listed = {false, false, false, false, true, true, false};
    for (size_t i = 0; i < paras.size(); ++i) EXPECT_EQ(paras[i].inList, listed[i]) << i;
}

// A hand-made file with what other programs write: fonts of the ANSI character set in a
// document of another code page, a Mac character set, a font without one, SYMBOL
// fields without a result, groups nested past our depth limit.
TEST_F(LibreOffice, ReadsFilesOfOtherProgramsAsWeDo) {
    const QString odt = convert(fixturePath("other-programs.rtf"), "fodt");
    ASSERT_FALSE(odt.isEmpty()) << log.toStdString();
    std::vector<std::string> theirs;
    for (const Para& p : readFlatOdt(odt)) theirs.push_back(p.text.toStdString());
    const std::vector<std::string> ours = paragraphTexts(fixture("other-programs.rtf"));
    // Only texts are compared. A line break would differ even when both agree, as it is "\n" in
    // the XML reader and U+2028 in ours.
    EXPECT_EQ(ours, theirs);
    // Two empty lists would be equal as well; the count makes sure that something was read.
    EXPECT_EQ(ours.size(), 5u);
}

// Our RTF through LibreOffice's RTF writer and back into our reader.
TEST_F(LibreOffice, GivesBackOurFormattingInItsOwnRtf) {
    ui::RichTextBox box, back;
    fillAllFormatting(box);
    // Source and result are both called ours.rtf, so they are kept apart as in/ours.rtf and
    // out-rtf/ours.rtf.
    QDir(dir.path()).mkdir("in");
    const QString rtf = convert(writeRtf(box, dir.filePath("in/ours.rtf")), "rtf");
    ASSERT_FALSE(rtf.isEmpty()) << log.toStdString();
    QString content;
    ASSERT_TRUE(textfile::readDocumentFile(rtf, content));
    back.setTextRTF(content);
    // The positions below are looked up in box and used for back too, which needs the two texts to
    // be the same.
    EXPECT_EQ(back.Text(), box.Text());
    for (const char* w : {"Plain", "bold", "italic", "underline", "strike", "red", "big", "mono"}) {
        SCOPED_TRACE(w);
        const int at = int(box.Text().indexOf(w));
        box.select(at, int(strlen(w)));
        back.select(at, int(strlen(w)));
        EXPECT_EQ(back.SelFontName(), box.SelFontName());
        EXPECT_EQ(back.SelFontSize(), box.SelFontSize());
        EXPECT_EQ(back.SelBold(), box.SelBold());
        EXPECT_EQ(back.SelItalic(), box.SelItalic());
        EXPECT_EQ(back.SelUnderline(), box.SelUnderline());
        EXPECT_EQ(back.SelStrikeThru(), box.SelStrikeThru());
        EXPECT_EQ(back.SelColor(), box.SelColor());
    }
    for (const char* w : {"Indented", "Centred", "Right", "First bullet", "Second bullet"}) {
        SCOPED_TRACE(w);
        const int at = int(box.Text().indexOf(w));
        // An empty selection is enough here, as these members report on the paragraph it stands
        // in.
        box.select(at, 0);
        back.select(at, 0);
        EXPECT_EQ(back.SelIndent(), box.SelIndent());
        EXPECT_EQ(back.SelRightIndent(), box.SelRightIndent());
        EXPECT_EQ(back.SelHangingIndent(), box.SelHangingIndent());
        EXPECT_EQ(back.SelAlignment(), box.SelAlignment());
        EXPECT_EQ(back.SelBullet(), box.SelBullet());
    }
    // Raised text comes back raised, in LibreOffice's own measure.
    const int raised = int(box.Text().indexOf("raised"));
    back.select(raised, 6);
    // A selection with mixed offsets has no value, and the next line may dereference only one that
    // is there.
    ASSERT_TRUE(back.SelCharOffset().has_value());
    EXPECT_GT(*back.SelCharOffset(), 0);
}
