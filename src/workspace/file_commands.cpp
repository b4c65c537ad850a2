#include <QPointer>
#include <cmath>

#include "common/ansi.h"
#include "common/numbers.h"
#include "common/textfile.h"
#include "ui/dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

// Open, Save, Save As and automatic saving.
namespace {

void tellTooLarge() { ui::MsgBox(QStringLiteral("The file is too large to open."), ui::Buttons::OK, ui::Icon::Exclamation); }

// Set while a save started by a tick waits in its Save As dialog.
bool g_autoSaving = false;

Form1* activeDocument(int& slot) {
    slot = ActiveDocumentIndex();
    if (slot == kNoDocument) return nullptr;
    return documents[size_t(slot)];
}

}  // namespace

void MDIForm1::mnuOpen_Click() {
    int s = 0;
    QPointer<Form1> form = activeDocument(s);
    if (!form) return;
    const auto i = size_t(s);
    TakeUndoSnapshot();
    CommonDialog1.Filter = DocumentFilter();
    CommonDialog1.Flags = 4;
    if (!CommonDialog1.ShowOpen()) return;
    const QString path = CommonDialog1.FileName;
    const QString title = CommonDialog1.FileTitle;
    QString content;
    // The dialog's modal loop may have let the window go.
    if (!form) return;
    const textfile::ReadResult read = textfile::readDocumentFileWithin(path, content);
    if (read == textfile::ReadResult::TooLarge) tellTooLarge();
    if (read != textfile::ReadResult::Read) return;
    const bool loaded = form->text1->loadTextRTF(content, [&] {
        form->setCaption(title);
        suppressChange = true;
        form->text1->setTextRTF(QString());
        suppressChange = true;
    });
    if (!loaded) {
        tellTooLarge();
        return;
    }
    // The control raises one change per assignment; should it stay silent, the
    // user's next edit must still mark the document.
    suppressChange = false;
    form->text1->document()->clearUndoRedoStacks();
    fileTitle[i] = title;
    filePath[i] = path;
    modified[i] = false;
}

void MDIForm1::mnuSave_Click() {
    int s = 0;
    Form1* form = activeDocument(s);
    if (!form) return;
    const auto i = size_t(s);
    if (filePath[i].isEmpty()) {
        mnuSaveAs_Click();
        return;
    }
    if (!WriteDocumentText(filePath[i], form)) return;
    if (modified[i]) {
        modified[i] = false;
        const QString caption = form->Caption();
        if (caption.startsWith(u'*')) form->setCaption(caption.mid(1));
    }
}

void MDIForm1::mnuSaveAs_Click() {
    int s = 0;
    QPointer<Form1> form = activeDocument(s);
    if (!form) return;
    const auto i = size_t(s);
    CommonDialog1.Filter = DocumentFilter();
    if (!CommonDialog1.ShowSave()) return;
    const QString path = CommonDialog1.FileName;
    const QString title = CommonDialog1.FileTitle;
    if (!form || !textfile::writeWholeFile(path, ansi::encode(form->text1->TextRTF()))) return;
    modified[i] = false;
    form->setCaption(title);
    fileTitle[i] = title;
    filePath[i] = path;
}

void MDIForm1::tmrAutoSave_Timer() {
    double count = 0;
    try {
        count = TextToNumber(txtrepitition->text());
    } catch (const common::NumberOverflow&) {
        count = 0;
    }
    // Only this handler and the Options dialog write the count; anything odd starts afresh.
    count = (count >= 0 && count < 1e15) ? std::nearbyint(count) + 1 : 1;
    txtrepitition->setText(QString::number(qint64(count)));

    double seconds = 0;
    try {
        seconds = TextToNumber(Txtuserinput->text()) * 60.0;
    } catch (const common::NumberOverflow&) {
        return;
    }
    // Reaching or passing it: an interval of no whole seconds, or one set after the
    // count went past it, still comes round.
    if (!(seconds > 0) || count < seconds) return;
    txtrepitition->setText(QStringLiteral("0"));

    // An earlier tick still waits in its Save As dialog.
    if (g_autoSaving) return;
    int s = 0;
    Form1* form = activeDocument(s);
    if (!form || form->text1->Text().isEmpty()) return;
    g_autoSaving = true;
    mnuSave_Click();
    g_autoSaving = false;
}
