// Opening 30 documents and closing them all, in a loaded main window.
// Prints figures; no pass or fail.
#include <QApplication>
#include <QMdiArea>
#include <chrono>
#include <cstdio>

#include "bench_support.h"

// Five rounds fill and empty the same window, so later rounds also show the cost of reusing slots
// already closed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Workspace workspace;
    MDIForm1& main = workspace.main;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };

    std::printf("30 documents opened with New, then Close all (each round until the window is idle)\n");
    for (int round = 1; round <= 5; ++round) {
        const auto t0 = Clock::now();
        while (main.mdiArea()->subWindowList().size() < Module1::kSlots) main.mnunew_Click();
        QCoreApplication::processEvents();
        const auto t1 = Clock::now();
        main.mnuCloseAll_Click();
        // With no event loop running, processEvents leaves deletions posted by deleteLater
        // pending, so they are sent by hand. Without this, their cost would fall outside the
        // timing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const auto t2 = Clock::now();
        // The peak is not reset between rounds: it is the highest since the process started and
        // cannot fall.
        std::printf("  round %d: open %7.1f ms, close all %7.1f ms, total %7.1f ms, peak %ld MB\n", round, ms(t0, t1),
                    ms(t1, t2), ms(t0, t2), bench::peakMb());
    }
    return 0;
}
