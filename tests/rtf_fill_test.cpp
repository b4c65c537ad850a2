// The RTF model goes into the control's document in one step (the piece table laid out
// whole) or run by run through QTextCursor; both must give the same document, one that
// Qt's own edits, undo and layout then work on as usual.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <private/qtextdocument_p.h>
#include <random>
#include <sstream>
#include <string>

#include "rtf_test_util.h"
#include "ui/rtf/rtf_codec.h"
#include "ui/rtf/rtf_model.h"

namespace {

using rtf::FillWay;

// A document of paragraphs and runs drawn from the seed: formats of every kind, empty
// paragraphs, bullets in runs, tabs, line breaks and characters beyond Latin-1.
rtf::Document generated(unsigned seed, int paragraphs) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    rtf::Document d;
    rtf::Builder b(d);
    const int32_t arial = b.font(u"Arial"), times = b.font(u"Times New Roman");
    std::vector<uint32_t> formats;
    for (int i = 0; i < 12; ++i) {
        rtf::CharFormat f;
        f.font = pick(3) == 0 ? -1 : (pick(2) ? arial : times);
        f.halfPoints = 8 + 2 * pick(30);
        f.color = pick(3) == 0 ? -1 : int32_t(rng() & 0xFFFFFF);
        f.offsetTwips = pick(4) == 0 ? 20 * (pick(7) - 3) : 0;
        f.bold = pick(2), f.italic = pick(2), f.underline = pick(3) == 0, f.strike = pick(5) == 0;
        formats.push_back(b.format(f));
    }
    const std::u16string pieces[] = {u"word", u" ", u"\t", u"\u2028", u"\u00e4\u00df", u"\u0416\u4e2d", u"\u00a0", u"x"};
    for (int p = 0; p < paragraphs; ++p) {
        const int runs = pick(5) == 0 ? 0 : pick(9);
        for (int r = 0; r < runs; ++r) {
            std::u16string text;
            for (int n = 1 + pick(4); n > 0; --n) text += pieces[pick(8)];
            b.append(text, formats[size_t(pick(int(formats.size())))]);
        }
        rtf::ParaFormat pf;
        pf.left = pick(3) == 0 ? 360 * pick(4) : 0;
        pf.right = pick(4) == 0 ? 240 : 0;
        pf.first = pick(4) == 0 ? -360 : 0;
        pf.align = rtf::Align(pick(4));
        pf.bullet = pick(3) == 0;
        b.endParagraph(pf, formats[size_t(pick(int(formats.size())))]);
    }
    b.finish(formats[0]);
    return d;
}

// Everything a document shows of itself, paragraph by paragraph and fragment by
// fragment, as text to compare (format indices differ between documents; formats do not).
// The block iterator joins neighbours of one format, so the pieces are counted apart.
std::string describe(const QTextDocument& doc) {
    std::ostringstream out;
    out << "blocks " << doc.blockCount() << " characters " << doc.characterCount() << " revision " << doc.revision()
        << " undo " << doc.isUndoAvailable() << doc.isRedoAvailable() << " modified " << doc.isModified()
        << " pieces " << QTextDocumentPrivate::get(&doc)->fragmentMap().numNodes() << "\n";
    std::vector<const QTextList*> lists;
    auto props = [](const QTextFormat& f) {
        std::ostringstream s;
        const auto all = f.properties();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it.key() == QTextFormat::ObjectIndex) continue;  // differs by creation order
            s << it.key() << "=" << it.value().toString().toStdString() << ";";
        }
        return s.str();
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        out << "block " << block.blockNumber() << " at " << block.position() << " length " << block.length()
            << " revision " << block.revision() << " state " << block.userState() << " lines " << block.lineCount()
            << " format {" << props(block.blockFormat()) << "} mark {" << props(block.charFormat()) << "}";
        if (const QTextList* list = block.textList()) {
            auto it = std::find(lists.begin(), lists.end(), list);
            if (it == lists.end()) it = lists.insert(lists.end(), list);
            out << " list " << (it - lists.begin()) << " item " << list->itemNumber(block) << "/" << list->count()
                << " {" << props(list->format()) << "}";
        }
        out << "\n";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            out << "  " << frag.position() << "+" << frag.length() << " \"" << frag.text().toStdString() << "\" {"
                << props(frag.charFormat()) << "}\n";
        }
    }
    return out.str();
}

