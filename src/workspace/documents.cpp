// The main window's load, New, and the commands over the set of open documents.
#include <QMdiArea>
#include <cmath>

#include "common/numbers.h"
#include "ui/platform.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

// Opens the first document before the font lists are filled, because the end of the load reads the
// face and size at that document's selection to set both lists. With no active document the lists
// stay unselected.
void MDIForm1::MDIForm_Load() {
    newSlot = 0;
    mnunew_Click();
    StatusBar1->setPanelWidth(1, 3500);
    StatusBar1->setPanelText(1, QStringLiteral("Loading Fonts ... Please Wait"));
    // Timer1_Timer writes panel 2 and Timer2_Timer panel 3, so the panels have to be there before
    // Show starts the timers.
    StatusBar1->addPanel(900);
    StatusBar1->addPanel(900);
    StatusBar1->addPanel(7000);
    const int d = ActiveDocumentIndex();
    for (const QString& family : ui::screenFonts()) list1->addItem(family);
    for (int n = 5; n <= 72; ++n) list2->addItem(NumberToText(n));
    list1->setCurrentIndex(-1);
    list2->setCurrentIndex(-1);
    if (d != kNoDocument && documents[size_t(d)]) {
        ui::RichTextBox* text1 = documents[size_t(d)]->text1;
        const QString face = text1->SelFontName().value_or(QString());
        for (int i = 0; i < list1->count(); ++i) {
            if (list1->itemText(i) == face) {
                list1->setCurrentIndex(i);
                List1_Click();
                break;
            }
        }
        // The entries are whole sizes from 5 to 72, so 10.5 is looked up as 10. When SelFontSize
        // has no value, 0 is used; it matches no entry, and List2_Click is not run.
        const double whole = std::trunc(text1->SelFontSize().value_or(0));
        for (int i = 0; i < list2->count(); ++i) {
            if (TextToNumber(list2->itemText(i)) == whole) {
                // The load always selects " 10", whichever entry matched.
                list2->setCurrentIndex(5);
                List2_Click();
                break;
            }
        }
    }
    StatusBar1->setPanelText(1, QStringLiteral("Welcome to Quillmere."));
}

void MDIForm1::mnunew_Click() {
    OpenNewDocument(QStringLiteral("You are only allowed 30 documents opened at one time."));
}

void MDIForm1::mnuClose_Click() {
    const int s = ActiveDocumentIndex();
    if (s == kNoDocument) return;
    if (Form1* f = documents[size_t(s)]) f->close();
}

void MDIForm1::mnuCloseAll_Click() {
    // The result of close() is not looked at: a window that refuses stays open and the loop goes
    // on to the next slot.
    for (int s = 1; s <= kSlots; ++s)
        if (inUse[size_t(s)] && documents[size_t(s)]) documents[size_t(s)]->close();
}

void MDIForm1::mnuMinimizeAll_Click() {
    // Qt maximises the window it activates after a minimised one; here none may come back.
    const bool keep = mdiArea()->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    mdiArea()->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    for (int s = 1; s <= kSlots; ++s)
        if (inUse[size_t(s)] && documents[size_t(s)]) documents[size_t(s)]->showMinimized();
    mdiArea()->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
}

namespace {

void focusSlot(QMdiArea* area, int s) {
    Form1* f = documents[size_t(s)];
    if (!f) return;
    area->setActiveSubWindow(f);
    f->text1->setFocus();
}

}  // namespace

void MDIForm1::mnuNextDoc_Click() {
    const int a = ActiveDocumentIndex();
    if (a == kNoDocument) return;
    // Slots above the active one are tried first, then those from 1 up to it. With 2, 5 and 9 in
    // use, 5 leads to 9 and 9 to 2; a lone document matches in neither loop, so nothing changes.
    for (int s = a + 1; s <= kSlots; ++s)
        if (inUse[size_t(s)]) return focusSlot(mdiArea(), s);
    for (int s = 1; s < a; ++s)
        if (inUse[size_t(s)]) return focusSlot(mdiArea(), s);
}

void MDIForm1::mnuPreviousDoc_Click() {
    const int a = ActiveDocumentIndex();
    if (a == kNoDocument) return;
    // The same walk downwards: with 2, 5 and 9 in use, 2 finds nothing below it and wraps to 9.
    for (int s = a - 1; s >= 1; --s)
        if (inUse[size_t(s)]) return focusSlot(mdiArea(), s);
    for (int s = kSlots; s > a; --s)
        if (inUse[size_t(s)]) return focusSlot(mdiArea(), s);
}
