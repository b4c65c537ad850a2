// The rich-text control: Text with CR LF, positions counted in that Text, the
// selection attributes, Find and the change notification.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "support/keys.h"
#include "ui/dialogs.h"
#include "ui/richtextbox.h"

namespace {

using ui::RichTextBox;

// Exercises the control through its own calls: its tests build a fresh box, set the text, select
// by positions in Text() and read the selection back. Those positions count a paragraph end as two
// characters where the document holds one, so the expected numbers can be checked by counting in
// the literals. The wrapping test also needs a shown, focused window, and it processes events
// before it looks at line layout. wrapsAtBlanks reads that layout and shown reads the painted
// pixels.
TEST(RichTextBox, TextEndsLinesWithCrLfAndKeepsEveryCharacter) {
    RichTextBox box;
    box.setText("one\r\ntwo\rthree\nfour");
    EXPECT_EQ(box.Text(), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(box.document()->blockCount(), 4);

    // QTextDocument::toPlainText turns a no-break space into an ordinary blank, so this text would
    // not survive a Text() that merely passed on that call's result.
    const QString kept = QString::fromUtf8("a\u00a0b\tc\vd\u20ac");
    box.setText(kept);
    EXPECT_EQ(box.Text(), kept);  // no-break space, tab and soft break survive
    EXPECT_EQ(box.document()->blockCount(), 1);
}

TEST(RichTextBox, PositionsCountTheCrLfAsTwo) {
    RichTextBox box;
    box.setText("ab\r\ncd\r\n\r\nef");
    const QString text = box.Text();
    // Runs up to and including text.size(), 12 here, because the caret may stand after the last
    // character. The skipped starts are 3, 7 and 9.
    for (int start = 0; start <= text.size(); ++start) {
        if (start > 0 && text[start - 1] == '\r') continue;  // inside a CR LF
        box.select(start, 0);
        EXPECT_EQ(box.SelStart(), start);
    }
    box.select(1, 5);  // "b\r\ncd"
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 5);
    EXPECT_EQ(box.SelText(), "b\r\ncd");
    // Setting the start drops the old selection, so the length has to be set after it. Position 10
    // is the e: two for ab, two for cd and six for three line ends.
    box.setSelStart(10);
    EXPECT_EQ(box.SelLength(), 0);
    box.setSelLength(2);
    EXPECT_EQ(box.SelText(), "ef");
    box.select(100, 5);  // clamped to the end
    EXPECT_EQ(box.SelStart(), int(text.size()));
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(RichTextBox, SelTextReplacesTheSelectionAndLeavesTheCaretAfterIt) {
    RichTextBox box;
    box.setText("hello world");
    box.select(6, 5);
    box.setSelText("there\r\nfriend");
    EXPECT_EQ(box.Text(), "hello there\r\nfriend");
    // The caret is at 19: 6 for the text before the selection and 13 for the inserted text, its CR
    // LF counted as two.
    EXPECT_EQ(box.SelStart(), int(box.Text().size()));
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(RichTextBox, MixedSelectionsReadAsNoValue) {
    RichTextBox box;
    box.setText("plain bold\r\nsecond");
    box.select(6, 4);
    box.setSelBold(true);
    box.setSelFontSize(20);
    // Six plain characters and four bold ones. Italic is the same throughout, so it must read as
    // false; an empty optional would not compare equal to false.
    box.select(0, 10);
    EXPECT_FALSE(box.SelBold().has_value());
    EXPECT_FALSE(box.SelFontSize().has_value());
    EXPECT_EQ(box.SelItalic(), false);
    box.select(6, 4);
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelFontSize(), 20.0);

    // With nothing selected, a paragraph attribute goes to the caret's paragraph. The second
    // paragraph starts at 12, so 0 to 15 then covers one indent of 720 and one of 0.
    box.select(0, 0);
    box.setSelIndent(720);
    box.select(0, 15);
    EXPECT_FALSE(box.SelIndent().has_value());
    box.select(0, 3);
    EXPECT_EQ(box.SelIndent(), 720);
    box.select(13, 2);
    EXPECT_EQ(box.SelIndent(), 0);

    box.select(0, 15);
    box.setSelAlignment(2);
    EXPECT_EQ(box.SelAlignment(), 2);
    box.setSelBullet(true);
    EXPECT_EQ(box.SelBullet(), true);
    // Takes the bullet from the first paragraph only, which leaves the two paragraphs different.
    box.select(0, 0);
    box.setSelBullet(false);
    box.select(0, 15);
    EXPECT_FALSE(box.SelBullet().has_value());
}

TEST(RichTextBox, FindSelectsTheHitInTheRange) {
    RichTextBox box;
    box.setText("Apple\r\napple APPLE");
    struct Case {
        const char* what;
        int start, end, options, hit;
    };
    // The hits can start at 0, 7 and 13. An end of -1 means the end of the text, option 4 makes
    // case count, and a hit must lie wholly before end: the one at 7 needs an end of 12, so 11
    // gives -1. An empty search text finds nothing.
    const Case cases[] = {
        {"apple", 0, -1, 0, 0},  {"apple", 0, -1, 4, 7},  {"APPLE", 1, -1, 0, 7},  {"APPLE", 0, -1, 4, 13},
        {"apple", 8, -1, 0, 13}, {"apple", 0, 11, 0, 0},  {"apple", 1, 12, 0, 7},  {"apple", 1, 11, 4, -1},
        {"apple", 8, 17, 0, -1}, {"pear", 0, -1, 0, -1},  {"", 0, -1, 0, -1},      {"e\r\na", 0, -1, 0, 4},
    };
    for (const Case& c : cases) {
        const int hit = box.Find(c.what, c.start, c.end, c.options);
        EXPECT_EQ(hit, c.hit) << c.what << " from " << c.start << " to " << c.end << " options " << c.options;
        if (hit >= 0) {
            EXPECT_EQ(box.SelStart(), hit);
            EXPECT_EQ(box.SelLength(), int(QString(c.what).size()));
        }
    }
}

TEST(RichTextBox, EveryChangeNotifiesOnceAlsoAnAssignmentThatChangesNothing) {
    RichTextBox box;
    QSignalSpy spy(&box, &RichTextBox::Change);
    box.setText("abc");
    EXPECT_EQ(spy.count(), 1);
    box.setText("abc");
    EXPECT_EQ(spy.count(), 2);
    box.setText("");
    EXPECT_EQ(spy.count(), 3);
    // Text without an RTF header is taken as plain text and still counts as a single change.
    box.setTextRTF("not rich text");
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(box.Text(), "not rich text");
    box.select(0, 3);
    EXPECT_EQ(spy.count(), 4);  // selecting is no change
    box.setSelText("NOT");
    EXPECT_EQ(spy.count(), 5);
}

TEST(RichTextBox, ClipboardPastesArriveAsPlainText) {
    // The using-declaration makes the protected handler callable here, so the test needs no system
    // clipboard.
    struct Box : RichTextBox {
        using RichTextBox::insertFromMimeData;
    } box;
    // Both forms carry the same text, so only the bold check below can tell which one was pasted.
    QMimeData data;
    data.setHtml("<b>bold</b>");
    data.setText("bold");
    box.insertFromMimeData(&data);
    EXPECT_EQ(box.Text(), "bold");
    box.select(0, 4);
    EXPECT_EQ(box.SelBold(), false);
}

TEST(QtFilters, ShowEachPatternOnceAndTakeStarDotStarAsEveryFile) {
    // Labels and patterns alternate between the bars. A label that already shows its pattern does
    // not get it twice, and semicolons become blanks.
    EXPECT_EQ(ui::qtFilters("RTF Files (*.rtf)|*.rtf|All files (*.*)|*.*|Pages|*.htm;*.html"),
              (QStringList{"RTF Files (*.rtf)", "All files (*)", "Pages (*.htm *.html)"}));
}

}  // namespace

namespace {

// The block as the layout shows it: every line but the last ends after a blank.
bool wrapsAtBlanks(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (block.text().at(line.textStart() + line.textLength() - 1) != u' ') return false;
    }
    // A block of a single line, or one not laid out yet, passes the loop unchecked, so it must
    // count as not wrapped.
    return layout->lineCount() > 1;
}

// Any dark pixel of the control's viewport inside the block: the block is shown.
bool shown(RichTextBox& box, const QTextBlock& block) {
    QCoreApplication::processEvents();
    const QImage image = box.viewport()->grab().toImage();
    // The layout gives the rectangle in document coordinates; taking off the scroll value moves it
    // into those of the viewport image.
    const QRect r = box.document()->documentLayout()->blockBoundingRect(block).toAlignedRect().translated(
        0, -box.verticalScrollBar()->value());
    // Clipped to the image, so a block scrolled out of view leaves nothing to scan and counts as
    // not shown.
    for (int y = std::max(0, r.top()); y <= std::min(r.bottom(), image.height() - 1); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(r.right(), image.width() - 1); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

TEST(RichTextBox, OnlyAParagraphWithALongUnbrokenRunWrapsAnywhereUntilTheRunIsGone) {
    QString prose;
    for (int i = 0; i < 60; ++i) prose += "word" + QString(i % 7, u'e') + u' ';  // lengths that break anywhere
    const QString run(2100, u'x');
    // The run comes by a paste (SelText), by keys, or with the file opened (plain or
    // RTF); it goes by the Delete command (an empty SelText) or by keys.
    enum Way { Pasted, Typed, Opened, OpenedRtf };
    // Four ways in times two ways out make eight rounds, each with its own box so that no wrap
    // state carries over.
    for (const Way way : {Pasted, Typed, Opened, OpenedRtf}) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << "way " << way << (byKey ? " by keys" : " by Delete"));
            RichTextBox box;
            box.resize(300, 400);
            box.show();
            box.activateWindow();
            box.setFocus();
            if (way == Opened || way == OpenedRtf) {
                const QString file = way == Opened ? prose + "\r\n" + run
                                                   : "{\\rtf1\\ansi " + prose + "\\par " + run + "}";
                ASSERT_TRUE(box.loadTextRTF(file, [] {}));
            } else {
                box.setText(prose + "\r\n");
                // Lets the layout finish, then makes sure the prose wraps at blanks before the run
                // arrives; otherwise the later checks would prove nothing.
                QCoreApplication::processEvents();
                ASSERT_TRUE(wrapsAtBlanks(box.document()->firstBlock()));
                box.setSelStart(int(box.Text().size()));
                if (way == Pasted) {
                    box.setSelText(run);
                } else {
                    // Typed keys reach the box only while it has the focus.
                    ASSERT_EQ(QApplication::focusWidget(), &box);
                    keys::type(run);
                }
            }
            QCoreApplication::processEvents();
            ASSERT_EQ(box.Text(), prose + "\r\n" + run);
            EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
            const QTextBlock first = box.document()->firstBlock(), second = first.next();
            EXPECT_TRUE(wrapsAtBlanks(first));  // beside the run the prose keeps its words whole
            // The control's own mode stays as it was; only the layout of the block with the run is
            // switched.
            EXPECT_EQ(second.layout()->textOption().wrapMode(), QTextOption::WrapAnywhere);
            EXPECT_GT(second.layout()->lineCount(), 10);
            box.verticalScrollBar()->setValue(0);  // the top of both paragraphs
            EXPECT_TRUE(shown(box, first));
            EXPECT_TRUE(shown(box, second));

            // The run starts two past the prose, after the CR LF.
            box.select(int(prose.size()) + 2, int(run.size()));
            if (byKey) {
                ASSERT_EQ(QApplication::focusWidget(), &box);
                keys::press(Qt::Key_Backspace);
                keys::type(prose);
            } else {
                // The run goes in a step of its own, leaving an empty paragraph, before the prose
                // is put in its place.
                box.setSelText(QString());
                box.setSelText(prose);
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(box.Text(), prose + "\r\n" + prose);
            EXPECT_TRUE(wrapsAtBlanks(box.document()->firstBlock()));
            EXPECT_TRUE(wrapsAtBlanks(box.document()->lastBlock()));  // where the run was
            EXPECT_TRUE(shown(box, box.document()->lastBlock()));
        }
    }
}

}  // namespace
