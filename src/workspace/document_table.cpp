// Module1, the document table.
#include "workspace/document_table.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

#include "common/ansi.h"
#include "common/numbers.h"
#include "common/textfile.h"
#include "ui/dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"

namespace Module1 {

// The slot is marked as taken before any window exists, so a second call cannot hand out the same
// one. It stays taken until Form_Unload or ResetTable frees it.
qint16 FindFreeSlot() {
    for (int s = 1; s <= kSlots; ++s) {
        if (!inUse[size_t(s)]) {
            inUse[size_t(s)] = true;
            return qint16(s);
        }
    }
    return -1;
}

int SlotOfTag(const QString& tag) {
    try {
        // Rounded to the nearest whole number, halves to the even neighbour.
        return int(std::nearbyint(TextToNumber(tag)));
    } catch (const common::NumberOverflow&) {
        // A number too large to convert counts as no document instead of reaching the callers as
        // an exception.
        return kNoDocument;
    }
}

int OpenNewDocument(const QString& fullMessage) {
    // Shared state: after a failed attempt newSlot holds -1, whereas the caller receives
    // kNoDocument.
    newSlot = FindFreeSlot();
    if (newSlot == -1) {
        ui::MsgBox(fullMessage);
        return kNoDocument;
    }
    const auto s = size_t(newSlot);
    MDIForm1* main = MDIForm1::instance();
    auto* form = new Form1();
    documents[s] = form;
    form->setCaption(QStringLiteral("Document ") + QString::number(newSlot));
    main->mdiArea()->addSubWindow(form);
    form->showMaximized();
    main->mdiArea()->setActiveSubWindow(form);
    form->Tag = QString::number(newSlot);
    // Closing a document frees its slot but leaves these entries behind, so the previous
    // document's state is wiped here.
    modified[s] = false;
    undoText[s].clear();
    fileTitle[s].clear();
    filePath[s].clear();
    return newSlot;
}

int ActiveDocumentIndex() {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return kNoDocument;
    auto activeSlot = [main]() -> int {
        // Unlike activeSubWindow(), currentSubWindow() keeps its answer while the main window is
        // inactive, for instance behind a dialog.
        auto* form = qobject_cast<Form1*>(main->mdiArea()->currentSubWindow());
        if (!form) return kNoDocument;
        const int s = SlotOfTag(form->Tag);
        // The tag is text, so its number is checked before anyone uses it as an array index.
        return (s >= 1 && s <= kSlots) ? s : kNoDocument;
    };
    const int s = activeSlot();
    if (s != kNoDocument) return s;
    if (OpenNewDocument(QStringLiteral("You are only allowed 30 Documents opened at one time.")) == kNoDocument)
        return kNoDocument;
    // Asked again rather than taken from the return value, so the result is the slot of the window
    // that is really current.
    return activeSlot();
}

ui::RichTextBox* ActiveText(int* slot) {
    const int s = ActiveDocumentIndex();
    if (slot) *slot = s;
    if (s == kNoDocument) return nullptr;
    Form1* form = documents[size_t(s)];
    // The table holds QPointers, which turn null once their window is destroyed.
    return form ? form->text1 : nullptr;
}

void ResetTable() {
    // Starts at 0 so that the unused entry is reset too; the arrays have kSlots + 1 elements.
    for (int s = 0; s <= kSlots; ++s) {
        const auto i = size_t(s);
        documents[i] = nullptr;
        inUse[i] = false;
        modified[i] = false;
        fileTitle[i].clear();
        filePath[i].clear();
        undoText[i].clear();
    }
    suppressChange = false;
    newSlot = 0;
}

}  // namespace Module1

bool WriteDocumentText(const QString& path, Form1* form) {
    if (!form) return false;
    return textfile::writeWholeFile(path, ansi::encode(form->text1->Text()));
}

QString DocumentFilter() {
    return QStringLiteral(
        "RTF Files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|Ini Files (*.ini)|*.ini|Registry Files (*.log)|*.log|"
        "Depuration Files (*.dpr)|*.dpr|All files (*.*)|*.*");
}
