// The control's own document layout: blocks and lines where Qt's layout puts them,
// each block wrapped its own way, and editing through it.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

#include "ui/flow_layout.h"
#include "ui/richtextbox.h"

namespace {

using ui::RichTextBox;

const QString kProse =
    "The quick brown fox jumps over the lazy dog while the cat sleeps in the warm sun by the door of the old house.";

// Sets the block format of paragraph n through a cursor.
void formatBlock(RichTextBox& box, int n, const std::function<void(QTextBlockFormat&)>& change) {
    QTextCursor c(box.document()->findBlockByNumber(n));
    QTextBlockFormat bf = c.blockFormat();
    change(bf);
    c.setBlockFormat(bf);
}

struct Sample {
    const char* name;
    std::function<void(RichTextBox&)> fill;
};

const Sample kSamples[] = {
    {"alignments",
     [](RichTextBox& b) {
         b.setText(kProse + "\r\n" + kProse + "\r\n" + kProse + "\r\n" + kProse);
         for (int n = 0; n < 3; ++n) {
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
         b.select(int(kProse.size()) + 2, 1);
         b.setSelIndent(1080);
         b.setSelHangingIndent(-360);
         b.select(int(2 * kProse.size()) + 4, 1);
         b.setSelHangingIndent(480);
     }},
    {"margins",
     [](RichTextBox& b) {
         b.setText("first\r\n" + kProse + "\r\nthird\r\nlast");
         formatBlock(b, 0, [](QTextBlockFormat& bf) { bf.setTopMargin(9); bf.setBottomMargin(5); });
         formatBlock(b, 1, [](QTextBlockFormat& bf) { bf.setTopMargin(3); bf.setBottomMargin(12); });
         formatBlock(b, 2, [](QTextBlockFormat& bf) { bf.setTopMargin(20); });
         formatBlock(b, 3, [](QTextBlockFormat& bf) { bf.setBottomMargin(30); });
     }},
    {"bullets",
     [](RichTextBox& b) {
         b.setText("plain\r\n" + kProse + "\r\nsecond bullet\r\nafter");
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
         formatBlock(b, 1, [](QTextBlockFormat& bf) {
             bf.setTabPositions({QTextOption::Tab(50, QTextOption::LeftTab), QTextOption::Tab(170, QTextOption::RightTab)});
         });
     }},
    {"soft breaks and empty paragraphs",
     [](RichTextBox& b) { b.setText("\r\none\vtwo\v\vthree " + kProse + "\r\n\r\n\r\nend\r\n"); }},
    {"raised and lowered",
     [](RichTextBox& b) {
         b.setText("E = mc2 and H2O " + kProse);
         b.select(6, 1);
         b.setSelCharOffset(90);
         b.select(13, 1);
         b.setSelCharOffset(-60);
         b.setSelFontSize(16);
     }},
    {"line heights",
     [](RichTextBox& b) {
         b.setText(kProse + "\r\n" + kProse);
         formatBlock(b, 0, [](QTextBlockFormat& bf) { bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight); });
         formatBlock(b, 1, [](QTextBlockFormat& bf) { bf.setLineHeight(6, QTextBlockFormat::LineDistanceHeight); });
     }},
};

struct Pair {
    RichTextBox qt, ours;
    explicit Pair(const Sample& s) {
        for (RichTextBox* b : {&qt, &ours}) {
            b->resize(320, 300);
            b->setLineWrapMode(QTextEdit::WidgetWidth);
        }
        ui::useFlowLayout(ours.document());
        s.fill(qt);
        s.fill(ours);
        ui::useFlowLayout(ours.document());
        qt.show();
        ours.show();
        ours.move(qt.x() + 340, qt.y());
        // The caret blinks: leave both unfocused, and the selection at the start.
        qt.select(0, 0);
        ours.select(0, 0);
        QTest::qWait(20);
    }
};

TEST(FlowLayout, PlacesBlocksAndLinesWhereQtsLayoutDoes) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        Pair p(s);
        ASSERT_TRUE(ui::hasFlowLayout(p.ours.document()));
        ASSERT_FALSE(ui::hasFlowLayout(p.qt.document()));
        QAbstractTextDocumentLayout* ql = p.qt.document()->documentLayout();
        QAbstractTextDocumentLayout* ol = p.ours.document()->documentLayout();
        EXPECT_EQ(ol->documentSize(), ql->documentSize());
        EXPECT_EQ(ol->frameBoundingRect(p.ours.document()->rootFrame()),
                  ql->frameBoundingRect(p.qt.document()->rootFrame()));
        EXPECT_EQ(ol->pageCount(), ql->pageCount());
        QTextBlock q = p.qt.document()->begin(), o = p.ours.document()->begin();
        for (; q.isValid() && o.isValid(); q = q.next(), o = o.next()) {
            SCOPED_TRACE(q.blockNumber());
            EXPECT_EQ(ol->blockBoundingRect(o), ql->blockBoundingRect(q));
            const QTextLayout *qtl = q.layout(), *otl = o.layout();
            EXPECT_EQ(otl->textOption().alignment(), qtl->textOption().alignment());
            EXPECT_EQ(otl->textOption().wrapMode(), qtl->textOption().wrapMode());
            ASSERT_EQ(otl->lineCount(), qtl->lineCount());
            for (int i = 0; i < qtl->lineCount(); ++i) {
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
        int shown = 0;
        for (qreal y = -3; y < size.height() + 6; y += 3) {
            for (qreal x = -3; x < size.width() + 6; x += 5) {
                for (auto accuracy : {Qt::FuzzyHit, Qt::ExactHit}) {
                    
                    if (ol->hitTest({x, y}, accuracy) != ql->hitTest({x, y}, accuracy) && shown++ < 8)
                        ADD_FAILURE() << x << "," << y << " exact " << (accuracy == Qt::ExactHit) << " ours " << ol->hitTest({x, y}, accuracy) << " qt " << ql->hitTest({x, y}, accuracy);
                }
            }
        }

        EXPECT_EQ(p.ours.grab().toImage(), p.qt.grab().toImage());
    }
}

}  // namespace
