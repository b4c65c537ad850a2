#include "editing/find.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <vector>

#include "editing/find_dialog.h"
#include "ui/dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace FindState {
namespace {

// The simple case folding of every UTF-16 unit; surrogates stand for themselves.
const std::array<char16_t, 0x10000>& foldTable() {
    static const std::array<char16_t, 0x10000> table = [] {
        std::array<char16_t, 0x10000> t{};
        for (char32_t c = 0; c < 0x10000; ++c) {
            const char32_t f = QChar::isSurrogate(c) ? c : QChar::toCaseFolded(c);
            t[c] = f < 0x10000 ? char16_t(f) : char16_t(c);
        }
        return t;
    }();
    return table;
}

// Folds the text a slice at a time and searches each slice case-sensitively:
// QString's own case-insensitive search is slow for short texts in a long
// document. Same matches as QString's for a text without surrogates; a text with
// them goes to QString.
qsizetype indexOfAnyCase(QStringView text, QStringView what, qsizetype from) {
    const qsizetype m = what.size(), n = text.size();
    const auto& fold = foldTable();
    QVarLengthArray<char16_t, 64> w(m);
    for (qsizetype j = 0; j < m; ++j) {
        if (what[j].isSurrogate()) return text.indexOf(what, from, Qt::CaseInsensitive);
        w[j] = fold[what[j].unicode()];
    }
    constexpr qsizetype kSlice = qsizetype(1) << 15;
    std::vector<char16_t> folded(size_t(kSlice + m - 1));
    const char16_t* h = text.utf16();
    for (qsizetype base = from; base + m <= n; base += kSlice) {
        // Room for a hit that starts on the slice's last unit.
        const qsizetype len = std::min(kSlice + m - 1, n - base);
        for (qsizetype i = 0; i < len; ++i) folded[size_t(i)] = fold[h[base + i]];
        const qsizetype hit = QStringView(folded.data(), len).indexOf(QStringView(w.data(), m));
        if (hit >= 0) return base + hit;
    }
    return -1;
}

}  // namespace

qsizetype FindFrom(const QString& text, const QString& what, qsizetype start, bool matchCase) {
    if (what.isEmpty() || start < 1 || start > text.size()) return 0;
    const qsizetype hit = matchCase ? text.indexOf(what, start - 1, Qt::CaseSensitive)
                                    : indexOfAnyCase(text, what, start - 1);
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
