/*
 * Prepares the process, starts Qt and shows the splash window, then runs the event loop.
 */
#include <QApplication>

#include "ui/platform.h"
#include "ui/resources.h"
#include "workspace/splash_window.h"

int main(int argc, char** argv) {
    ui::prepareProcess();
    QApplication app(argc, argv);
    ui::initResources();
    auto* splash = new Form8();
    splash->show();
    return app.exec();
}
