// The control's own document layout: blocks and lines where Qt's layout puts them,
// each block wrapped its own way, and editing through it.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QStyleHints>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

#include "support/keys.h"
#include "ui/flow_layout.h"
#include "ui/richtextbox.h"

namespace {

using ui::RichTextBox;

// One sentence of 110 characters, long enough to wrap in the narrow boxes used here. Several
// offsets below are sums built on its length, so changing the text moves them without breaking
// them.
const QString kProse =
    "The quick brown fox jumps over the lazy dog while the cat sleeps in the warm sun by the door of the old house.";

// Sets the block format of paragraph n through a cursor.
void formatBlock(RichTextBox& box, int n, const std::function<void(QTextBlockFormat&)>& change) {
    // The cursor copies the block's whole format, the callback alters the copy, and setBlockFormat
    // writes it back, so properties the callback leaves alone keep their values. This reaches
    // formats set directly on the document, such as margins and line heights, without touching the
    // box's own selection.
    QTextCursor c(box.document()->findBlockByNumber(n));
    QTextBlockFormat bf = c.blockFormat();
    change(bf);
    c.setBlockFormat(bf);
}

// One kind of content to compare. The fill runs twice, once on each box of a Pair, so it must
// depend on nothing but the box it is given, or the two documents would differ before any layout
// is involved.
struct Sample {
    const char* name;
    std::function<void(RichTextBox&)> fill;
};

const Sample kSamples[] = {
    {"alignments",
     [](RichTextBox& b) {
         b.setText(kProse + "\r\n" + kProse + "\r\n" + kProse + "\r\n" + kProse);
         for (int n = 0; n < 3; ++n) {
             // Offsets given to select count a paragraph break as two characters, so the
             // paragraphs start at 0, 112 and 224. The loop counter serves both as paragraph
             // number and as alignment value, which gives the first three paragraphs three
             // different alignments.
             b.select(int(n * (kProse.size() + 2)), 1);
             b.setSelAlignment(n);
         }
         formatBlock(b, 3, [](QTextBlockFormat& bf) { bf.setAlignment(Qt::AlignJustify); });
     }},
    {"indents",
     [](RichTextBox& b) {
         b.setText(kProse + "\r\n" + kProse + "\r\n" + kProse);
         b.select(0, 1);
         b.setSelIndent(720);
         b.setSelRightIndent(1440);
         // Offset 112 is the first character of the second paragraph, and 224, used below, that of
         // the third. Selecting a single character is enough, since indents belong to the whole
         // paragraph.
         b.select(int(kProse.size()) + 2, 1);
         b.setSelIndent(1080);
         b.setSelHangingIndent(-360);
         b.select(int(2 * kProse.size()) + 4, 1);
         b.setSelHangingIndent(480);
     }},
    {"margins",
     [](RichTextBox& b) {
         b.setText("first\r\n" + kProse + "\r\nthird\r\nlast");
         // The margins that meet are 5 against 3 and then 12 against 20, so the larger one belongs
         // once to the upper block and once to the lower. The 9 at the very top and the 30 at the
         // very bottom meet no neighbour and test the edges of the document.
         formatBlock(b, 0, [](QTextBlockFormat& bf) { bf.setTopMargin(9); bf.setBottomMargin(5); });
         formatBlock(b, 1, [](QTextBlockFormat& bf) { bf.setTopMargin(3); bf.setBottomMargin(12); });
         formatBlock(b, 2, [](QTextBlockFormat& bf) { bf.setTopMargin(20); });
         formatBlock(b, 3, [](QTextBlockFormat& bf) { bf.setBottomMargin(30); });
     }},
    {"bullets",
     [](RichTextBox& b) {
         b.setText("plain\r\n" + kProse + "\r\nsecond bullet\r\nafter");
         // The word plain and its break take offsets 0 to 6, so 8 lies inside the prose. The
         // second bullet starts at 7 + 110 + 2 = 119, which is the sum in the next select, and it
         // gets an indent on top of its bullet.
         b.select(8, 20);
         b.setSelBullet(true);
         b.select(int(kProse.size()) + 9, 1);
         b.setSelBullet(true);
         b.setSelIndent(360);
     }},
    {"font sizes",
     [](RichTextBox& b) {
         b.setText(kProse + "\r\n" + kProse);
         b.select(4, 5);
         b.setSelFontSize(22);
         b.select(30, 12);
         b.setSelFontSize(7);
         b.select(int(kProse.size()) + 2, 9);
         b.setSelFontName("DejaVu Serif");
         b.setSelBold(true);
         b.setSelFontSize(15);
     }},
    {"tabs",
     [](RichTextBox& b) {
         b.setText("a\tb\tc\td\r\nname\tvalue\tmore\r\n\t\t\tfar");
         // Just the middle paragraph has stops of its own, one of them right-aligned. The first
         // and last use the default stops, and the last opens with three tabs before it has any
         // text.
         formatBlock(b, 1, [](QTextBlockFormat& bf) {
             bf.setTabPositions({QTextOption::Tab(50, QTextOption::LeftTab), QTextOption::Tab(170, QTextOption::RightTab)});
         });
     }},
    {"soft breaks and empty paragraphs",
     [](RichTextBox& b) { b.setText("\r\none\vtwo\v\vthree " + kProse + "\r\n\r\n\r\nend\r\n"); }},
    {"raised and lowered",
     [](RichTextBox& b) {
         b.setText("E = mc2 and H2O " + kProse);
         // Offset 6 is the 2 of mc2 and offset 13 the 2 of H2O. The second one also gets a larger
         // size while it is still selected, so a lowered character taller than its neighbours has
         // to fit into the line height.
         b.select(6, 1);
         b.setSelCharOffset(90);
         b.select(13, 1);
         b.setSelCharOffset(-60);
         b.setSelFontSize(16);
     }},
    {"line heights",
     [](RichTextBox& b) {
         b.setText(kProse + "\r\n" + kProse);
         // Proportional height is a percentage of the natural line height, while line distance
         // adds a fixed number of pixels between lines, so the two paragraphs go through different
         // rules for spacing.
         formatBlock(b, 0, [](QTextBlockFormat& bf) { bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight); });
         formatBlock(b, 1, [](QTextBlockFormat& bf) { bf.setLineHeight(6, QTextBlockFormat::LineDistanceHeight); });
     }},
};