// Qt's trees of fragments and blocks are sound: links both ways, each node's left size
// the sum of its left subtree, red nodes with black children, one black height.
template <class Map>
struct TreeCheck {
    const Map& map;
    std::string fault;
    int nodes = 0;
    // Gives the subtree's black height; sums receives its sizes per field.
    int check(quint32 n, quint32 parent, std::array<quint64, 3>& sums) {
        sums = {0, 0, 0};
        if (!n) return 1;
        ++nodes;
        const auto* f = map.fragment(n);
        if (f->parent != parent) fault = "parent link of node " + std::to_string(n);
        std::array<quint64, 3> left{}, right{};
        const int hl = check(f->left, n, left), hr = check(f->right, n, right);
        if (hl != hr) fault = "black heights differ below node " + std::to_string(n);
        const bool red = f->color == 0;
        for (quint32 c : {f->left, f->right})
            if (red && c && map.fragment(c)->color == 0) fault = "red child of red node " + std::to_string(n);
        using Node = std::remove_cv_t<std::remove_pointer_t<decltype(f)>>;
        for (int k = 0; k < Node::size_array_max; ++k) {
            if (f->size_left_array[k] != left[size_t(k)]) fault = "left size of node " + std::to_string(n);
            sums[size_t(k)] = left[size_t(k)] + f->size_array[k] + right[size_t(k)];
        }
        return hl + (red ? 0 : 1);
    }
    std::string run() {
        quint32 root = quint32(map.firstNode());
        while (root && map.fragment(root)->parent) root = map.fragment(root)->parent;
        if (root && map.fragment(root)->color == 0) fault = "red root";
        std::array<quint64, 3> sums{};
        check(root, 0, sums);
        if (nodes != map.numNodes()) fault = "node count";
        if (sums[0] != quint64(map.length())) fault = "length";
        return fault;
    }
};

std::string treeFault(QTextDocument& doc) {
    QTextDocumentPrivate* d = QTextDocumentPrivate::get(&doc);
    const std::string fragments = TreeCheck<QTextDocumentPrivate::FragmentMap>{d->fragmentMap(), {}}.run();
    if (!fragments.empty()) return "fragments: " + fragments;
    const std::string blocks = TreeCheck<QTextDocumentPrivate::BlockMap>{d->blockMap(), {}}.run();
    return blocks.empty() ? blocks : "blocks: " + blocks;
}

// The same edits on any document: typed text in another format, removals across
// paragraphs, new paragraphs, and a format change over a range.
void edit(QTextDocument& doc, unsigned seed, int steps) {
    std::mt19937 rng(seed);
    QTextCursor cur(&doc);
    for (int i = 0; i < steps; ++i) {
        const int length = doc.characterCount() - 1;
        const int at = length > 0 ? int(rng() % unsigned(length + 1)) : 0;
        cur.setPosition(at);
        switch (rng() % 4) {
            case 0: {
                QTextCharFormat f;
                f.setFontWeight(rng() % 2 ? QFont::Bold : QFont::Normal);
                cur.insertText(QStringLiteral("typed"), f);
                break;
            }
            case 1:
                cur.setPosition(std::min(length, at + int(rng() % 40)), QTextCursor::KeepAnchor);
                cur.removeSelectedText();
                break;
            case 2: cur.insertBlock(); break;
            default: {
                cur.setPosition(std::min(length, at + int(rng() % 60)), QTextCursor::KeepAnchor);
                QTextCharFormat f;
                f.setFontItalic(true);
                cur.mergeCharFormat(f);
                break;
            }
        }
    }
}

struct Filled {
    QTextDocument atOnce, runByRun;
    explicit Filled(const rtf::Document& m) {
        rtf::fill(atOnce, m, FillWay::AtOnce);
        rtf::fill(runByRun, m, FillWay::RunByRun);
    }
};

}  // namespace

// Generated documents of many shapes, from one paragraph to a thousand.
TEST(RtfFill, AtOnceGivesTheDocumentOfTheRunByRunFill) {
    const struct {
        unsigned seed;
        int paragraphs;
    } cases[] = {{1, 1}, {2, 2}, {3, 7}, {4, 31}, {5, 64}, {6, 255}, {7, 1000}};
    for (const auto& c : cases) {
        const rtf::Document m = generated(c.seed, c.paragraphs);
        Filled f(m);
        EXPECT_EQ(treeFault(f.atOnce), "") << "seed " << c.seed;
        EXPECT_EQ(describe(f.atOnce), describe(f.runByRun)) << "seed " << c.seed;
        EXPECT_EQ(rtf::write(f.atOnce), rtf::write(f.runByRun)) << "seed " << c.seed;
    }
}

