// Speed of Find Next over a 10 MB document: the search alone, and the whole F3
// command in a loaded main window, for a hit at the very end and for no hit.
// Prints figures; no pass or fail.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#include "bench_support.h"
#include "editing/find.h"
#include "ui/platform.h"
#include "ui/scripted_dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype kSize = 10 * 1000 * 1000;
const QString kTarget = QStringLiteral("Quillmere");

// Words of a small vocabulary in lines of about 70 characters, with kTarget as the
// last word only.
QString sampleText() {
    // Words such as quill, mere and Quilt share letters with kTarget, so a search meets partial
    // matches along the way. A blank or line end follows each word, so kTarget cannot arise from
    // two neighbours.
    const QStringList words = {QStringLiteral("the"),   QStringLiteral("quick"), QStringLiteral("brown"),
                               QStringLiteral("fox"),   QStringLiteral("jumps"), QStringLiteral("over"),
                               QStringLiteral("lazy"),  QStringLiteral("dog"),   QStringLiteral("quill"),
                               QStringLiteral("mere"),  QStringLiteral("Quilt"), QStringLiteral("ERE")};
    std::mt19937 rng(7);
    std::uniform_int_distribution<qsizetype> pick(0, words.size() - 1);
    QString t;
    t.reserve(kSize + 100);
    qsizetype line = 0;
    // Stops at 9,999,990 characters or just over. The last word and its separator add at most 7,
    // so with the 9 of kTarget the text ends between 9,999,999 and 10,000,005, within the reserve.
    while (t.size() < kSize - kTarget.size() - 1) {
        const QString& w = words[pick(rng)];
        t += w;
        line += w.size();
        // The break comes after the word that passes 70, so full lines hold 71 to 76 characters.
        if (line > 70) {
            t += QStringLiteral("\r\n");
            line = 0;
        } else {
            t += u' ';
            ++line;
        }
    }
    t += kTarget;
    return t;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count() * 1e3; }

// Best of a few runs, in milliseconds.
double best(int runs, const std::function<void()>& f) {
    // Higher than any real run, so the first one replaces it. The minimum is kept because other
    // load on the machine can only lengthen a run.
    double bestMs = 1e12;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        bestMs = std::min(bestMs, ms(t0, Clock::now()));
    }
    return bestMs;
}

void benchSearch(const QString& text) {
    std::printf("the search alone, %.0f MB\n", double(text.size()) / 1e6);
    // Differs from kTarget in its last letter only, so the end of the text matches up to the final
    // character and must still be rejected.
    const QString absent = QStringLiteral("Quillmerf");
    // The only z in the vocabulary is in lazy, before a y, so this pair never occurs.
    const QString two = QStringLiteral("zq");
    // Summing the results and printing the sum keeps the searches from being optimized away.
    qsizetype sink = 0;
    const struct {
        const char* name;
        // A reference, so the strings must outlive the table; kTarget, absent and two all do.
        const QString& what;
        bool matchCase;
    } cases[] = {
        {"hit at the end, any case", kTarget, false},
        {"hit at the end, match case", kTarget, true},
        {"no hit, any case", absent, false},
        {"no hit, match case", absent, true},
        {"no hit, two letters, any case", two, false},
        {"no hit, two letters, match case", two, true},
    };
    for (const auto& c : cases) {
        const double t = best(5, [&] { sink += FindState::FindFrom(text, c.what, 1, c.matchCase); });
        std::printf("  %-32s %8.2f ms\n", c.name, t);
    }
    std::printf("  (checksum %lld)\n", static_cast<long long>(sink));
}

void benchCommand(const QString& text) {
    {
        bench::Workspace workspace;
        MDIForm1& main = workspace.main;
        ui::ScriptedDialogs& dialogs = workspace.dialogs;
        // Slots count from 1; this relies on the window having opened a document there when the
        // workspace was built.
        ui::RichTextBox* text1 = Module1::documents[1]->text1;
        text1->setText(text);
        QCoreApplication::processEvents();

        std::printf("F3 on a %.0f MB document (command / then until the window is idle)\n",
                    double(text.size()) / 1e6);
        struct Step {
            const char* name;
            QString what;
            bool matchCase;
            bool editFirst;  // an edit just before, so the text is read afresh
        };
        const Step steps[] = {
            {"hit at the end, any case", kTarget.toLower(), false, false},
            {"hit at the end, match case", kTarget, true, false},
            {"no hit, any case", QStringLiteral("quillmerf"), false, false},
            {"no hit, match case", QStringLiteral("Quillmerf"), true, false},
            {"hit at the end, after an edit", kTarget, true, true},
        };
        for (const Step& s : steps) {
            for (int run = 0; run < 3; ++run) {
                // The command takes its search from these shared fields. They are set again for
                // each run because a hit leaves findPos at the end of the text.
                FindState::findText = s.what;
                FindState::matchCase = s.matchCase;
                FindState::findPos = 0;
                if (s.editFirst) {
                    // Puts an x in at the top and takes it out again, so the text and the expected
                    // position stay the same.
                    text1->select(0, 0);
                    text1->setSelText(QStringLiteral("x"));
                    text1->select(0, 1);
                    text1->setSelText(QString());
                    QCoreApplication::processEvents();
                }
                // Back to the top, with pending events run before the clock starts, so that
                // neither counts as part of the command.
                text1->select(0, 0);
                QCoreApplication::processEvents();
                // Queued in case the command shows a message; clear() after the run keeps an
                // unused answer from reaching the next one.
                dialogs.answerMessage(ui::Answer::OK);
                const auto t0 = Clock::now();
                main.mnuFindNext_Click();
                const auto t1 = Clock::now();
                QCoreApplication::processEvents();
                const auto t2 = Clock::now();
                // Positions count from 1: in a text of 10,000,000 characters the 9 letters of
                // kTarget start at 9,999,992.
                const bool found = FindState::findPos == text.size() - kTarget.size() + 1;
                // Both times run from t0, so the second includes the first.
                std::printf("  %-30s %8.2f ms  %8.2f ms  %s\n", s.name, ms(t0, t1), ms(t0, t2),
                            found ? "found at the end" : (FindState::findPos == 0 ? "not found" : "WRONG PLACE"));
                dialogs.clear();
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString text = sampleText();
    benchSearch(text);
    benchCommand(text);
    return 0;
}
