// Form1, the document window.
#include "workspace/document_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>

#include "ui/dialogs.h"
#include "ui/platform.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

Form1::Form1(QWidget* parent) : QMdiSubWindow(parent) {
    // An accepted close also destroys the window, so no pointer to it may be used afterwards
    // without a check.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/document.png")));
    client_ = new QWidget(this);
    setWidget(client_);
    // The filter reports the client area's own resizes, which is when the text control has to be
    // fitted again.
    client_->installEventFilter(this);
    text1 = new ui::RichTextBox(client_);
    text1->setObjectName(QStringLiteral("text1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    text1->document()->setDefaultFont(font);
    text1->setFont(font);
    text1->move(0, 0);
    resize(sizeHint());
    // Focus given to the window lands in the text control.
    setFocusProxy(text1);
    text1->installEventFilter(this);
    connect(text1, &ui::RichTextBox::Change, this, &Form1::Text1_Change);
    // Ctrl+F4 is File > Close; the window's own menu would make it ambiguous.
    if (QMenu* system = systemMenu())
        for (QAction* a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0) a->setShortcuts(keys);
        }
}

Form1::~Form1() = default;

QString Form1::Caption() const {
    QString caption = windowTitle();
    // Undoes the doubling done in setCaption, so callers get back the text they set.
    return caption.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
}

void Form1::setCaption(const QString& caption) {
    QString title = caption;
    // Qt treats "[*]" in a title as the place for its modified mark and shows a doubled one
    // literally. A caption "a[*].txt" is therefore stored as "a[*][*].txt".
    setWindowTitle(title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

QSize Form1::sizeHint() const { return {ui::twipsToPixelsX(4680), ui::twipsToPixelsY(3120)}; }

int Form1::slot() const { return SlotOfTag(Tag); }

void Form1::Form_Resize() {
    // A minimised window has no useful client size, so the control keeps its last one until the
    // window is restored.
    if (isMinimized()) return;
    // The control fills the window inside its frame and caption: on Windows that
    // frame is 105 by 405 twips; here it is whatever the window's frame measures.
    text1->setGeometry(0, 0, std::max(0, client_->width()), std::max(0, client_->height()));
}

void Form1::Text1_Change() {
    const int s = slot();
    // Only the first change of a clean document gets here, so the caption gains a single star:
    // "Document 1" becomes "*Document 1" and stays so while typing goes on.
    if (s >= 1 && s <= kSlots && !modified[size_t(s)] && !suppressChange) {
        modified[size_t(s)] = true;
        setCaption(QStringLiteral("*") + Caption());
    }
    // The flag covers one change only: code that sets it hides the next Change signal, and later
    // ones count again.
    suppressChange = false;
}

// Decides whether the window may close. Setting cancel keeps both the window and its slot; the
// other paths for a valid slot release it at the end.
void Form1::Form_Unload(bool& cancel) {
    const int s = slot();
    // A window without a valid slot has no entry in the table, so it closes without a question.
    if (s < 1 || s > kSlots) return;
    const auto i = size_t(s);
    if (modified[i]) {
        const ui::Answer a = ui::MsgBox(QStringLiteral("This document has been changed. Do you wish to save?"),
                                        ui::Buttons::YesNoCancel, ui::Icon::Question);
        if (a == ui::Answer::Cancel) {
            cancel = true;
            return;
        }
        if (a == ui::Answer::Yes) {
            QString target;
            // A title means the document already has a file, so its stored path is reused without
            // a dialog.
            if (!fileTitle[i].isEmpty()) {
                target = filePath[i];
            } else if (MDIForm1* main = MDIForm1::instance()) {
                ui::CommonDialog& dlg = main->CommonDialog1;
                dlg.Filter = DocumentFilter();
                dlg.Flags = 4;
                if (dlg.ShowSave()) target = dlg.FileName;
            }
            // Closing after a failed write would lose the text: say so and stay open.
            if (!target.isEmpty() && !WriteDocumentText(target, this)) {
                ui::MsgBox(QStringLiteral("This document could not be saved to \"%1\". It stays open.").arg(target),
                           ui::Buttons::OK, ui::Icon::Exclamation);
                cancel = true;
                return;
            }
        }
    }
    // Released only after the question and any save are done, since a cancelled close must leave
    // the table as it was.
    documents[i] = nullptr;
    inUse[i] = false;
}

bool Form1::eventFilter(QObject* watched, QEvent* e) {
    // The client area takes its size from the window's frame; follow it.
    if (watched == client_ && e->type() == QEvent::Resize) Form_Resize();
    // A minimised document takes no keys, however the focus was sent to it.
    if (watched == text1 && e->type() == QEvent::FocusIn && isMinimized()) keysToWorkspace();
    // Both reactions only observe; the event still goes on to the base class.
    return QMdiSubWindow::eventFilter(watched, e);
}

void Form1::keysToWorkspace() {
    if (QMdiArea* area = mdiArea()) area->setFocus(Qt::OtherFocusReason);
}

void Form1::changeEvent(QEvent* e) {
    const bool stateChange = e->type() == QEvent::WindowStateChange;
    const QWidget* focus = QApplication::focusWidget();
    // Read before the base class handles the change, which may itself move the focus.
    const bool hadKeys = stateChange && focus && (focus == this || isAncestorOf(focus));
    // The cast is valid only for a window state change, so stateChange is tested first.
    const bool wasMinimized = stateChange && (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized);
    QMdiSubWindow::changeEvent(e);
    if (!stateChange) return;
    Form_Resize();
    if (isMinimized()) {
        // The second test catches focus that reached the control during the base class's handling.
        if (hadKeys || text1->hasFocus()) keysToWorkspace();
    } else if (wasMinimized && mdiArea() && mdiArea()->currentSubWindow() == this) {
        const QWidget* now = QApplication::focusWidget();
        // After a restore the control takes the keys back only from the workspace or from nobody,
        // so a focus the user has put elsewhere is left alone.
        if (!now || now == mdiArea()) text1->setFocus(Qt::OtherFocusReason);
    }
}

void Form1::closeEvent(QCloseEvent* e) {
    bool cancel = false;
    // Runs before the base class, because once the close is accepted the window is on its way to
    // deletion.
    Form_Unload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(e);
}
