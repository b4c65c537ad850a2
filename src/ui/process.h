#pragma once
#include <QString>
#include <QStringList>

// Starting another program, and the file test that comes before it.
namespace ui {

struct CommandLine {
    QString program;
    QStringList arguments;
};

// Splits a command line as Windows does: a program name in double quotes runs to the
// closing quote; the arguments follow the C runtime's rules (blanks and tabs between
// them, double quotes around blanks, a backslash before a quote escapes it, "" within
// quotes stands for one quote). An unquoted program name that contains blanks is taken
// as far as the longest part of it that names an existing file, else to its first blank.
// The line ends at its first NUL.
CommandLine SplitCommandLine(const QString& commandLine);

// Starts the program of a command line detached, without a shell, and does not wait
// for it. False when it could not be started (an empty command line included).
bool StartCommandLine(const QString& commandLine);
// Starts a program file with arguments, detached, without a shell.
bool StartProgram(const QString& program, const QStringList& arguments = {});

// True when path names an existing ordinary file: not a folder nor a device, and not
// hidden (a name that begins with a full stop, or one that the folder's ".hidden"
// list names, as the file managers here keep it).
bool OrdinaryFileExists(const QString& path);

}  // namespace ui
