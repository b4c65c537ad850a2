// The Check Spelling dialog as the user meets it: its controls, keys and close box.
#include <QFile>

#include "spelling_driver.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"
#include "ui/platform.h"

using namespace Ortografia;

namespace {

// Each test starts from a dictionary file holding "x the ", so "x" and "the" are known words, and
// the blanks in the list also let empty words pass without a dialog. SpellIgnoreAll is shared by
// the whole program, so it is emptied on both sides of a test; a word left there by Omitt all
// would otherwise be passed over in the next one.
class SpellDialogTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        SpellIgnoreAll.clear();
        QFile f(dir.path() + "/dicc.dic");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x the ");
    }
    void TearDown() override {
        SpellIgnoreAll.clear();
        WorkspaceTest::TearDown();
    }
    // The menu handler comes back once the check is over, with the dialogs already answered. The
    // driver and its steps must therefore be set up before this call, and results are read after
    // it.
    void checkText(const QString& t) {
        text(1)->setText(t);
        main->mnuspell_Click();
    }
};

// Each of the four numbers is converted on its own. Callers that need just a position or a size
// pass zeros for the rest.
QRect twips(int left, int top, int width, int height) {
    return QRect(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                 ui::twipsToPixelsY(height));
}

TEST_F(SpellDialogTest, ControlsTextsAndPlaces) {
    SpellDriver driver(main.get());
    // The expectations sit inside a step, which does not run if no dialog opens. This flag, tested
    // after the check, keeps the test from passing without having looked at anything.
    bool inspected = false;
    driver.step([&](FOrt* f) {
        inspected = true;
        EXPECT_EQ(f->windowTitle(), "Check Spelling");
        EXPECT_TRUE(f->isModal());
        EXPECT_FALSE(f->windowIcon().isNull());
        const Qt::WindowFlags flags = f->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        // "No found word" is wider here than the design's place for it: the word box, the box
        // under it and the buttons from Add on move right together, and the window widens.
        const int shift = f->Label1->x() - twips(1440, 0, 0, 0).x();
        EXPECT_GE(shift, 0);
        // QRect::right() is the last pixel inside the label, so a left edge beyond right() + 2
        // means at least two free pixels between the caption and the word.
        EXPECT_GT(f->Label1->x(), f->Label2->geometry().right() + 2);
        EXPECT_EQ(f->size(), twips(0, 0, 6585, 1605).size() + QSize(shift, 0));
        EXPECT_EQ(f->minimumSize(), f->maximumSize());

        EXPECT_EQ(f->Label1->text(), "wrod");
        EXPECT_EQ(f->Label1->geometry(), twips(1440, 120, 5085, 375).translated(shift, 0));
        EXPECT_EQ(f->Label1->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_NE(f->Label1->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(f->Label2->text(), "No found word");
        EXPECT_EQ(f->Label2->pos(), twips(120, 180, 0, 0).topLeft());
        EXPECT_EQ(f->Label2->size(), f->Label2->sizeHint());
        EXPECT_EQ(f->Label3->text(), "Change with:");
        EXPECT_EQ(f->Label3->pos(), twips(120, 600, 0, 0).topLeft());
        EXPECT_EQ(f->Label3->size(), f->Label3->sizeHint());
        EXPECT_EQ(f->Text1->geometry(), twips(1425, 555, 5070, 375).translated(shift, 0));
        EXPECT_EQ(f->Text1->palette().color(QPalette::Base), QColor(Qt::white));

        struct Button {
            QPushButton* b;
            const char* name;
            const char* caption;
            QRect where;
        };
        const Button buttons[] = {
            {f->BCambiar, "BCambiar", "&Change", twips(120, 1080, 1140, 420)},
            {f->BAgregar, "BAgregar", "&Add", twips(1440, 1080, 1095, 420)},
            {f->BOmitirT, "BOmitirT", "&Omitt all", twips(2760, 1080, 1125, 420)},
            {f->BOmitir, "BOmitir", "O&mitt", twips(4080, 1080, 1140, 420)},
            {f->BCancelar, "BCancelar", "Ca&ncel", twips(5400, 1080, 1125, 420)},
        };
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.name);
            EXPECT_EQ(b.b->objectName(), b.name);
            EXPECT_EQ(b.b->text(), b.caption);
            // Change stands to the left of the moved group and keeps its design place; the other
            // four buttons must move by the same shift as the word box.
            EXPECT_EQ(b.b->geometry(), b.where.translated(b.b == f->BCambiar ? 0 : shift, 0));
            EXPECT_EQ(b.b->isDefault(), b.b == f->BCambiar);
        }
        // The dialog is modal, so the check waits until it is answered. Without this click the
        // driver would cancel at its next tick and count an unscripted dialog.
        QTest::mouseClick(f->BOmitir, Qt::LeftButton);
    });
    checkText("wrod");
    EXPECT_TRUE(inspected);
    EXPECT_EQ(driver.unscripted, 0);
}

