// Reads and writes a generated 10 MB RTF document with mixed formatting and prints
// MB/s and memory, next to LibreOffice converting the same file to text.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "ui/rtf/rtf_codec.h"
#include "ui/rtf/rtf_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Works on the steady clock, so a change of the system time during a run cannot bend a figure.
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

constexpr double kMB = 1024.0 * 1024.0;

// kB of a line of /proc/self/status ("VmHWM", "VmRSS").
long statusKb(const char* key) {
    // The file is opened anew on each call, so the figures are those of this moment.
    std::ifstream f("/proc/self/status");
    std::string line;
    // The colon makes the whole key match, so a longer key that merely starts with the same
    // letters is passed over.
    const std::string prefix = std::string(key) + ":";
    // std::stol skips the blanks after the colon and stops at the unit: "VmRSS:   20480 kB" gives
    // 20480. The -1 below means that no line had the key.
    while (std::getline(f, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

// Starts a new peak for VmHWM.
void resetPeak() {
    // The kernel only ever raises VmHWM by itself. Without this write a later phase would report
    // the peak of an earlier one, such as generating the text.
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// RTF as word processors write it: a header with fonts, colours, styles and lists;
// paragraphs of runs in mixed formats, lists, tables, pictures, fields, text beyond ASCII.
std::string generate(size_t bytes) {
    // A fixed seed, so that the same build writes the same document for the same size and runs can
    // be compared.
    std::mt19937 rng(42);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "document", "paragraph",
                           "format", "reader", "caf\\'e9", "na\\'efve", "\\'80", "\\u1088?\\u1091?\\u1089?",
                           "\\u26085?\\u26412?", "\\{braces\\}", "back\\\\slash", "\\ldblquote quoted\\rdblquote",
                           "\\emdash", "tab\\tab stop"};
    // The body refers to these tables by number: fonts 0 to 3, colours 1 to 4, styles 0 and 1,
    // lists 1 and 2. Removing or renumbering an entry means changing the picks below too. The
    // colour table opens with an empty entry, so red192 is colour 2.
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\r\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif;}{\\f1\\fswiss\\fcharset0 Liberation Sans;}"
        "{\\f2\\fmodern\\fcharset0 DejaVu Sans Mono;}{\\f3\\fnil\\fcharset2 Symbol;}{\\f4\\fswiss\\fcharset204 Arial Cyr;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green112\\blue192;\\red0\\green128\\blue0;}\r\n"
        "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}}\r\n"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
        "\\fi-360\\li720}\\listid1}{\\list\\listtemplateid2{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid2}}\r\n"
        "{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid2\\listoverridecount0\\ls2}}\r\n"
        "{\\info{\\title Bench}{\\author Quillmere}}\r\n";
    auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            // The blank does more than part the words: it also ends a control word such as
            // \emdash, which would otherwise run into the letters after it.
            if (i) s += ' ';
            s += words[pick(0, int(std::size(words)) - 1)];
        }
        return s;
    };
    auto runs = [&] {
        std::string s;
        for (int r = pick(3, 14); r > 0; --r) {
            // Cases 0 to 7 take a tenth of the runs each and plain text takes the other two
            // tenths. Most formats sit in a group of their own, so the closing brace ends them.
            switch (pick(0, 9)) {
                case 0: s += "{\\b " + sentence(pick(1, 6)) + "}"; break;
                case 1: s += "{\\i " + sentence(pick(1, 6)) + "}"; break;
                case 2: s += "{\\ul " + sentence(pick(1, 6)) + "}"; break;
                case 3: s += "{\\f" + std::to_string(pick(0, 2)) + "\\fs" + std::to_string(pick(16, 40)) + " " +
                             sentence(pick(2, 8)) + "}"; break;
                case 4: s += "{\\cf" + std::to_string(pick(1, 4)) + " " + sentence(pick(1, 5)) + "}"; break;
                case 5: s += "{\\up6 " + sentence(1) + "}{\\dn6 " + sentence(1) + "}"; break;
                // Here bold is switched off by \b0 and not by the end of a group, so the reader
                // meets both ways of ending a format.
                case 6: s += "\\b " + sentence(2) + "\\b0 " + sentence(3); break;
                case 7: s += "{\\strike\\i " + sentence(pick(1, 4)) + "}"; break;
                default: s += sentence(pick(3, 12)); break;
            }
            s += ' ';
        }
        return s;
    };
    // A real picture: LibreOffice gives up a whole file over a broken one.
    QImage image(48, 48, QImage::Format_RGB32);
    // Noise hardly compresses: 48 x 48 pixels of 3 bytes are about 6.9 KB, which makes some 14 KB
    // of hex digits for each picture.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) image.setPixel(x, y, qRgb(pick(0, 255), pick(0, 255), pick(0, 255)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string picture = png.toHex().toStdString();
    int number = 0;
    // The size is checked between items, so the result passes the target by up to one item and the
    // closing brace. The caller therefore works with the real size.
    while (out.size() < bytes) {
        // Of twenty items, on average one is a heading, two are bullets, one is numbered, one is a
        // table row, one is a link or picture and fourteen are ordinary paragraphs.
        switch (pick(0, 19)) {
            case 0:
                out += "\\pard\\plain\\s1\\qc{\\f1\\fs32\\b " + sentence(pick(2, 5)) + "}\\par\r\n";
                break;
            case 1:
            case 2:
                out += "\\pard\\plain{\\listtext\\f3\\'b7\\tab}\\ls1\\ilvl0\\li720\\fi-360 " + runs() + "\\par\r\n";
                break;
            case 3:
                // The number is written out for readers that ignore \ls2, and it counts on through
                // the whole document, whatever stands between two items.
                out += "\\pard\\plain{\\listtext " + std::to_string(++number) + ".\\tab}\\ls2\\ilvl0\\li720\\fi-360 " +
                       runs() + "\\par\r\n";
                break;
            case 4:
                out += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl " + sentence(3) + "\\cell " +
                       sentence(4) + "\\cell {\\b " + sentence(2) + "}\\cell\\row\r\n";
                break;
            case 5:
                // One in ten of these is a picture, so about one item in 200. Neither form ends
                // with \par, so it runs into the item that follows.
                if (pick(0, 9) == 0) {
                    out += "{\\*\\shppict{\\pict\\pngblip\\picw48\\pich48 " + picture + "}}";
                } else {
                    out += "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt {\\ul\\cf3 link}}} ";
                }
                break;
            default:
                // A quarter of the paragraphs are justified and a fifth carry an indent of 0 to
                // 1440 twips. The blank before the runs ends the last control word.
                out += "\\pard\\plain\\s0" + std::string(pick(0, 3) ? "" : "\\qj") +
                       (pick(0, 4) ? "" : "\\li" + std::to_string(pick(0, 4) * 360)) + " " + runs() + "\\par\r\n";
                break;
        }
    }
    return out + "}";
}