// Models the reader never makes but the fill must take: empty runs, neighbours of one
// format (Qt joins them), and paragraphs with nothing in them at all.
TEST(RtfFill, EmptyRunsAndEqualNeighboursAsQtJoinsThem) {
    rtf::Document m;
    m.formats = {rtf::CharFormat{}, rtf::CharFormat{.bold = true}};
    m.text = u"abcdef";
    m.runs = {{0, 0, 1}, {0, 2, 0}, {2, 1, 0}, {3, 0, 1}, {3, 1, 1}, {4, 2, 0}};
    m.paragraphs = {rtf::Paragraph{{}, 0, 5, 0, 4, 1}, rtf::Paragraph{{}, 5, 0, 4, 0, 0},
                    rtf::Paragraph{{}, 5, 1, 4, 2, 1}, rtf::Paragraph{{}, 6, 0, 6, 0, 0}};
    Filled f(m);
    EXPECT_EQ(treeFault(f.atOnce), "");
    EXPECT_EQ(describe(f.atOnce), describe(f.runByRun));
    EXPECT_EQ(f.atOnce.toRawText(), QStringLiteral("abcd\u2029\u2029ef\u2029"));

    rtf::Document blank;
    blank.formats = {rtf::CharFormat{}};
    blank.paragraphs.resize(5);
    Filled g(blank);
    EXPECT_EQ(treeFault(g.atOnce), "");
    EXPECT_EQ(describe(g.atOnce), describe(g.runByRun));
}

// A shown document, with its layout and the control's cursor and one more, is filled
// again and again: cursors, layout and content end as the run-by-run fill leaves them.
TEST(RtfFill, RefillOfAShownDocumentEndsAsTheRunByRunFill) {
    QTextEdit one, other;
    for (QTextEdit* e : {&one, &other}) {
        e->resize(300, 200);
        e->show();
    }
    QTextCursor a(one.document()), b(other.document());
    for (unsigned seed : {11u, 12u, 13u}) {
        const rtf::Document m = generated(seed, 40 * int(seed - 10));
        rtf::fill(*one.document(), m, FillWay::AtOnce);
        rtf::fill(*other.document(), m, FillWay::RunByRun);
        QApplication::processEvents();
        EXPECT_EQ(treeFault(*one.document()), "") << "seed " << seed;
        EXPECT_EQ(describe(*one.document()), describe(*other.document())) << "seed " << seed;
        EXPECT_EQ(a.position(), b.position()) << "seed " << seed;
        EXPECT_EQ(one.textCursor().position(), other.textCursor().position()) << "seed " << seed;
        for (QTextEdit* e : {&one, &other}) {
            e->moveCursor(QTextCursor::End);
            QApplication::processEvents();
        }
        EXPECT_EQ(one.document()->documentLayout()->documentSize(), other.document()->documentLayout()->documentSize())
            << "seed " << seed;
        a.setPosition(3);
        b.setPosition(3);
    }
}

// Qt's own edits, then undo and redo, work on the document laid out at once exactly as
// on the other; undo starts empty after the fill in both.
TEST(RtfFill, EditsUndoAndRedoWorkOnTheDocument) {
    const rtf::Document m = generated(21, 300);
    Filled f(m);
    for (QTextDocument* doc : {&f.atOnce, &f.runByRun}) {
        EXPECT_FALSE(doc->isUndoAvailable());
        doc->setUndoRedoEnabled(true);
        edit(*doc, 5, 300);
    }
    EXPECT_EQ(treeFault(f.atOnce), "");
    EXPECT_EQ(describe(f.atOnce), describe(f.runByRun));
    const QString edited = rtf::write(f.runByRun);
    QTextDocument fresh;
    rtf::fill(fresh, m, FillWay::RunByRun);
    while (f.atOnce.isUndoAvailable()) f.atOnce.undo();
    EXPECT_EQ(treeFault(f.atOnce), "");
    EXPECT_EQ(rtf::write(f.atOnce), rtf::write(fresh));
    while (f.atOnce.isRedoAvailable()) f.atOnce.redo();
    EXPECT_EQ(rtf::write(f.atOnce), edited);
}

// Shown in a control and laid out to its end, the document has the other's height,
// line counts and blocks found by line.
TEST(RtfFill, LaysOutAsTheRunByRunDocument) {
    const rtf::Document m = generated(31, 400);
    Filled f(m);
    QTextEdit one, other;
    for (QTextEdit* e : {&one, &other}) {
        e->resize(400, 300);
        e->show();
    }
    one.setDocument(&f.atOnce);
    other.setDocument(&f.runByRun);
    for (QTextEdit* e : {&one, &other}) {
        e->moveCursor(QTextCursor::End);
        QApplication::processEvents();
        e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_EQ(f.atOnce.documentLayout()->documentSize(), f.runByRun.documentLayout()->documentSize());
    EXPECT_EQ(describe(f.atOnce), describe(f.runByRun));
    for (int line = 0; line < f.runByRun.lineCount(); line += 7)
        EXPECT_EQ(f.atOnce.findBlockByLineNumber(line).blockNumber(), f.runByRun.findBlockByLineNumber(line).blockNumber())
            << "line " << line;
    EXPECT_EQ(treeFault(f.atOnce), "");
    one.setDocument(nullptr);
    other.setDocument(nullptr);
}
