// The spelling check on a large document: the whole walk over 1 MB of known words
// with a 100,000-word dictionary, the lookups per second, and, on the same text with
// the same word list, `hunspell -l` and `aspell list`.
//
// Usage: spelling_bench [word list]   (default /usr/share/dict/american-english)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "common/ansi.h"
#include "spelling/spelling_dialog.h"
#include "spelling/dictionary.h"
#include "spelling/word_index.h"
#include "ui/platform.h"
#include "ui/resources.h"
#include "ui/scripted_dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace {

constexpr int kWords = 100000;
constexpr int kDocumentChars = 1000000;
// Counted runs for each tool; the walk gets one more in front, reported by itself.
constexpr int kRuns = 3;

// True only if the file opened and took all the bytes. An existing file is emptied first.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Keeps the first kWords usable words in the order of the list. A word with a blank is left out
// because blanks part the words of the dictionary, and one that does not survive the trip through
// the ANSI encoding would be stored as a different word. An unreadable file gives an empty list,
// which main rejects as too short.
QStringList loadWordList(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList words;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString w = line.trimmed();
        // Only words the dictionary file can hold as written.
        if (w.isEmpty() || w.contains(u' ') || ansi::decode(ansi::encode(w)) != w) continue;
        words << w;
        if (words.size() == kWords) break;
    }
    return words;
}

// Known words joined by the separators a text has: blanks, commas, full stops, line ends.
QString makeDocument(const QStringList& words, std::mt19937& rng) {
    // The list must not be empty, or the upper bound would be -1; main checks its length first.
    std::uniform_int_distribution<int> pick(0, int(words.size()) - 1);
    // One separator in twenty is a comma, one a full stop and one a line end; the other seventeen
    // are blanks.
    std::uniform_int_distribution<int> sep(0, 19);
    QString doc;
    // The extra room is for the last word and its separator, which may pass the limit before the
    // text is cut.
    doc.reserve(kDocumentChars + 64);
    while (doc.size() < kDocumentChars) {
        doc += words[pick(rng)];
        switch (sep(rng)) {
            case 0: doc += QStringLiteral(", "); break;
            case 1: doc += QStringLiteral(". "); break;
            case 2: doc += QStringLiteral("\r\n"); break;
            default: doc += u' ';
        }
    }
    // The cut can fall inside a word, and the remaining piece might be unknown to the dictionary.
    // The loop below takes characters off until a delimiter is last, so the text may end a little
    // short of the limit.
    doc.truncate(kDocumentChars);
    // Do not leave a cut word at the end.
    while (!doc.isEmpty() && !Ortografia::IsDelimiter(doc.back()) && doc.back() != u'\n') doc.chop(1);
    return doc;
}

// The time starts out huge so that the first run replaces it; it stays so if the program never
// starts. The note is that of the last run.
struct Timed {
    double bestMs = 1e300;
    QString note;
};