// LibreOffice's time to convert the file to text, or a negative number without it.
double libreOffice(const QString& file, const QTemporaryDir& dir) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) return -1;
    // With a profile of its own the conversion neither depends on the user's settings nor gets
    // handed to a LibreOffice that is already running.
    const QString profile = QUrl::fromLocalFile(dir.filePath("profile")).toString();
    auto convert = [&](const QString& input) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice, {"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
                          "txt:Text", "--outdir", dir.filePath("out"), input});
        // Ten minutes at most. After the kill a second wait collects the process before its
        // QProcess is destroyed.
        if (!p.waitForFinished(600'000)) {
            p.kill();
            p.waitForFinished();
        }
        // Success is judged by the output file, not by the exit code: bench.rtf must have left
        // out/bench.txt.
        const bool done = QFile::exists(dir.filePath("out/" + QFileInfo(input).completeBaseName() + ".txt"));
        if (!done) std::printf("  LibreOffice failed: %s\n", p.readAll().constData());
        return done;
    };
    // A first start only sets the profile up; it is not counted.
    QFile small(dir.filePath("warm.rtf"));
    if (small.open(QIODevice::WriteOnly)) small.write("{\\rtf1 warm up\\par}");
    small.close();
    // The result is ignored; if this start fails, the counted one decides.
    convert(small.fileName());
    const auto start = Clock::now();
    if (!convert(file)) return -1;
    return seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The size is in MB and may be a fraction: 0.5 gives 524,288 bytes.
    const size_t target = argc > 1 ? size_t(std::stod(argv[1]) * kMB) : size_t(10 * kMB);

    const std::string rtf = generate(target);
    const double mb = double(rtf.size()) / kMB;
    // The generated text is pure ASCII, so each byte becomes one character. The copy is made
    // before the memory baselines are taken and so is not charged to the reader.
    const QString content = QString::fromLatin1(rtf.data(), qsizetype(rtf.size()));
    std::printf("RTF bench: %.2f MB of generated RTF\n", mb);

    double parseBest = 1e9;
    size_t paragraphs = 0, runs = 0;
    // Returns what generating left free in the heap. Otherwise the parser could fill those pages
    // without raising the resident size, and its peak would look too small.
    malloc_trim(0);
    const long rssModel = statusKb("VmRSS");
    resetPeak();
    // The best of three counts. Each model is freed at the end of its round, so the peak is not
    // that of three models together.
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const rtf::Document d = rtf::parse(rtf);
        parseBest = std::min(parseBest, seconds(start));
        paragraphs = d.paragraphs.size();
        runs = d.runs.size();
    }
    std::printf("  %zu paragraphs, %zu runs\n", paragraphs, runs);
    const double modelPeakMb = (statusKb("VmHWM") - rssModel) / 1024.0;
    std::printf("  parse into the codec's model:   %7.3f s  %8.1f MB/s  (peak +%.1f MB, %.1f x the file)\n",
                parseBest, mb / parseBest, modelPeakMb, modelPeakMb / mb);

    QTextDocument doc;
    const long rssBefore = statusKb("VmRSS");
    resetPeak();
    auto start = Clock::now();
    rtf::read(content, doc);
    const double readTime = seconds(start);
    const long peak = statusKb("VmHWM");
    malloc_trim(0);  // what the reader freed is not the document's
    const long rssAfter = statusKb("VmRSS");
    std::printf("  read into a QTextDocument:      %7.3f s  %8.1f MB/s  (%d blocks)\n", readTime, mb / readTime,
                doc.blockCount());

    start = Clock::now();
    // The rate printed for this step rests on the length of the text written, not on the size of
    // the input.
    const QString written = rtf::write(doc);
    const double writeTime = seconds(start);
    std::printf("  write from the QTextDocument:   %7.3f s  %8.1f MB/s  (%.2f MB written)\n", writeTime,
                double(written.size()) / kMB / writeTime, double(written.size()) / kMB);

    const double peakMb = (peak - rssBefore) / 1024.0;
    const double heldMb = (rssAfter - rssBefore) / 1024.0;
    std::printf("  memory while reading: peak +%.1f MB (%.1f x the file); the loaded document holds %.1f MB (%.1f x)\n",
                peakMb, peakMb / mb, heldMb, heldMb / mb);

    QTemporaryDir dir;
    const QString file = dir.filePath("bench.rtf");
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(rtf.data(), qint64(rtf.size()));
    f.close();
    const double lo = libreOffice(file, dir);
    // A negative time stands for a missing program as well as for a failed conversion.
    if (lo < 0) {
        std::printf("  LibreOffice: not available\n");
    } else {
        std::printf("  LibreOffice --convert-to txt:   %7.3f s  %8.1f MB/s\n", lo, mb / lo);
        // LibreOffice's time includes starting the program and writing the text file; ours is the
        // read alone, within this process.
        std::printf("  our read into a document is %.1f times as fast as LibreOffice's conversion\n", lo / readTime);
    }
    return 0;
}
