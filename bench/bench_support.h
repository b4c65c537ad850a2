#pragma once
// What the benchmarks share: a loaded main window with scripted dialogs and a
// program folder of its own, and the process's memory figures.
#include <QCoreApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "ui/platform.h"
#include "ui/scripted_dialogs.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace bench {

class Workspace {
public:
    Workspace() {
        Module1::ResetTable();
        ui::setProgramFolder(dir.path());
        ui::setEndProgram([] {});
        main.popupMenu = [](QMenu*) {};
        main.Show();
        QCoreApplication::processEvents();
    }
    ~Workspace() {
        // Discard the documents without their questions.
        for (int s = 1; s <= Module1::kSlots; ++s) Module1::modified[size_t(s)] = false;
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

private:
    // Destroyed last, after the main window and its documents.
    struct Cleanup {
        ~Cleanup() {
            Module1::ResetTable();
            ui::setEndProgram(nullptr);
            ui::setProgramFolder(QString());
        }
    } cleanup_;

public:
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    MDIForm1 main;
};

// A line of /proc/self/status, in MB (Linux); -1 when it cannot be read.
inline long statusMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size())) / 1024;
    return -1;
}
inline long peakMb() { return statusMb("VmHWM:"); }
inline long currentMb() { return statusMb("VmRSS:"); }
// Starts the peak again from what the process holds now, and gives that.
inline long resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return currentMb();
}

}  // namespace bench
