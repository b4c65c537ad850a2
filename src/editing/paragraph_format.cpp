/*
 * Reads and changes paragraph indents and bullets for the menu and toolbar commands. The commands
 * fetch the active text box and do nothing without one; the indent commands read the left indent,
 * move it by a twip and write it back to the selection. The Page Setup dialog fills its boxes
 * through the same readers.
 */
#include "editing/paragraph_format.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>
#include <cmath>

#include "editing/page_setup_dialog.h"
#include "ui/richtextbox.h"
#include "ui/text_format.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

namespace ParagraphFormat {
namespace {

QTextBlockFormat firstSelectedBlock(const ui::RichTextBox& text) {
    return text.document()->findBlock(text.textCursor().selectionStart()).blockFormat();
}

int toWholeTwips(double twips) {
    // The control keeps whole twips; a half rounds up, so Increase Indent moves at all.
    const double whole = std::floor(twips + 0.5);
    // Limits are tested before the cast, as converting a double beyond int is undefined.
    if (whole >= double(INT_MAX)) return INT_MAX;
    if (whole <= double(INT_MIN)) return INT_MIN;
    return int(whole);
}

}  // namespace

int LeftIndentOf(const ui::RichTextBox& text) {
    // An empty optional means the selected paragraphs differ, so the first one's block format
    // decides.
    return text.SelIndent().value_or(ui::fmt::leftIndent(firstSelectedBlock(text)));
}

int RightIndentOf(const ui::RichTextBox& text) {
    return text.SelRightIndent().value_or(ui::fmt::rightIndent(firstSelectedBlock(text)));
}

// From 720, 720.5 rounds up to 721; the reduction below gives 719.
int IncreasedIndent(int twips) { return toWholeTwips(double(twips) + 0.5); }
int ReducedIndent(int twips) { return toWholeTwips(double(twips) - 1.0); }

}  // namespace ParagraphFormat

void MDIForm1::mnumore_Click() {
    ui::RichTextBox* text1 = ActiveText();
    if (!text1) return;
    text1->setSelIndent(ParagraphFormat::IncreasedIndent(ParagraphFormat::LeftIndentOf(*text1)));
}

void MDIForm1::mnuless_Click() {
    ui::RichTextBox* text1 = ActiveText();
    if (!text1) return;
    text1->setSelIndent(ParagraphFormat::ReducedIndent(ParagraphFormat::LeftIndentOf(*text1)));
}

void MDIForm1::mnuconfig_Click() { form5::ShowDialog(); }

void MDIForm1::Picture1_Click() { mnuconfig_Click(); }

void Module1::ToggleBullet(Form1*) {
    // Always the active document, whichever window the toolbar passed.
    ui::RichTextBox* text1 = ActiveText();
    if (!text1) return;
    const std::optional<bool> bullet = text1->SelBullet();
    // A mixed selection has no value and counts as unbulleted, so the first toggle gives every
    // selected paragraph a bullet.
    if (!bullet || !*bullet) {
        text1->setSelBullet(true);
    } else {
        text1->setSelBullet(false);
        // The hanging indent that the bullet stood in goes with it.
        text1->setSelHangingIndent(0);
    }
}
