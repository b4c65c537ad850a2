// Speed of the document cipher alone (10 MB, both forms) and of the four commands
// on documents up to 1 MB in a loaded main window. Prints figures; no pass or fail.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <type_traits>

#include "bench_support.h"
#include "common/ansi.h"
#include "encryption/cipher.h"
#include "ui/platform.h"
#include "ui/scripted_dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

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

// Best of a few runs, in seconds. A result is dropped after the clock has stopped:
// the release of a large result is not the work measured.
template <class F>
double best(int runs, F f) {
    double bestSeconds = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            bestSeconds = std::min(bestSeconds, std::chrono::duration<double>(Clock::now() - t0).count());
        } else {
            const auto result = f();
            bestSeconds = std::min(bestSeconds, std::chrono::duration<double>(Clock::now() - t0).count());
        }
    }
    return bestSeconds;
}

// The floor under a result of `bytes`: a fresh buffer of that size written once.
// The system hands out the pages of a new allocation one fault at a time.
double freshWriteSeconds(qsizetype bytes) {
    return best(3, [bytes] {
        std::unique_ptr<char[]> buffer(new char[size_t(bytes)]);
        std::memset(buffer.get(), '0', size_t(bytes));
        volatile char keep = buffer[size_t(bytes) - 1];
        (void)keep;
    });
}

// coreutils basenc, which writes and reads the same digit forms (without a key),
// from a file to the null device; nothing when it cannot be run.
std::optional<double> basencSeconds(const QStringList& args, const QString& input) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("basenc"));
    if (program.isEmpty()) return std::nullopt;
    std::optional<double> bestSeconds;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.setStandardInputFile(input);
        p.setStandardOutputFile(QProcess::nullDevice());
        const auto t0 = Clock::now();
        p.start(program, args);
        if (!p.waitForStarted() || !p.waitForFinished(60000) || p.exitCode() != 0) return std::nullopt;
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        bestSeconds = std::min(bestSeconds.value_or(s), s);
    }
    return bestSeconds;
}

void benchCipher() {
    constexpr qsizetype kSize = 10 * 1000 * 1000;
    const QString plain = sampleText(kSize);
    const QString key = QStringLiteral("a rather long key of some forty characters");
    const QString hex = Cipher::encryptHex(plain, key);
    const QString binary = Cipher::encryptBinary(plain, key);
    if (Cipher::decryptHex(hex, key) != plain || Cipher::decryptBinary(binary, key) != plain)
        std::printf("  TEXT NOT BACK\n");

    // The same amounts as files for basenc: the plain bytes and their digit forms.
    QTemporaryDir dir;
    const auto save = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? f.fileName() : QString();
    };
    const QString plainFile = save("plain", ansi::encode(plain));
    const QString hexFile = save("hex", hex.toLatin1());
    const QString binaryFile = save("binary", binary.toLatin1());

    const double mb = double(kSize) / 1e6;
    const struct {
        const char* name;
        std::function<QString()> f;
        qsizetype resultChars;
        QStringList basencArgs;
        QString basencInput;
    } cases[] = {
        {"encryptHex", [&] { return Cipher::encryptHex(plain, key); }, 2 * kSize, {"--base16", "-w0"}, plainFile},
        {"decryptHex", [&] { return Cipher::decryptHex(hex, key); }, kSize, {"-d", "--base16"}, hexFile},
        {"encryptBinary", [&] { return Cipher::encryptBinary(plain, key); }, 8 * kSize, {"--base2msbf", "-w0"},
         plainFile},
        {"decryptBinary", [&] { return Cipher::decryptBinary(binary, key); }, kSize, {"-d", "--base2msbf"},
         binaryFile},
    };
    std::printf("cipher alone, %.0f MB of plain text (MB/s of plain text)\n", mb);
    for (const auto& c : cases) {
        const double s = best(5, c.f);
        const double floor = freshWriteSeconds(c.resultChars * qsizetype(sizeof(QChar)));
        const std::optional<double> peer = basencSeconds(c.basencArgs, c.basencInput);
        std::printf("  %-14s %7.1f ms %7.1f MB/s | one thread filling a fresh %4lld MB: %6.1f ms | basenc %s: ",
                    c.name, s * 1e3, mb / s, static_cast<long long>(c.resultChars * 2 / 1000000), floor * 1e3,
                    qPrintable(c.basencArgs.join(u' ')));
        if (peer) std::printf("%6.1f ms %7.1f MB/s\n", *peer * 1e3, mb / *peer);
        else std::printf("not run\n");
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
        // The floor: a bare QTextEdit of the control's size and font, wrapping anywhere
        // as the control does for such a run, given the same enciphered text.
        QTextEdit bare;
        bare.document()->setDefaultFont(text1->document()->defaultFont());
        bare.setWordWrapMode(QTextOption::WrapAnywhere);
        bare.resize(text1->size());
        bare.show();
        std::printf("whole command in the main window (prompt scripted), until the window is idle;\n"
                    "memory: the peak above what the process held before the step\n");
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
                dialogs.answerInput(key);  // typed again
                long before = bench::resetPeak();
                t0 = Clock::now();
                (main.*form.encrypt)();
                QCoreApplication::processEvents();
                const double encrypt = secondsSince(t0);
                const long encryptPeak = bench::peakMb() - before;

                dialogs.answerInput(key);
                t0 = Clock::now();
                (main.*form.decrypt)();
                QCoreApplication::processEvents();
                const double decrypt = secondsSince(t0);

                std::printf("  %-6s %5lld KB: Encrypt %9.1f ms +%4ld MB (Text %.1f, cipher %.1f, the rest the control)"
                            ", Decrypt %9.1f ms, text back: %s\n",
                            form.name, static_cast<long long>(size / 1000), encrypt * 1e3, encryptPeak, read * 1e3,
                            cipher * 1e3, decrypt * 1e3, text1->Text() == current ? "yes" : "NO");

                before = bench::resetPeak();
                t0 = Clock::now();
                bare.setPlainText(enciphered);
                QCoreApplication::processEvents();
                const double floor = secondsSince(t0);
                std::printf("  %-6s %5lld KB: bare QTextEdit given the enciphered text %9.1f ms +%4ld MB\n", form.name,
                            static_cast<long long>(size / 1000), floor * 1e3, bench::peakMb() - before);
                bare.clear();
                QCoreApplication::processEvents();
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
