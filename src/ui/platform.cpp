#include "ui/platform.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <cmath>
#include <csignal>

namespace ui {
namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

std::function<QDateTime()>& clockOverride() {
    static std::function<QDateTime()> clock;
    return clock;
}

double dpiX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// The first character of a locale's format pattern that is neither a field letter,
// a blank nor quoted text.
QString separatorIn(const QString& pattern, const QString& fallback) {
    for (QChar c : pattern)
        if (!c.isLetter() && !c.isSpace() && c != u'\'') return QString(c);
    return fallback;
}

}  // namespace

int twipsToPixelsX(double twips) { return int(std::lround(twips * dpiX() / 1440.0)); }
int twipsToPixelsY(double twips) { return int(std::lround(twips * dpiY() / 1440.0)); }
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

double pixelsToTwipsX(int pixels) { return pixels * 1440.0 / dpiX(); }
double pixelsToTwipsY(int pixels) { return pixels * 1440.0 / dpiY(); }

QString programFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) { folderOverride() = folder; }

QDateTime now() {
    if (clockOverride()) return clockOverride()();
    return QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) { clockOverride() = std::move(clock); }

QStringList screenFonts() {
    QStringList fonts;
    for (const QString& family : QFontDatabase::families()) {
        // A stand-in resolves to an installed family of another name; a family
        // listed with its foundry, "Name [Foundry]", resolves to its bare name.
        const QString resolved = QFontInfo(QFont(family)).family();
        if (family.compare(resolved, Qt::CaseInsensitive) == 0 ||
            family.startsWith(resolved + QStringLiteral(" ["), Qt::CaseInsensitive))
            fonts << family;
    }
    return fonts;
}

QString timeSeparator() {
    return separatorIn(QLocale::system().timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString dateSeparator() {
    return separatorIn(QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

}  // namespace ui

namespace ui {
namespace {
std::function<void()>& endOverride() {
    static std::function<void()> end;
    return end;
}
}  // namespace

void endProgram() {
    if (endOverride()) {
        endOverride()();
        return;
    }
    // exit() leaves every event loop without sending close events, unlike quit().
    QCoreApplication::exit(0);
}

void setEndProgram(std::function<void()> end) { endOverride() = std::move(end); }

}  // namespace ui

namespace ui {
void prepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }
}  // namespace ui