// Two boxes with the same size, wrap mode and content, one left with Qt's layout as the reference
// and the other switched to the flow layout. Anything that differs between them afterwards comes
// from the layout.
struct Pair {
    RichTextBox qt, ours;
    explicit Pair(const Sample& s) {
        for (RichTextBox* b : {&qt, &ours}) {
            b->resize(320, 300);
            b->setLineWrapMode(QTextEdit::WidgetWidth);
        }
        s.fill(qt);
        s.fill(ours);
        ui::useFlowLayout(ours.document());  // the fill made a new document with Qt's layout
        qt.show();
        ours.show();
        // The boxes are 320 wide, so an offset of 340 leaves 20 pixels between them and neither
        // covers the other.
        ours.move(qt.x() + 340, qt.y());
        // The caret blinks: leave both unfocused, and the selection at the start.
        qt.select(0, 0);
        ours.select(0, 0);
        QTest::qWait(20);
    }
};

// Compares from the outside in: scroll range, document size, frame, blocks, lines, hit tests and
// finally pixels. A failure in an early step usually explains those that follow it.
TEST(FlowLayout, PlacesBlocksAndLinesWhereQtsLayoutDoes) {
    // At the first size, and again after both windows are made narrower and taller.
    for (const Sample& s : kSamples) {
        // A new Pair is built for each pass, so the resized pass lays out at 320 by 300 first and
        // then again at 230 by 420. That exercises a relayout of lines that already exist, not
        // just a first layout at another width.
        for (const bool resized : {false, true}) {
            SCOPED_TRACE(testing::Message() << s.name << (resized ? ", resized" : ""));
            Pair p(s);
            if (resized) {
                p.qt.resize(230, 420);
                p.ours.resize(230, 420);
                QTest::qWait(20);
            }
            // Read before anything here asks the layouts for sizes, so it compares the ranges that
            // the two widgets arrived at by themselves.
            EXPECT_EQ(p.ours.verticalScrollBar()->maximum(), p.qt.verticalScrollBar()->maximum());
            // These two checks keep the comparison meaningful: if both documents had the same kind
            // of layout, everything below would agree and prove nothing.
            ASSERT_TRUE(ui::hasFlowLayout(p.ours.document()));
            ASSERT_FALSE(ui::hasFlowLayout(p.qt.document()));
            QAbstractTextDocumentLayout* ql = p.qt.document()->documentLayout();
            QAbstractTextDocumentLayout* ol = p.ours.document()->documentLayout();
            EXPECT_EQ(ol->documentSize(), ql->documentSize());
            EXPECT_EQ(ol->frameBoundingRect(p.ours.document()->rootFrame()),
                      ql->frameBoundingRect(p.qt.document()->rootFrame()));
            EXPECT_EQ(ol->pageCount(), ql->pageCount());
            QTextBlock q = p.qt.document()->begin(), o = p.ours.document()->begin();
            // Walks both documents in step and stops when either runs out. The check after the
            // loop then fails if one still has blocks left.
            for (; q.isValid() && o.isValid(); q = q.next(), o = o.next()) {
                SCOPED_TRACE(q.blockNumber());
                EXPECT_EQ(ol->blockBoundingRect(o), ql->blockBoundingRect(q));
                const QTextLayout *qtl = q.layout(), *otl = o.layout();
                EXPECT_EQ(otl->textOption().alignment(), qtl->textOption().alignment());
                EXPECT_EQ(otl->textOption().wrapMode(), qtl->textOption().wrapMode());
                // Must stop the test on a mismatch, because the loop below runs to the line count
                // of Qt's layout and uses the same index on the other one.
                ASSERT_EQ(otl->lineCount(), qtl->lineCount());
                for (int i = 0; i < qtl->lineCount(); ++i) {
                    // Here a is Qt's line and b the flow layout's. In the hit tests further down
                    // it is the other way round.
                    const QTextLine a = qtl->lineAt(i), b = otl->lineAt(i);
                    EXPECT_EQ(b.position(), a.position()) << "line " << i;
                    EXPECT_EQ(b.width(), a.width()) << "line " << i;
                    EXPECT_EQ(b.height(), a.height()) << "line " << i;
                    EXPECT_EQ(b.textStart(), a.textStart()) << "line " << i;
                    EXPECT_EQ(b.textLength(), a.textLength()) << "line " << i;
                }
            }
            EXPECT_FALSE(q.isValid() || o.isValid());

            // Every point of the document finds the same character, near or exactly.
            const QSizeF size = ql->documentSize();
            // Mismatches are counted and just the first is described, so that one shifted line
            // does not produce thousands of messages.
            int differ = 0;
            QString first;
            // The grid starts 3 units outside the top left corner and runs past the far edges, so
            // points in the surroundings are tried too. That is where the two accuracies differ
            // most: an exact hit may find nothing while a fuzzy one takes the nearest position.
            for (qreal y = -3; y < size.height() + 6; y += 3) {
                for (qreal x = -3; x < size.width() + 6; x += 5) {
                    for (auto accuracy : {Qt::FuzzyHit, Qt::ExactHit}) {
                        const int a = ol->hitTest({x, y}, accuracy), b = ql->hitTest({x, y}, accuracy);
                        // The increment runs only for a mismatch, and its old value is 0 just
                        // once, so the message keeps the first point. It names the flow layout's
                        // answer before Qt's.
                        if (a != b && differ++ == 0)
                            first = QString("at %1,%2 %3: %4, Qt's %5")
                                        .arg(x).arg(y).arg(accuracy == Qt::ExactHit ? "exact" : "fuzzy").arg(a).arg(b);
                    }
                }
            }
            EXPECT_EQ(differ, 0) << qPrintable(first);

            // Equal geometry does not prove equal drawing, so the rendered widgets are compared
            // pixel by pixel, scroll bars and frames included.
            EXPECT_EQ(p.ours.grab().toImage(), p.qt.grab().toImage());
        }
    }
}

