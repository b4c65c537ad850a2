#include "editing/find.h"

#include "editing/form3.h"
#include "ui/dialogs.h"
#include "workspace/form1.h"
#include "workspace/mdiform1.h"
#include "workspace/module1.h"

namespace FindState {

qsizetype FindFrom(const QString& text, const QString& what, qsizetype start, bool matchCase) {
    if (what.isEmpty() || start < 1 || start > text.size()) return 0;
    // QString folds case character by character (simple Unicode case folding).
    const qsizetype hit = text.indexOf(what, start - 1, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return hit < 0 ? 0 : hit + 1;
}

}  // namespace FindState

void MDIForm1::mnuFind_Click() { Form3::ShowDialog(); }

void MDIForm1::mnuFindNext_Click() {
    const int s = Module1::ActiveDocumentIndex();
    if (s == Module1::kNoDocument) return;
    Form1* form = Module1::documents[size_t(s)];
    if (!form) return;
    ui::RichTextBox* text1 = form->text1;

    using namespace FindState;
    findPos = FindFrom(text1->Text(), findText, findPos + 1, matchCase);
    if (findPos > 0) {
        text1->select(int(findPos - 1), int(findText.size()));
        return;
    }
    // findPos is 0 again, so the next search starts at the top.
    ui::MsgBox(QStringLiteral("Cannot Find \"") + findText + u'"');
}
