/*
 * Builds a shown main window around a clean document table, with dialogs, program folder and
 * program end under the test's control, and undoes it all afterwards.
 */
#include "support/workspace_fixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

void WorkspaceTest::SetUp() {
    Module1::ResetTable();
    dialogs = std::make_unique<ui::ScriptedDialogs>();
    ui::setProgramFolder(dir.path());
    ui::setEndProgram([this] { ++programEnded; });
    main = std::make_unique<MDIForm1>();
    // Menus handed to this hook are dropped, so none opens and waits for a choice.
    main->popupMenu = [](QMenu*) {};
    main->Show();
    processEvents();
}

void WorkspaceTest::TearDown() {
    // Discard the documents without their questions.
    for (int s = 1; s <= Module1::kSlots; ++s) Module1::modified[size_t(s)] = false;
    main.reset();
    processEvents();
    Module1::ResetTable();
    ui::setEndProgram(nullptr);
    ui::setProgramFolder(QString());
    ui::setClock(nullptr);
    dialogs.reset();
}

int WorkspaceTest::activeSlot() const {
    auto* f = qobject_cast<Form1*>(main->mdiArea()->currentSubWindow());
    // Slots start at 1, so 0 can mean that no document is active.
    return f ? Module1::SlotOfTag(f->Tag) : 0;
}

void WorkspaceTest::processEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Catches deletions posted while the events above were handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