// Prose in paragraphs of a few lines, about size characters.
QString prose(qsizetype size) {
    QString t;
    // The loop stops at the first append that reaches size, and an append adds at most 112
    // characters, so the spare 200 cover the overshoot without another allocation.
    t.reserve(size + 200);
    // Three sentences make a paragraph: 3 * 110 characters, two blanks between them and a break of
    // two, 334 in all.
    for (int n = 0; t.size() < size; ++n) t += kProse + (n % 3 == 2 ? "\r\n" : " ");
    return t;
}

// Where every block and line of a document sits.
struct Placement {
    QRectF block;
    std::vector<std::pair<QPointF, int>> lines;  // position, length
    // The defaulted comparison goes member by member, so a field added to this struct takes part
    // in the edit tests at once.
    bool operator==(const Placement&) const = default;
};

std::vector<Placement> placements(QTextDocument* doc) {
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    std::vector<Placement> all;  // asking for every block in turn lays out everything
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The rectangle must be asked for before the lines are read. A block that has not been
        // laid out yet has no lines, and this call is what lays it out.
        Placement p{layout->blockBoundingRect(b), {}};
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            p.lines.push_back({b.layout()->lineAt(i).position(), b.layout()->lineAt(i).textLength()});
        all.push_back(p);
    }
    return all;
}

