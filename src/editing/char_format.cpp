#include <QAction>

#include "workspace/main_window.h"

#include "common/numbers.h"
#include "workspace/document_window.h"
#include "workspace/document_table.h"

using namespace Module1;

namespace {

// Character offsets of the Script submenu, in twips.
constexpr int kSuperscript = 55;
constexpr int kSubscript = -55;

// The toggles' only state is their menu item's check mark, one for the whole window:
// flip it, then read the new state back from the item.
bool flipCheck(QAction* check) {
    check->setChecked(!check->isChecked());
    return check->isChecked();
}

}  // namespace

void MDIForm1::CheckBold_Click() {
    const bool on = flipCheck(item(QStringLiteral("CheckBold")));
    if (ui::RichTextBox* t = ActiveText()) t->setSelBold(on);
}

void MDIForm1::CheckItalic_Click() {
    const bool on = flipCheck(item(QStringLiteral("CheckItalic")));
    if (ui::RichTextBox* t = ActiveText()) t->setSelItalic(on);
}

// The item's name says strike, its caption and its effect are Underline.
void MDIForm1::CheckStrikeLine_Click() {
    const bool on = flipCheck(item(QStringLiteral("CheckStrikeLine")));
    if (ui::RichTextBox* t = ActiveText()) t->setSelUnderline(on);
}

void MDIForm1::mnusuper_Click() {
    if (ui::RichTextBox* t = ActiveText()) t->setSelCharOffset(kSuperscript);
}

void MDIForm1::mnusub_Click() {
    if (ui::RichTextBox* t = ActiveText()) t->setSelCharOffset(kSubscript);
}

void MDIForm1::mnunoscript_Click() {
    if (ui::RichTextBox* t = ActiveText()) t->setSelCharOffset(0);
}

void MDIForm1::List1_Click() {
    const int index = list1->currentIndex();
    const QString face = list1->itemText(index);
    ui::RichTextBox* t = ActiveText();
    // No entry chosen means no face to give.
    if (t && index >= 0) t->setSelFontName(face);
}

void MDIForm1::List2_Click() {
    const QString size = list2->itemText(list2->currentIndex());
    if (ui::RichTextBox* t = ActiveText()) t->setSelFontSize(TextToNumber(size));
}
