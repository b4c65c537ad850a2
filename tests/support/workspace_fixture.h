#pragma once
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "support/qt_printers.h"
#include "ui/platform.h"
#include "ui/scripted_dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

// A loaded main window with "Document 1", scripted dialogs, a program folder of
// its own, and an end of the program that is only recorded.
class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The document window and control of a slot.
    Form1* doc(int slot) const { return Module1::documents[size_t(slot)]; }
    ui::RichTextBox* text(int slot) const { return doc(slot)->text1; }
    // The active document's slot, without opening one.
    int activeSlot() const;
    // Lets queued events run (deferred deletes included).
    static void processEvents();

    QTemporaryDir dir;
    std::unique_ptr<ui::ScriptedDialogs> dialogs;
    std::unique_ptr<MDIForm1> main;
    int programEnded = 0;
};