// Edits before, inside and after the part laid out so far move every block where a
// layout of the whole edited document from scratch puts it.
TEST(FlowLayout, EditsLayOutAsTheWholeDocumentAnew) {
    QTextDocument doc;
    // No widget is involved here, so the page size supplies the wrap width. A height of -1 leaves
    // the document as one endless page.
    doc.setPageSize(QSizeF(300, -1));
    ui::useFlowLayout(&doc);
    QString text;
    // The paragraphs run from 20 to 109 characters, so their line counts vary. Those where i % 500
    // is 7, eight of them, also end in an unbroken run of 3000 letters. The first is i = 7, inside
    // the part that is laid out early.
    for (int i = 0; i < 4000; ++i) text += kProse.left(20 + i % 90) + (i % 500 == 7 ? QString(3000, u'z') : "") + "\n";
    doc.setPlainText(text);
    auto* layout = static_cast<ui::FlowLayout*>(doc.documentLayout());
    // The edits below aim before, inside and behind the laid-out part, which requires that a part
    // is still waiting at this point.
    ASSERT_FALSE(layout->isComplete());
    // These run in order on one document, each on the text left by those before it. Positions are
    // cursor positions, where a paragraph break counts as one character, unlike the offsets given
    // to the box's select.
    const std::function<void(QTextCursor&)> edits[] = {
        [](QTextCursor& c) { c.setPosition(5); c.insertText("more words go in here and here "); },
        [](QTextCursor& c) { c.setPosition(40); c.insertText(QStringLiteral(u"split\u2029in\u2029three")); },
        [](QTextCursor& c) { c.setPosition(30); c.setPosition(400, QTextCursor::KeepAnchor); c.removeSelectedText(); },
        [](QTextCursor& c) {
            c.setPosition(200);
            QTextBlockFormat bf;
            bf.setTopMargin(11);
            bf.setLeftMargin(30);
            c.mergeBlockFormat(bf);
        },
        [](QTextCursor& c) {
            c.setPosition(100);
            c.setPosition(180, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setFontPointSize(24);
            c.mergeCharFormat(f);
        },
        [](QTextCursor& c) { c.setPosition(150); c.insertText(QString(2500, u'w')); },
        // Up to the end of the laid-out part, which joins its last block with the next.
        [&](QTextCursor& c) {
            // Follows the blocks from the top for as long as the next one has lines, which ends at
            // the last block of the laid-out start.
            QTextBlock b = doc.begin();
            while (b.next().isValid() && b.next().layout()->lineCount() > 0) b = b.next();
            // A block's length includes its separator. For 60 characters of text the length is 61,
            // so positions 56 to 61 cover the last four characters and the separator, and removing
            // the separator is what joins the two blocks.
            c.setPosition(b.position() + b.length() - 5);
            c.setPosition(b.position() + b.length(), QTextCursor::KeepAnchor);
            c.removeSelectedText();
        },
        // Past the laid-out part, and from inside it to beyond it.
        [&](QTextCursor& c) { c.setPosition(doc.characterCount() - 50); c.insertText(QStringLiteral(u"\u2029end")); },
        [&](QTextCursor& c) { c.setPosition(1000); c.setPosition(60000, QTextCursor::KeepAnchor); c.removeSelectedText(); },
        // With the end laid out on its own (as Ctrl+End lays it out): edits in it, before
        // it, and from before it into it.
        [&](QTextCursor& c) {
            // Asking for the last block lays out the end while the middle still waits, which the
            // next line confirms. If that check fails, it leaves only this lambda, and the loop
            // below goes on to compare placements.
            layout->blockBoundingRect(doc.lastBlock());
            ASSERT_FALSE(layout->isComplete());
            // The count includes the final separator, so one less is the last position a cursor
            // can take.
            c.setPosition(doc.characterCount() - 1);
            c.insertText(kProse + QChar::ParagraphSeparator + kProse);
            // The count is read again because the insert changed it. The last paragraph now holds
            // just the second sentence of 110 characters, so the 80 removed here lie wholly within
            // it.
            c.setPosition(doc.characterCount() - 100);
            c.setPosition(doc.characterCount() - 20, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        },
        [&](QTextCursor& c) {
            layout->blockBoundingRect(doc.lastBlock());
            // Asks for a block three above the last one after the end is already laid out, so the
            // separate end part has to take in blocks above it.
            layout->blockBoundingRect(doc.lastBlock().previous().previous().previous());
            // The edit at the top comes first and shifts the positions of the end part. The second
            // position is therefore looked up afterwards, from the block itself.
            c.setPosition(5);
            c.insertText(QStringLiteral(u"a new\u2029paragraph at the top"));
            c.setPosition(doc.lastBlock().previous().position() + 3);
            c.insertText(QString(3000, u'v'));
        },
        [&](QTextCursor& c) {
            layout->blockBoundingRect(doc.lastBlock());
            c.setPosition(doc.characterCount() - 30000);
            c.setPosition(doc.characterCount() - 5, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        },
        [&](QTextCursor& c) { c.setPosition(10); c.setPosition(doc.characterCount() - 10, QTextCursor::KeepAnchor); c.insertText("x"); },
    };
    int n = 0;
    for (const auto& edit : edits) {
        SCOPED_TRACE(n++);
        QTextCursor c(&doc);
        edit(c);
        // The first placements finish whatever the edit left undone, using what the layout kept.
        // Marking the entire document dirty then forces a full relayout, and the second placements
        // must equal the first. Resetting the page width afterwards, alternately 300 and 301, is a
        // real change every time and brings back the partly laid-out state for the next edit.
        const std::vector<Placement> edited = placements(&doc);
        doc.markContentsDirty(0, doc.characterCount());
        EXPECT_TRUE(edited == placements(&doc));
        // Lay out only the start again, as after opening.
        doc.setPageSize(QSizeF(doc.pageSize().width() == 300 ? 301 : 300, -1));
    }
}

// Any dark pixel of the image inside r: text or the caret.
bool inked(const QImage& image, const QRect& r) {
    // Clipping keeps the pixel reads within the image. A rectangle wholly outside leaves an empty
    // area, the loops do not run, and the answer is false.
    const QRect area = r & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// The parts of a widget painted since the watch began.
struct Painted : QObject {
    QRegion region;
    explicit Painted(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        // Returning false lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

// A shown, focused control whose caret does not blink, filled with text that holds a
// long run, so it lays out through the FlowLayout.
struct Editing : ::testing::Test {
    RichTextBox box;
    void SetUp() override {
        // The flash time belongs to the whole application, not to this box, which is why TearDown
        // sets it back for the tests that follow.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        box.resize(360, 260);
        box.show();
        box.activateWindow();
        box.setFocus();
    }
    void TearDown() override { QGuiApplication::styleHints()->setCursorFlashTime(1000); }
    // setText replaces the document, so the layout is checked after each fill. The focus check
    // matters because the key tests type into whichever widget has the focus.
    void fill(const QString& text) {
        box.setText(text);
        QCoreApplication::processEvents();
        ASSERT_TRUE(ui::hasFlowLayout(box.document()));
        ASSERT_EQ(QApplication::focusWidget(), &box);
    }
    QImage shown() {
        // Pending scrolls, layout work and repaints run first, so the image shows the settled
        // state.
        QCoreApplication::processEvents();
        return box.viewport()->grab().toImage();
    }
    // The caret shows as an upright line inside its rect (QTextEdit's cursorRect is a
    // little wider): the pixels there change when the caret is given no width.
    bool caretShown() {
        const QRect r = box.cursorRect();
        // Both images are taken at the same scroll position and differ just in the caret's width.
        // One column must change over nearly the full height of the rect; two pixels are allowed
        // for its ends. The height test matters, because at a height of 2 a column without changes
        // would pass.
        const QImage with = shown();
        box.setCursorWidth(0);
        const QImage without = shown();
        box.setCursorWidth(1);
        for (int x = std::max(0, r.left()); x <= r.right() && x < with.width(); ++x) {
            int changed = 0;
            for (int y = std::max(0, r.top()); y <= r.bottom() && y < with.height(); ++y)
                changed += with.pixel(x, y) != without.pixel(x, y);
            if (r.height() > 2 && changed >= r.height() - 2) return true;
        }
        return false;
    }
    // The (block, line) the caret is on.
    std::pair<int, int> caretLine() const {
        const QTextCursor c = box.textCursor();
        const QTextLayout* tl = c.block().layout();
        return {c.blockNumber(), tl->lineForTextPosition(c.positionInBlock()).lineNumber()};
    }
};

const QString kRun = QString(2500, u'x');

TEST_F(Editing, KeysTypedAtTheCaretAppearWhereTheCaretIs) {
    fill(kProse + "\r\n" + kRun + "\r\n" + kProse);
    // The three places are in the first paragraph, 700 characters into the run at 110 + 2 + 700 =
    // 812, and 20 into the last paragraph at 110 + 2500 + 4 + 20 = 2634.
    for (const int at : {10, int(kProse.size()) + 2 + 700, int(kProse.size() + kRun.size()) + 4 + 20}) {
        SCOPED_TRACE(at);
        box.select(at, 0);
        const QRect caret = box.cursorRect();
        // A strip 6 pixels wide starting just right of the caret, where the new letter must
        // appear. Beginning 2 pixels in keeps the caret itself out of the comparison.
        const QRect glyph(caret.left() + 2, caret.top(), 6, caret.height());
        const QImage before = shown();
        ASSERT_TRUE(box.viewport()->rect().contains(caret));
        {
            Painted painted(box.viewport());
            keys::type("W");
            QCoreApplication::processEvents();
            // The screen is painted again where the letter went and where the rest of the line moved.
            const QRect moved = QRect(caret.left(), caret.top() + 1, 60, caret.height() - 2) & box.viewport()->rect();
            // Subtracting what was painted from what had to be painted must leave nothing. Extra
            // repainting elsewhere is accepted.
            EXPECT_TRUE((QRegion(moved) - painted.region).isEmpty());
        }
        EXPECT_EQ(box.Text().mid(at, 1), "W");
        const QImage after = shown();
        EXPECT_NE(after.copy(glyph), before.copy(glyph));  // the letter is drawn where the caret was
        EXPECT_EQ(box.cursorRect().top(), caret.top());
        EXPECT_GT(box.cursorRect().left(), caret.left() + 4);
        EXPECT_TRUE(caretShown());
    }
}

TEST_F(Editing, ArrowKeysAndCtrlHomeEndMoveTheCaretAcrossWrappedLinesAndBlocks) {
    // The content mixes ordinary wrapping, two unbroken runs and an empty paragraph, which still
    // has one line for the caret to stop on.
    fill(kProse + "\r\n" + QString(600, u'y') + "\r\n\r\n" + kRun + "\r\n" + kProse);
    // Every line of every block, in the order Down visits them.
    std::vector<std::pair<int, int>> lines;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (int i = 0; i < b.layout()->lineCount(); ++i) lines.push_back({b.blockNumber(), i});
    // With this many lines the text is much taller than the box, so the walk has to scroll and the
    // visibility check inside the loop has work to do.
    ASSERT_GT(lines.size(), size_t(60));
    keys::press(Qt::Key_End, Qt::ControlModifier);
    keys::press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box.SelStart(), 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        keys::press(Qt::Key_Down);
        ASSERT_EQ(caretLine(), lines[i]) << i;
        ASSERT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
    }
    // The caret already stands on the last line, and the decrement happens in the condition, so
    // the first line expected is the one before it and the final one is index 0.
    for (size_t i = lines.size() - 1; i-- > 0;) {
        keys::press(Qt::Key_Up);
        ASSERT_EQ(caretLine(), lines[i]) << i;
    }
    keys::press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(box.SelStart(), int(box.Text().size()));
    EXPECT_TRUE(caretShown());
    keys::press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_TRUE(caretShown());
}

TEST_F(Editing, AClickPutsTheCaretAtTheClickedCharacter) {
    fill(kProse + "\r\n" + kRun + "\r\n" + kProse + "\r\n" + kProse);
    const QTextDocument* doc = box.document();
    // These are cursor positions, where the break counts as one, so the run starts at 111 and not
    // at 112 as it would for select.
    const int runStart = int(kProse.size()) + 1;
    for (const int pos : {7, 60, runStart + 50, runStart + 1200, runStart + int(kRun.size()) + 1 + 33,
                          doc->characterCount() - 5}) {
        SCOPED_TRACE(pos);
        QTextCursor c(box.document());
        c.setPosition(pos);
        box.setTextCursor(c);  // scrolls it into view
        const QRect left = box.cursorRect(c);
        c.setPosition(pos + 1);
        const QRect right = box.cursorRect(c);
        // Moving the caret to the start makes sure that finding it at pos later is the click's
        // doing. It can also scroll the view, so the rect of c is measured again and the
        // difference is added to the height of the click.
        box.setTextCursor(QTextCursor(box.document()));
        QCoreApplication::processEvents();
        const int scroll = box.cursorRect(c).top() - right.top();
        // The left part of the character: the caret goes before it.
        const QPoint at(left.left() + std::max(1, (right.left() - left.left()) / 4), left.center().y() + scroll);
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(box.textCursor().position(), pos);
    }
}

TEST_F(Editing, ASelectionPaintsHighlighted) {
    fill(kProse + "\r\n" + kRun);
    box.select(4, 15);  // "quick brown fox"
    const QImage image = shown();
    QTextCursor c(box.document());
    c.setPosition(4);
    const QRect from = box.cursorRect(c);
    c.setPosition(19);
    const QRect to = box.cursorRect(c);
    // The strip between the two rects covers the selection only if both ends are on the same line.
    ASSERT_EQ(from.top(), to.top());
    const QColor highlight = box.palette().color(QPalette::Highlight);
    auto highlighted = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += image.pixelColor(x, y) == highlight;
        return n;
    };
    const QRect selected(from.left() + 2, from.top(), to.left() - from.left() - 4, from.height());
    // Letters and their smoothed edges cover part of the background, so a third of the area in the
    // exact highlight colour is enough.
    EXPECT_GT(highlighted(selected), selected.width() * selected.height() / 3);
    EXPECT_EQ(highlighted(selected.translated(0, from.height() * 2)), 0);  // the next lines stay plain
}

TEST_F(Editing, ALargeDocumentWithALongRunOpensAndTakesAKeyAtItsEnd) {
    const QString content = prose(2'000'000) + "\r\n" + QString(100'000, u'q') + "\r\n" + prose(2'000'000);
    ASSERT_TRUE(box.loadTextRTF(content, [] {}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(ui::hasFlowLayout(box.document()));
    // The lazy state is what this test is about. With everything laid out beforehand, the jump to
    // the end would not need a separate layout of the end.
    ASSERT_FALSE(static_cast<ui::FlowLayout*>(box.document()->documentLayout())->isComplete());  // opened lazily
    ASSERT_EQ(QApplication::focusWidget(), &box);
    keys::press(Qt::Key_End, Qt::ControlModifier);
    const QImage before = shown();
    keys::type("k");
    const QImage after = shown();
    EXPECT_EQ(box.Text().size(), content.size() + 1);
    EXPECT_TRUE(box.Text().endsWith("k"));
    // The caret now stands behind the typed letter, so the strip to compare lies on its left.
    const QRect caret = box.cursorRect();
    ASSERT_TRUE(box.viewport()->rect().contains(caret));
    const QRect glyph(caret.left() - 6, caret.top(), 6, caret.height());
    EXPECT_NE(after.copy(glyph), before.copy(glyph));
    EXPECT_TRUE(caretShown());

    // The end was laid out ahead of the rest; when the rest is done, the view has not moved.
    auto* layout = static_cast<ui::FlowLayout*>(box.document()->documentLayout());
    // Layout must still be unfinished here, or the wait would be over at once and the comparison
    // after it would show nothing. While waiting, events run and the blocks above the view get
    // their real positions.
    ASSERT_FALSE(layout->isComplete());
    ASSERT_TRUE(QTest::qWaitFor([&] { return layout->isComplete(); }, 60000));
    EXPECT_EQ(shown(), after);
    EXPECT_EQ(box.cursorRect(), caret);
}

TEST_F(Editing, ALargeDocumentScrolledToItsEndShowsItsEnd) {
    const QString end = "The very last words.";
    const QString content = prose(2'000'000) + "\r\n" + QString(100'000, u'q') + "\r\n" + prose(2'000'000) + end;
    ASSERT_TRUE(box.loadTextRTF(content, [] {}));
    QCoreApplication::processEvents();
    QScrollBar* bar = box.verticalScrollBar();
    // The first jump uses a range known before the end has been laid out. The image taken after it
    // is only required to show some text, while the stricter checks use the second jump.
    bar->setValue(bar->maximum());
    const QImage image = shown();
    bar->setValue(bar->maximum());  // the range as it is now that the end is laid out
    const QImage atEnd = shown();
    auto* layout = static_cast<ui::FlowLayout*>(box.document()->documentLayout());
    ASSERT_FALSE(layout->isComplete());
    // The last line at the bottom of the view, with its text drawn.
    QTextCursor c(box.document());
    // A separate cursor serves to find the last line, so the box's own caret stays put and cannot
    // scroll the view.
    c.movePosition(QTextCursor::End);
    const QRect last = box.cursorRect(c);
    EXPECT_TRUE(box.viewport()->rect().contains(last));
    EXPECT_GT(last.bottom(), box.viewport()->height() * 3 / 4);
    EXPECT_TRUE(inked(atEnd, QRect(0, last.top(), last.left(), last.height())));
    EXPECT_TRUE(inked(image, box.viewport()->rect()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return layout->isComplete(); }, 60000));
    EXPECT_EQ(shown(), atEnd);
}

}  // namespace
