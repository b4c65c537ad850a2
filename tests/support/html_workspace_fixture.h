#pragma once
// A loaded main window for the HTML editor's tests (include it from one file per test
// program: it defines the sanitizer option below); the editor and the preview
// window go with each test.
#include "html_editor/preview_window.h"
#include "html_editor/html_editor_window.h"
#include "support/workspace_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The web engine's own code frees some of its objects through a base type of another
// size when a page goes away; that is the engine's, not ours, so this one check is off.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

class HtmlWorkspaceTest : public WorkspaceTest {
protected:
    void TearDown() override {
        delete frmEditor::current();
        delete Browser::current();
        processEvents();
        WorkspaceTest::TearDown();
    }
};
