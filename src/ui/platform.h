#pragma once
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

// Small facts of the platform that the windows need, with seams for tests.
namespace ui {

// Twips (1440 to the inch) to pixels through the screen's logical DPI.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);
// A control's place and size given in twips.
QRect twipsRect(int left, int top, int width, int height);

// The folder of the program's file (the executable's directory); tests set their own.
QString programFolder();
void setProgramFolder(const QString& folder);

// The local date and time that the clock, the date and Insert Date - Time read.
QDateTime now();
// Tests fix the clock; an empty function restores the system's.
void setClock(std::function<QDateTime()> clock);

// The installed font families in the system's order. Qt's own stand-in names
// ("Sans Serif", "Serif", "Monospace"), which no installed font bears, are left out.
QStringList screenFonts();

// The system's time and date separators.
QString timeSeparator();
QString dateSeparator();

}  // namespace ui

namespace ui {
// Ends the program at once: no window gets its closing events. Tests replace it.
void endProgram();
void setEndProgram(std::function<void()> end);
}  // namespace ui

namespace ui {
// Sets up the process before any window: a write past the file-size limit then fails
// like any other write error instead of ending the program with every open document.
void prepareProcess();
}  // namespace ui
