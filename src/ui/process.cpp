/*
 * Splits a command line into program and arguments, starts programs detached, and tests for
 * visible ordinary files. StartCommandLine sends its line through SplitCommandLine, which finds
 * where the program name ends and leaves the rest to splitArguments; both parts then go to
 * StartProgram. No state is kept between calls, but the split of an unquoted line depends on which
 * files exist at that moment.
 */
#include "ui/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace ui {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The arguments after the program name, by the C runtime's rules.
QStringList splitArguments(const QString& text) {
    // Quotes change only how blanks are read, so one argument may mix quoted and bare parts: a"b
    // c"d gives ab cd. A lone "" gives an empty argument, because arg is appended even when
    // nothing was added to it.
    QStringList args;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n) return args;
        QString arg;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(text[i]))) {
            if (text[i] == u'\\') {
                qsizetype slashes = 0;
                while (i < n && text[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && text[i] == u'"') {
                    // Three backslashes and a quote give one backslash and a literal quote; four
                    // give two backslashes, and the quote then toggles quoting.
                    arg += QString(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        ++i;
                    }
                    // An even run leaves the quote to open or close quoting below.
                } else {
                    arg += QString(slashes, u'\\');
                }
                continue;
            }
            if (text[i] == u'"') {
                if (quoted && i + 1 < n && text[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += text[i++];
        }
        args.append(arg);
    }
}

}  // namespace

CommandLine SplitCommandLine(const QString& commandLine) {
    QString line = commandLine;
    if (const qsizetype nul = line.indexOf(QChar(u'\0')); nul >= 0) line.truncate(nul);
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    line = line.mid(start);

    CommandLine result;
    if (line.startsWith(u'"')) {
        const qsizetype close = line.indexOf(u'"', 1);
        if (close < 0) {
            // Without a closing quote the whole rest is the program name, and there are no
            // arguments.
            result.program = line.mid(1);
            return result;
        }
        result.program = line.mid(1, close - 1);
        result.arguments = splitArguments(line.mid(close + 1));
        return result;
    }

    // Unquoted: the name ends at a blank, unless a longer run of words names an existing
    // file. The longest is taken, so that a shorter name cannot stand in for the program.
    const qsizetype quote = line.indexOf(u'"');
    const QString head = quote < 0 ? line : line.left(quote);
    qsizetype end = 0;
    while (end < head.size() && !isBlank(head[end])) ++end;
    // Cuts only at blanks, from the longest head down. For /opt/my app/run x it tries the whole
    // line, then /opt/my app/run; if neither is a file, end stays at 7 and the program is /opt/my.
    for (qsizetype i = head.size(); i > end; --i) {
        if (i < head.size() && !isBlank(head[i])) continue;
        const QString candidate = head.left(i);
        if (isBlank(candidate.back())) continue;
        if (QFileInfo(candidate).isFile()) {
            end = i;
            break;
        }
    }
    result.program = line.left(end);
    result.arguments = splitArguments(line.mid(end));
    return result;
}

bool StartCommandLine(const QString& commandLine) {
    const CommandLine parts = SplitCommandLine(commandLine);
    return StartProgram(parts.program, parts.arguments);
}

// A bare name skips the folder test: it is looked up in PATH, so a folder of that name in the
// current directory has no bearing on it.
bool StartProgram(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    // A folder is not a program, though exec would tell only by its error.
    if (program.contains(u'/') && QFileInfo(program).isDir()) return false;
    return QProcess::startDetached(program, arguments);
}

bool OrdinaryFileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.isFile() || info.isHidden()) return false;
    QFile hidden(QDir(info.absolutePath()).filePath(QStringLiteral(".hidden")));
    // Without a readable list, nothing in the folder is hidden by one.
    if (!hidden.open(QIODevice::ReadOnly)) return true;
    const QList<QByteArray> names = hidden.readAll().split('\n');
    const QByteArray name = QFile::encodeName(info.fileName());
    for (QByteArray listed : names) {
        if (listed.endsWith('\r')) listed.chop(1);
        if (listed == name) return false;
    }
    return true;
}

}  // namespace ui
