/*
 * Shows the program's message, input, file, print and colour dialogs and turns what the user does
 * in them into plain values. The free functions and CommonDialog's Show methods pass each request
 * to whatever dialogs() returns at that moment: the object last given to setDialogs, or else one
 * shared Qt-backed object. Cancelling comes back as an empty optional, which CommonDialog turns
 * into false while leaving its members as they were. A file name or colour chosen in one use is
 * what the next one starts from.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {
namespace {

// Null while no window of the program is active; the dialog then opens without a parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

class QtDialogs final : public Dialogs {
public:
    Answer message(const MessageRequest& r) override {
        QMessageBox box(dialogParent());
        box.setWindowTitle(r.title.isEmpty() ? programName() : r.title);
        box.setText(r.text);
        switch (r.icon) {
            case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
            case Icon::Question: box.setIcon(QMessageBox::Question); break;
            case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
            case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
            case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        // The flag set built below has no order, so this list keeps the positions that
        // defaultButton counts.
        QList<QMessageBox::StandardButton> order;
        switch (r.buttons) {
            case Buttons::OK: order = {QMessageBox::Ok}; break;
            case Buttons::OKCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
            case Buttons::YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
            case Buttons::YesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
        }
        QMessageBox::StandardButtons set;
        for (auto b : order) set |= b;
        box.setStandardButtons(set);
        // Counts from 1 and is forced into range: 3 with YesNo clamps to 2, giving index 1, the No
        // button; 0 gives the first button.
        const int def = std::clamp(r.defaultButton, 1, int(order.size())) - 1;
        // Has to follow setStandardButtons, since only a button already in the box can become its
        // default.
        box.setDefaultButton(order[def]);
        switch (box.exec()) {
            case QMessageBox::Yes: return Answer::Yes;
            case QMessageBox::No: return Answer::No;
            case QMessageBox::Ok: return Answer::OK;
            default:
                // The close box of a box without Cancel answers as its only button would.
                if (r.buttons == Buttons::OK) return Answer::OK;
                return Answer::Cancel;
        }
    }

    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                                 bool masked) override {
        bool ok = false;
        const QString text = QInputDialog::getText(dialogParent(), title.isEmpty() ? programName() : title, prompt,
                                                   masked ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
        // The flag, not the text, tells Cancel apart: OK on an empty field returns an empty
        // string, not nullopt.
        if (!ok) return std::nullopt;
        return text;
    }

    std::optional<QString> openFile(const FileRequest& r) override {
        QFileDialog dlg(dialogParent());
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        return run(dlg, r);
    }

    std::optional<QString> saveFile(const FileRequest& r) override {
        QFileDialog dlg(dialogParent());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        return run(dlg, r);
    }

    std::optional<int> print(int, QPrinter& printer) override {
        QPrintDialog dlg(&printer, dialogParent());
        // An accepted dialog has already written its settings into the caller's printer, so just
        // the copy count is returned.
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return printer.copyCount();
    }

    std::optional<QColor> color(const QColor& initial) override {
        const QColor c = QColorDialog::getColor(initial, dialogParent());
        // getColor reports Cancel as an invalid colour.
        if (!c.isValid()) return std::nullopt;
        return c;
    }

private:
    // The shared end of openFile and saveFile, which set the accept and file modes beforehand.
    static std::optional<QString> run(QFileDialog& dlg, const FileRequest& r) {
        dlg.setNameFilters(qtFilters(r.filter));
        if (!r.initialName.isEmpty()) dlg.selectFile(r.initialName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().first();
    }
};

QtDialogs& qtDialogs() {
    static QtDialogs d;
    return d;
}

// Returns the pointer by reference so that setDialogs can assign through it.
Dialogs*& installed() {
    static Dialogs* d = nullptr;
    return d;
}

}  // namespace

Dialogs& dialogs() { return installed() ? *installed() : qtDialogs(); }
void setDialogs(Dialogs* d) { installed() = d; }

QString programName() { return QStringLiteral("Quillmere"); }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
    // Filled by position in MessageRequest's order, where the title comes second, unlike in this
    // function's parameters.
    return dialogs().message({text, title, buttons, icon, defaultButton});
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked) {
    return dialogs().input(prompt, title, defaultText, masked);
}

// Takes the parts in pairs: "Text (*.txt)|*.txt|All|*.*" gives "Text (*.txt)" and "All (*)". A
// last description without a pattern is dropped, and an empty filter gives an empty list.
QStringList qtFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Windows parts patterns with semicolons, Qt with blanks: "*.rtf;*.txt" becomes "*.rtf
        // *.txt".
        pattern.replace(u';', u' ');
        // "*.*" on Windows means every file, also those without an extension.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Qt reads the patterns from the description's last parentheses: replace those
        // that merely repeat the pattern, so the list does not show it twice.
        QString description = parts[i].trimmed();
        // Compares with the pattern as given, before the replacements above, because the
        // description repeats it in that form.
        const QString repeated = QStringLiteral("(%1)").arg(parts[i + 1]);
        if (description.endsWith(repeated)) description.chop(repeated.size());
        // Both values go in with one arg call, so a "%2" inside a description stays as text.
        out << QStringLiteral("%1 (%2)").arg(description.trimmed(), pattern);
    }
    return out;
}

// An empty path counts as a cancel, so FileName and FileTitle change together or not at all.
bool CommonDialog::takeChoice(const std::optional<QString>& path) {
    if (!path || path->isEmpty()) return false;
    FileName = *path;
    FileTitle = QFileInfo(*path).fileName();
    return true;
}

bool CommonDialog::ShowOpen() { return takeChoice(dialogs().openFile({Filter, Flags, FileName})); }

bool CommonDialog::ShowSave() { return takeChoice(dialogs().saveFile({Filter, Flags, FileName})); }

bool CommonDialog::ShowPrinter(QPrinter& printer) {
    const auto copies = dialogs().print(Flags, printer);
    if (!copies) return false;
    Copies = *copies;
    return true;
}

bool CommonDialog::ShowColor() {
    const auto c = dialogs().color(Color);
    if (!c) return false;
    Color = *c;
    return true;
}

}  // namespace ui