// Runs the program kRuns times and keeps the shortest time, from the start of the process to its
// end. Callers measure an empty text as well, to show how much of that is starting up and loading
// the word list.
Timed runTool(const QString& program, const QStringList& args, const QString& stdinFile) {
    Timed t;
    for (int i = 0; i < kRuns; ++i) {
        QProcess p;
        // Without a file here the program gets its text through its arguments, as hunspell does
        // below.
        if (!stdinFile.isEmpty()) p.setStandardInputFile(stdinFile);
        QElapsedTimer clock;
        clock.start();
        p.start(program, args);
        if (!p.waitForStarted(10000)) {
            t.note = QStringLiteral("could not start");
            return t;
        }
        p.waitForFinished(600000);
        // Taken before the output is fetched and counted, so that work is not charged to the tool.
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const QByteArray out = p.readAllStandardOutput();
        if (p.exitCode() != 0) t.note = QStringLiteral("exit code ") + QString::number(p.exitCode());
        else t.note = QString::number(out.count('\n')) + QStringLiteral(" words listed");
        t.bestMs = std::min(t.bestMs, ms);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    // The directory is declared before the application and so is removed only after it has gone.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    ui::initResources();
    const QString listPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/share/dict/american-english");

    const QStringList words = loadWordList(listPath);
    if (words.size() < kWords) {
        std::fprintf(stderr, "need %d words in %s, found %d\n", kWords, qPrintable(listPath), int(words.size()));
        return 1;
    }
    // A fixed seed, so the document is the same from run to run. The probes for the lookups later
    // continue the same sequence.
    std::mt19937 rng(1234);
    const QString document = makeDocument(words, rng);
    QString dictionary;
    for (const QString& w : words) dictionary += w + u' ';

    QTemporaryDir dir;
    ui::setProgramFolder(dir.path());
    // The encoding loses nothing here, because loadWordList dropped the words it could not hold.
    writeFile(dir.path() + "/dicc.dic", ansi::encode(dictionary));
    writeFile(dir.path() + "/doc.txt", document.toUtf8());
    // One word to a line, as aspell reads them when it builds its master list.
    writeFile(dir.path() + "/words.txt", words.join(u'\n').toUtf8() + '\n');
    // A hunspell dictionary opens with the number of its words and needs an .aff file of the same
    // name beside it.
    writeFile(dir.path() + "/words.dic", (QString::number(words.size()) + u'\n' + words.join(u'\n') + u'\n').toUtf8());
    writeFile(dir.path() + "/words.aff", "SET UTF-8\n");
    // As hunspell's users set up a list: its encoding, and the apostrophe as part of a word.
    writeFile(dir.path() + "/users.dic", (QString::number(words.size()) + u'\n' + words.join(u'\n') + u'\n').toUtf8());
    writeFile(dir.path() + "/users.aff", "SET UTF-8\nWORDCHARS '\n");

    std::printf("word list: %d words from %s; document: %d characters\n\n", int(words.size()), qPrintable(listPath),
                int(document.size()));

    // --- the walk ----------------------------------------------------------------
    ui::ScriptedDialogs dialogs;
    Module1::ResetTable();
    ui::setEndProgram([] {});
    auto* main = new MDIForm1();
    main->popupMenu = [](QMenu*) {};
    main->Show();
    QCoreApplication::processEvents();
    const int slot = Module1::ActiveDocumentIndex();
    Form1* form = Module1::documents[size_t(slot)];
    form->text1->setText(document);
    QCoreApplication::processEvents();

    // Any word offered would be a fault of the bench's text: count it and go on.
    int offered = 0;
    // Also the longest time the window went without handling its events.
    QElapsedTimer sinceEvents;
    qint64 longestGapNs = 0, lastGapNs = 0;
    QTimer guard;
    // An interval of 0 makes the timer fire whenever events are handled, also in the loop of a
    // modal dialog. The time between two firings is thus the time the window did not respond.
    guard.setInterval(0);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        // While the clock is invalid the gap counts as 0, so the time between two measured phases
        // is not taken for a delay.
        lastGapNs = sinceEvents.isValid() ? sinceEvents.nsecsElapsed() : 0;
        longestGapNs = std::max(longestGapNs, lastGapNs);
        sinceEvents.start();
        // A modal dialog waits for a user, and here there is none. Calling the button's handler
        // answers it, and the count makes the bench end with exit code 1.
        if (auto* f = qobject_cast<FOrt*>(QApplication::activeModalWidget())) {
            ++offered;
            std::fprintf(stderr, "offered: [%s]\n", qPrintable(f->Label1->text()));
            f->BOmitir_Click();
        }
    });
    guard.start();

    // Qt lays a large document out in steps after it is loaded, whether a check runs or
    // not; the checks start once those steps have ended (300 ms with no gap over 1 ms),
    // so that their figures are their own.
    sinceEvents.start();
    {
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        // Gives up after 5 seconds if the layout never comes to rest.
        while (total.elapsed() < 5000 && quiet.elapsed() < 300) {
            QCoreApplication::processEvents();
            // Taking the gap leaves 0 behind, so one long gap restarts the quiet time once and not
            // again on each pass in which the timer did not fire.
            if (std::exchange(lastGapNs, 0) > 1000000) quiet.restart();
        }
    }
    sinceEvents.invalidate();
    // Sets the longest gap back to 0, so the layout's steps do not count towards the first check.
    const qint64 layoutGapNs = std::exchange(longestGapNs, 0);
    // Disabling the document makes the window repaint it: the floor of the check's gaps
    // is one repaint of the whole window.
    double repaintBestMs = 1e300, repaintLongestMs = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        // Unlike update(), repaint() draws before it returns, so the clock covers the painting
        // itself.
        main->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        repaintBestMs = std::min(repaintBestMs, ms);
        repaintLongestMs = std::max(repaintLongestMs, ms);
    }

    double firstMs = 0, bestMs = 1e300;
    qint64 firstGapNs = 0;
    // Runs kRuns + 1 times. Pass 0 also builds the index and is reported alone; the best time
    // comes from the passes after it.
    for (int i = 0; i <= kRuns; ++i) {
        // At the start of the second pass the longest gap is still that of the first check. It is
        // put aside and cleared, so what gathers from here on belongs to the later checks.
        if (i == 1) firstGapNs = std::exchange(longestGapNs, 0);
        QElapsedTimer clock;
        clock.start();
        // Started right before the click, so the first gap counts from the start of the check.
        sinceEvents.start();
        main->mnuspell_Click();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        sinceEvents.invalidate();
        if (i == 0) firstMs = ms;
        else bestMs = std::min(bestMs, ms);
    }
    guard.stop();
    std::printf("walk (mnuspell_Click, dictionary read included): first %.1f ms (index built), then best %.1f ms; %d words offered, "
                "%d messages\n",
                firstMs, bestMs, offered, int(dialogs.calls().size()));
    // MB here are millions of characters: 1,000,000 of them in 20 ms give 1,000,000 / 20,000 = 50
    // MB/s, and 20 ns for each position.
    std::printf("  = %.1f MB/s, %.1f ns per position\n", document.size() / (bestMs * 1e3), bestMs * 1e6 / document.size());
    std::printf("  longest time without handling events: first check %.1f ms, later checks %.1f ms\n",
                double(firstGapNs) / 1e6, double(longestGapNs) / 1e6);
    std::printf("  beside, with no check running: a repaint of the window %.1f-%.1f ms; the document's own\n"
                "  layout in steps after loading, longest step %.1f ms\n\n",
                repaintBestMs, repaintLongestMs, double(layoutGapNs) / 1e6);

    // --- lookups ---------------------------------------------------------------
    {
        QElapsedTimer clock;
        clock.start();
        // An index of the bench's own, apart from the one the module keeps, so that building it
        // and its memory can be measured alone.
        Ortografia::SuffixIndex index;
        index.update(dictionary);
        const double buildMs = double(clock.nsecsElapsed()) / 1e6;
        std::printf("index: built in %.1f ms, %zu distinct suffixes, %.1f MB\n", buildMs, index.suffixCount(),
                    double(index.memoryBytes()) / 1e6);

        std::vector<QString> probes;
        std::uniform_int_distribution<int> pick(0, int(words.size()) - 1);
        // Every second probe gets an ending that takes it out of the list, so hits and misses are
        // timed in equal parts.
        for (int i = 0; i < 200000; ++i) {
            QString w = words[pick(rng)];
            if (i % 2) w += QStringLiteral("zq");  // not in the list
            probes.push_back(w);
        }
        Ortografia::IsWordInList(dictionary, probes[0]);  // builds the module's own index
        // A result of -1 is what counts as found. The sum runs over five rounds and is divided by
        // five when printed; it also keeps the lookups from being dropped as unused.
        int found = 0;
        clock.restart();
        for (int round = 0; round < 5; ++round)
            for (const QString& w : probes) found += Ortografia::IsWordInList(dictionary, w) == -1;
        // Five rounds of 200,000 probes are 1,000,000 lookups.
        const double lookupNs = double(clock.nsecsElapsed()) / (5.0 * double(probes.size()));
        clock.restart();
        int scanned = 0, scanFound = 0;
        // Only the first 2,000 probes go through the scan, once each. They alternate between
        // listed and altered words like the rest, so the mix is the same as above.
        for (; scanned < 2000; ++scanned) scanFound += Ortografia::ScanWordInList(dictionary, probes[size_t(scanned)]) == -1;
        const double scanNs = double(clock.nsecsElapsed()) / scanned;
        // A thousand divided by the nanoseconds gives millions per second: 100 ns each are 10
        // million lookups/s.
        std::printf("IsWordInList: %.1f million lookups/s (%.0f ns each; half found: %d of %d)\n", 1e3 / lookupNs,
                    lookupNs, found / 5, int(probes.size()));
        std::printf("plain scan:   %.0f lookups/s (%.1f us each; %d of %d found)\n\n", 1e9 / scanNs, scanNs / 1e3,
                    scanFound, scanned);
    }

    // --- the same text with the same word list ----------------------------------------
    const QString hunspell = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    const QString aspell = QStandardPaths::findExecutable(QStringLiteral("aspell"));
    double hunspellMs = 0, aspellMs = 0;
    if (!hunspell.isEmpty()) {
        const struct {
            const char* name;
            QString dictionary;
        } setups[] = {{"the list alone (SET only)", "/words"}, {"as users set it up (SET, WORDCHARS ')", "/users"}};
        for (const auto& setup : setups) {
            const QStringList args = {"-l", "-i", "UTF-8", "-d", dir.path() + setup.dictionary};
            const Timed empty = runTool(hunspell, args + QStringList{"/dev/null"}, QString());
            const Timed full = runTool(hunspell, args + QStringList{dir.path() + "/doc.txt"}, QString());
            // Overwritten by each setup, so the comparison at the end uses the last one, the list
            // as users set it up. Another setup added after it would change that line's meaning.
            hunspellMs = full.bestMs;
            std::printf("hunspell -l, %s: %.1f ms (%s); with an empty text %.1f ms\n", setup.name, full.bestMs,
                        qPrintable(full.note), empty.bestMs);
        }
    } else {
        std::printf("hunspell: not installed\n");
    }
    if (!aspell.isEmpty()) {
        QProcess make;
        // The input file has to be set before the start. Building the master list is not timed;
        // only the two list runs below are.
        make.setStandardInputFile(dir.path() + "/words.txt");
        make.start(aspell, {"--lang=en", "--encoding=utf-8", "create", "master", dir.path() + "/words.rws"});
        make.waitForFinished(600000);
        const QStringList args = {"--lang=en", "--encoding=utf-8", "--master=" + dir.path() + "/words.rws", "list"};
        const Timed empty = runTool(aspell, args, QStringLiteral("/dev/null"));
        const Timed full = runTool(aspell, args, dir.path() + "/doc.txt");
        aspellMs = full.bestMs;
        std::printf("aspell list: %.1f ms (%s); with an empty text %.1f ms\n", full.bestMs, qPrintable(full.note),
                    empty.bestMs);
    } else {
        std::printf("aspell: not installed\n");
    }
    std::printf("\n");
    // A time of 0 means the tool was not found, and then there is no comparison. The factor is the
    // tool's time over the walk's: 40 ms against 20 ms prints 2.00.
    if (aspellMs > 0) std::printf("walk %.1f ms vs aspell list %.1f ms: %.2f times as fast\n", bestMs, aspellMs, aspellMs / bestMs);
    if (hunspellMs > 0) std::printf("walk %.1f ms vs hunspell -l as users set it up %.1f ms: %.1f times as fast\n", bestMs, hunspellMs, hunspellMs / bestMs);

    // The window has to go while the application object still exists, and that ends with this
    // function.
    delete main;
    return offered == 0 ? 0 : 1;
}
