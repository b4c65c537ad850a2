// Speed of the document cipher alone (10 MB, both forms) and of the four commands
// on documents up to 1 MB in a loaded main window. Prints figures; no pass or fail.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#include "bench_support.h"
#include "common/ansi.h"
#include "encryption/cipher.h"
#include "ui/platform.h"
#include "ui/scripted_dialogs.h"
#include "workspace/form1.h"
#include "workspace/mdiform1.h"
#include "workspace/module1.h"

namespace {

using Clock = std::chrono::steady_clock;

// Text of the code page's printable characters in lines of 70.
QString sampleText(qsizetype size) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> code(32, 255);
    QString t;
    t.reserve(size);
    while (t.size() < size) {
        if (t.size() % 72 == 70) t += QStringLiteral("\r\n");
        else t += ansi::charOf(code(rng));
    }
    t.truncate(size);
    return t;
}

// Best of a few runs, in seconds.
double best(int runs, const std::function<void()>& f) {
    double bestSeconds = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        bestSeconds = std::min(bestSeconds, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return bestSeconds;
}

void benchCipher() {
    constexpr qsizetype kSize = 10 * 1000 * 1000;
    const QString plain = sampleText(kSize);
    const QString key = QStringLiteral("a rather long key of some forty characters");
    const QString hex = Cipher::encryptHex(plain, key);
    const QString binary = Cipher::encryptBinary(plain, key);
    QString sink;
    const double mb = double(kSize) / 1e6;
    const struct {
        const char* name;
        std::function<void()> f;
    } cases[] = {
        {"encryptHex", [&] { sink = Cipher::encryptHex(plain, key); }},
        {"decryptHex", [&] { sink = Cipher::decryptHex(hex, key); }},
        {"encryptBinary", [&] { sink = Cipher::encryptBinary(plain, key); }},
        {"decryptBinary", [&] { sink = Cipher::decryptBinary(binary, key); }},
    };
    std::printf("cipher alone, %.0f MB of plain text\n", mb);
    for (const auto& c : cases) {
        const double s = best(3, c.f);
        std::printf("  %-14s %8.1f ms %8.1f MB/s of plain text\n", c.name, s * 1e3, mb / s);
    }
}

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Encrypt then Decrypt in one form on documents of growing size. A form stops
// growing once its Encrypt takes over a second, unless every size was asked for:
// the control lays out the enciphered single line, and that time grows fast.
void benchCommands(bool allSizes) {
    {
        bench::Workspace workspace;
        MDIForm1& main = workspace.main;
        ui::ScriptedDialogs& dialogs = workspace.dialogs;
        ui::RichTextBox* text1 = Module1::documents[1]->text1;
        const QString key = QStringLiteral("secret");

        const struct {
            const char* name;
            void (MDIForm1::*encrypt)();
            void (MDIForm1::*decrypt)();
            QString (*cipher)(const QString&, const QString&);
        } forms[] = {
            {"Hex", &MDIForm1::mnuEncryptHex_Click, &MDIForm1::mnuDecryptHex_Click, Cipher::encryptHex},
            {"Binary", &MDIForm1::mnuEncryptBinary_Click, &MDIForm1::mnuDecryptBinary_Click, Cipher::encryptBinary},
        };
        std::printf("whole command in the main window (prompt scripted), until the window is idle\n");
        for (const auto& form : forms) {
            for (qsizetype size : {qsizetype(10'000), qsizetype(100'000), qsizetype(1'000'000)}) {
                const QString plain = sampleText(size);
                text1->setText(plain);
                QCoreApplication::processEvents();

                // The parts of Encrypt: reading Text, the cipher, and the control taking the result.
                auto t0 = Clock::now();
                const QString current = text1->Text();
                const double read = secondsSince(t0);
                t0 = Clock::now();
                const QString enciphered = form.cipher(current, key);
                const double cipher = secondsSince(t0);

                dialogs.answerInput(key);
                t0 = Clock::now();
                (main.*form.encrypt)();
                QCoreApplication::processEvents();
                const double encrypt = secondsSince(t0);

                dialogs.answerInput(key);
                t0 = Clock::now();
                (main.*form.decrypt)();
                QCoreApplication::processEvents();
                const double decrypt = secondsSince(t0);

                std::printf("  %-6s %5lld KB: Encrypt %9.1f ms (Text %.1f, cipher %.1f, the rest the control)"
                            ", Decrypt %9.1f ms, text back: %s\n",
                            form.name, static_cast<long long>(size / 1000), encrypt * 1e3, read * 1e3,
                            cipher * 1e3, decrypt * 1e3, text1->Text() == current ? "yes" : "NO");
                if (!allSizes && encrypt > 1.0) {
                    std::printf("  %-6s larger documents left out (run with --all for them)\n", form.name);
                    break;
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    benchCipher();
    benchCommands(argc > 1 && QByteArray(argv[1]) == "--all");
    return 0;
}