TEST_F(SpellDialogTest, TabOrderFromTheBoxOnward) {
    SpellDriver driver(main.get());
    QStringList order;
    driver.step([&](FOrt* f) {
        // The name is noted before Tab is pressed, so the first entry is the control that had the
        // focus at opening. Add comes last although it stands second in the row.
        for (int i = 0; i < 6; ++i) {
            QWidget* w = QApplication::focusWidget();
            order << (w ? w->objectName() : QString("<none>"));
            keys::press(Qt::Key_Tab);
        }
        QTest::mouseClick(f->BOmitir, Qt::LeftButton);
    });
    checkText("wrod");
    EXPECT_EQ(order, (QStringList{"Text1", "BCambiar", "BOmitirT", "BOmitir", "BCancelar", "BAgregar"}));
}

TEST_F(SpellDialogTest, EveryOpeningStartsWithAnEmptyFocusedBox) {
    SpellDriver driver(main.get());
    // The first dialog is left with text in its box, so an empty box in the second shows that
    // nothing is carried over.
    driver.click("BOmitir", "typed").click("BOmitir");
    checkText("wrod wrod");
    ASSERT_EQ(driver.offers.size(), 2u);
    for (const SpellOffer& o : driver.offers) {
        EXPECT_TRUE(o.box.isEmpty());
        EXPECT_TRUE(o.boxFocused);
    }
    EXPECT_EQ(text(1)->Text(), "wrod wrod");
}

TEST_F(SpellDialogTest, EnterRunsChangeEscDoesNothing) {
    SpellDriver driver(main.get());
    bool openAfterEsc = false;
    driver
        .step([&](FOrt* f) {
            ASSERT_EQ(QApplication::focusWidget(), f->Text1);
            keys::press(Qt::Key_Escape);
            keys::press(Qt::Key_Escape);
        })
        .step([&](FOrt* f) {
            openAfterEsc = f->isVisible();
            ASSERT_EQ(QApplication::focusWidget(), f->Text1);
            keys::type("the");
            keys::press(Qt::Key_Return);
        });
    checkText("teh x");
    EXPECT_TRUE(openAfterEsc);
    // Two steps but one offer: Esc left the dialog open, so the second step played on the same
    // dialog, which the driver records once.
    EXPECT_EQ(driver.offers.size(), 1u);
    EXPECT_EQ(text(1)->Text(), "the x");
    EXPECT_EQ(SpellCancel, 0);
}

TEST_F(SpellDialogTest, CloseBoxActsAsOmitt) {
    SpellDriver driver(main.get());
    driver.step([](FOrt* f) {
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        keys::type("the");
        f->close();
    });
    driver.click("BOmitir");
    checkText("teh teh");
    // The second "teh" is offered too, so closing passed over one occurrence and did not cancel
    // the check. The word typed in the box is dropped.
    EXPECT_EQ(driver.words(), (QStringList{"teh", "teh"}));
    EXPECT_EQ(text(1)->Text(), "teh teh");
    EXPECT_TRUE(SpellIgnoreAll.isEmpty());
    EXPECT_EQ(SpellDictionary, "x the ");
}

TEST_F(SpellDialogTest, AccessKeysPressTheButtons) {
    // An access key presses its button with a short animation: wait for the click.
    auto press = [](Qt::Key key) {
        // The step runs later, from the driver's timer, so the key is captured by value.
        return [key](FOrt* f) {
            ASSERT_EQ(QApplication::focusWidget(), f->Text1);
            keys::press(key, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([f] { return !f->isVisible(); }, 2000)) << key;
        };
    };
    SpellDriver driver(main.get());
    // Alt+M omits the first "aa", Alt+O puts "aa" in the ignore list at the second, and Alt+N
    // cancels at "bb", so "cc" is not reached.
    driver.step(press(Qt::Key_M)).step(press(Qt::Key_O)).step(press(Qt::Key_N));
    checkText("aa aa bb cc");
    EXPECT_EQ(driver.words(), (QStringList{"aa", "aa", "bb"}));
    EXPECT_EQ(SpellIgnoreAll, "aa ");
    EXPECT_EQ(driver.unscripted, 0);
}

TEST_F(SpellDialogTest, TheDialogIsDiscardedWhenItCloses) {
    SpellDriver driver(main.get());
    driver.click("BOmitir");
    checkText("wrod");
    processEvents();
    EXPECT_TRUE(main->findChildren<FOrt*>().isEmpty());
    // A dialog without a parent would not show up among the main window's children, so the
    // top-level widgets are searched as well.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<FOrt*>(w), nullptr);
}

}  // namespace
