// Open and save of a 10 MB plain-text file and a 10 MB rich-text file through the
// file commands of a loaded main window. Prints the times and the peak memory of
// each step; no pass or fail.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QMdiArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "bench_support.h"
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "common/textfile.h"
#include "ui/layout_limits.h"
#include "ui/platform.h"
#include "ui/rtf/rtf_codec.h"
#include "ui/scripted_dialogs.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr qsizetype kSize = 10 * 1000 * 1000;

// Words of a few letters in lines of about 70, CR LF line ends.
QByteArray plainSample(qsizetype size) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> len(1, 9), letter('a', 'z');
    QByteArray out;
    out.reserve(size + 100);
    qsizetype lineStart = 0;
    while (out.size() < size) {
        for (int n = len(rng); n > 0; --n) out += char(letter(rng));
        if (out.size() - lineStart > 70) {
            out += "\r\n";
            lineStart = out.size();
        } else {
            out += ' ';
        }
    }
    return out;
}

// The same kind of text as RTF: every few words bold, italic or in another size.
QByteArray rtfSample(qsizetype size) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> len(1, 9), letter('a', 'z'), style(0, 7);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                     "\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\pard\\f0\\fs20 ";
    out.reserve(size + 100);
    qsizetype lineStart = out.size();
    while (out.size() < size) {
        QByteArray word;
        for (int n = len(rng); n > 0; --n) word += char(letter(rng));
        switch (style(rng)) {
            case 0: out += "{\\b " + word + "}"; break;
            case 1: out += "{\\i " + word + "}"; break;
            case 2: out += "{\\f1\\fs28 " + word + "}"; break;
            case 3: out += "{\\cf1 " + word + "}"; break;
            default: out += word; break;
        }
        if (out.size() - lineStart > 70) {
            out += "\\par\r\n";
            lineStart = out.size();
        } else {
            out += ' ';
        }
    }
    return out + "}\r\n";
}

using bench::currentMb;
using bench::peakMb;
using bench::resetPeak;

double seconds(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void report(const char* step, double s) {
    std::printf("%-34s %8.3f s   peak %6ld MB   now %6ld MB\n", step, s, peakMb(), currentMb());
    std::fflush(stdout);
}

// The window after events have run and its text area has painted.
void shown(QTextEdit* edit) {
    QCoreApplication::processEvents();
    edit->viewport()->repaint();
}

// A step as the user meets it: from the action until the window shows its result.
void reportShown(const char* step, QTextEdit* edit, const std::function<void()>& act) {
    resetPeak();
    report(step, seconds([&] {
        act();
        shown(edit);
    }));
}

// The peer: LibreOffice's conversion of the same file to text, with a profile of its own.
void benchLibreOffice(const QString& dir, const QString& path) {
    const QString out = dir + "/libreoffice";
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    const double s = seconds([&] {
        lo.start(QStringLiteral("libreoffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + dir + "/lo-profile", QStringLiteral("--headless"),
                  QStringLiteral("--convert-to"), QStringLiteral("txt:Text"), QStringLiteral("--outdir"), out, path});
        lo.waitForFinished(300'000);
    });
    if (lo.exitStatus() != QProcess::NormalExit || lo.exitCode() != 0) {
        std::printf("  LibreOffice --convert-to txt      not available\n");
        return;
    }
    std::printf("  LibreOffice --convert-to txt     %8.3f s   (a first run makes its profile: %s)\n", s,
                QFile::exists(out) ? "written" : "nothing written");
}

void benchFile(MDIForm1& main, ui::ScriptedDialogs& dialogs, const QString& dir, const char* name,
               const QByteArray& bytes) {
    const QString path = dir + "/" + name;
    const QString savedPath = dir + "/saved-" + name;
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::printf("%s: %.1f MB\n", name, double(bytes.size()) / 1e6);
    main.mnunew_Click();
    const int s = Module1::ActiveDocumentIndex();
    Form1* form = Module1::documents[size_t(s)];

    // The parts of Open: reading the file, and the load with its layout.
    resetPeak();
    QString content;
    report("  read (Windows-1252, line rule)", seconds([&] { textfile::readDocumentFile(path, content); }));
    resetPeak();
    report("  load into the control", seconds([&] { form->text1->setTextRTF(content); }));
    content.clear();
    form->text1->setText(QString());

    resetPeak();
    dialogs.answerOpen(path);
    // Ready to edit: loaded, laid out as far as the window shows, painted, and a key typed.
    const double open = seconds([&] {
        main.mnuOpen_Click();
        shown(form->text1);
    });
    report("  open until shown", open);
    resetPeak();
    const double key = seconds([&] {
        QTest::keyClick(form->text1, Qt::Key_X);
        shown(form->text1);
    });
    report("  first key typed", key);
    std::printf("  open and a key shown, together   %8.3f s\n", open + key);
    resetPeak();
    const double end = seconds([&] {
        form->text1->verticalScrollBar()->setValue(form->text1->verticalScrollBar()->maximum());
        shown(form->text1);
    });
    report("  scroll to the end", end);

    resetPeak();
    const double save = seconds([&] { main.mnuSave_Click(); });
    report("  Save (plain form)", save);
    resetPeak();
    dialogs.answerSave(savedPath);
    const double saveAs = seconds([&] { main.mnuSaveAs_Click(); });
    report("  Save As (rich form)", saveAs);
    std::printf("  written: plain %.1f MB, rich %.1f MB\n", double(QFile(path).size()) / 1e6,
                double(QFile(savedPath).size()) / 1e6);

    benchLibreOffice(dir, path);

    Module1::modified[size_t(s)] = false;
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Documents at each of the layout's limits: open, scroll to the end, and a key at the
// top (which moves every paragraph after it), each of them meant to stay within a second.
void benchLimits(MDIForm1& main, ui::ScriptedDialogs& dialogs, const QString& dir) {
    const ui::LayoutLimits limits = ui::defaultLayoutLimits();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const qsizetype lines = limits.paragraphs - 1;  // Open adds the last, empty one
    const qsizetype lineLength = std::min<qsizetype>(limits.characters / limits.paragraphs, 70);
    QByteArray manyLines;
    for (qsizetype i = 0; i < lines; ++i) manyLines += QByteArray(lineLength, 'x') + "\r\n";
    QByteArray longLines;
    const QByteArray longLine = plainSample(limits.paragraphLength).left(limits.paragraphLength).replace("\r\n", "  ");
    for (qsizetype chars = 0; chars + longLine.size() <= limits.characters; chars += longLine.size())
        longLines += longLine + "\r\n";
    const Case cases[] = {
        {"most paragraphs", manyLines},
        {"longest paragraph", QByteArray(limits.paragraphLength, 'x')},
        {"most characters, in the longest paragraphs", longLines},
    };
    for (const Case& c : cases) {
        const QString path = dir + "/limit.txt";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(c.bytes);
        f.close();
        std::printf("at the limit, %s: %.1f MB\n", c.name, double(c.bytes.size()) / 1e6);
        main.mnunew_Click();
        const int s = Module1::ActiveDocumentIndex();
        Form1* form = Module1::documents[size_t(s)];
        dialogs.answerOpen(path);
        QTextEdit* edit = form->text1;
        reportShown("  open until shown", edit, [&] { main.mnuOpen_Click(); });
        if (edit->document()->isEmpty()) std::printf("  refused: the limits do not hold\n");
        reportShown("  scroll to the end", edit,
                    [&] { edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum()); });
        form->text1->setSelStart(0);
        QCoreApplication::processEvents();
        reportShown("  key at the top", edit, [&] { QTest::keyClick(edit, Qt::Key_X); });
        Module1::modified[size_t(s)] = false;
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Prose with one line of 100,000 characters and no blank in the middle: the control
// wraps only that paragraph anywhere (its own layout); beside it Qt's layout wrapping
// the whole document anywhere, as the control did before. Each: open until shown,
// the scroll bar to the end, Ctrl+End, a key there, a key at the top, and a new
// paragraph there.
void benchLongRun(MDIForm1& main, ui::ScriptedDialogs& dialogs, const QString& dir) {
    const QByteArray bytes = plainSample(kSize / 2) + "\r\n" + QByteArray(100'000, 'q') + "\r\n" + plainSample(kSize / 2);
    const QString path = dir + "/long-run.txt";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::printf("prose with one unbroken line of 100,000 characters: %.1f MB\n", double(bytes.size()) / 1e6);
    const auto steps = [](QTextEdit* edit, const std::function<void()>& open) {
        reportShown("    open until shown", edit, open);
        reportShown("    scroll bar to the end", edit,
                    [&] { edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum()); });
        reportShown("    Ctrl+End", edit, [&] { QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier); });
        reportShown("    a key at the end", edit, [&] { QTest::keyClick(edit, Qt::Key_X); });
        QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
        shown(edit);
        reportShown("    a key at the top", edit, [&] { QTest::keyClick(edit, Qt::Key_X); });
        reportShown("    Enter at the top (all below move)", edit, [&] { QTest::keyClick(edit, Qt::Key_Return); });
    };
    main.mnunew_Click();
    const int s = Module1::ActiveDocumentIndex();
    Form1* form = Module1::documents[size_t(s)];
    std::printf("  the control (its layout wraps that paragraph anywhere)\n");
    steps(form->text1, [&] {
        dialogs.answerOpen(path);
        main.mnuOpen_Click();
    });
    {
        QTextEdit bare;
        bare.document()->setDefaultFont(form->text1->document()->defaultFont());
        bare.setWordWrapMode(QTextOption::WrapAnywhere);
        bare.resize(form->text1->size());
        bare.show();
        QCoreApplication::processEvents();
        const QString text = QString::fromLatin1(bytes).remove(u'\r');
        std::printf("  bare QTextEdit, Qt's layout wrapping the whole document anywhere\n");
        steps(&bare, [&] { bare.setPlainText(text); });
    }
    Module1::modified[size_t(s)] = false;
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The floor, measured last so that its memory stays out of the figures above: a bare
// QTextEdit of the document's size and font taking the same plain text, and the same
// with Latin text shaped (which the control skips).
void benchFloor(MDIForm1& main, const QByteArray& bytes) {
    main.mnunew_Click();
    const ui::RichTextBox* box = Module1::documents[size_t(Module1::ActiveDocumentIndex())]->text1;
    QTextEdit bare;
    bare.document()->setDefaultFont(box->document()->defaultFont());
    bare.resize(box->size());
    bare.show();
    QCoreApplication::processEvents();
    const QString text = QString::fromLatin1(bytes).remove(u'\r');
    std::printf("floor: %.1f MB of plain text\n", double(bytes.size()) / 1e6);
    const auto load = [&] {
        bare.document()->setPlainText(text);
        bare.setTextCursor(QTextCursor(bare.document()));
    };
    resetPeak();
    report("  bare QTextEdit", seconds(load));
    QFont shaped = bare.document()->defaultFont();
    shaped.setStyleStrategy(QFont::PreferDefault);
    bare.document()->setPlainText(QString());
    bare.document()->setDefaultFont(shaped);
    resetPeak();
    report("  bare QTextEdit, text shaped", seconds(load));
}

// The floor of rich text: the cheapest fill that Qt's public API offers for the parsed
// runs, one insert per run with each format built once, into a detached document that a
// bare QTextEdit then shows; beside it the same text without formats, one insert per
// paragraph, which shows what the runs cost, and ours, which lays out the document's
// piece table in one step (and the run-by-run fill it falls back to).
void benchRichFloor(MDIForm1& main, const QByteArray& bytes) {
    main.mnunew_Click();
    const ui::RichTextBox* box = Module1::documents[size_t(Module1::ActiveDocumentIndex())]->text1;
    QTextEdit bare;
    bare.resize(box->size());
    bare.show();
    QCoreApplication::processEvents();
    const QString content = QString::fromLatin1(bytes);
    rtf::Document model;
    const double parse = seconds([&] { model = rtf::readModel(content); });
    std::printf("floor: rich text of %.1f MB, %zu paragraphs, %zu runs, %zu formats\n", double(bytes.size()) / 1e6,
                model.paragraphs.size(), model.runs.size(), model.formats.size());
    report("  parse into the model", parse);
    std::vector<QTextCharFormat> formats;
    for (const rtf::CharFormat& f : model.formats) {
        QTextCharFormat q;
        if (f.font >= 0) q.setFontFamilies({QString::fromStdU16String(model.fonts[size_t(f.font)])});
        q.setFontPointSize(f.halfPoints / 2.0);
        q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        q.setFontItalic(f.italic);
        q.setFontUnderline(f.underline);
        q.setFontStrikeOut(f.strike);
        if (f.color >= 0) q.setForeground(QColor(QRgb(0xFF000000u | uint32_t(f.color))));
        formats.push_back(q);
    }
    const auto view = [](std::u16string_view s) {
        return QString::fromRawData(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
    };
    const auto showDocument = [&](const std::function<void(QTextDocument&)>& fill) {
        auto* doc = new QTextDocument(&bare);
        doc->setDefaultFont(box->document()->defaultFont());
        doc->setUndoRedoEnabled(false);
        fill(*doc);
        bare.setDocument(doc);
        shown(&bare);
    };
    const auto show = [&](const std::function<void(QTextCursor&)>& fill) {
        showDocument([&](QTextDocument& doc) {
            QTextCursor cur(&doc);
            cur.beginEditBlock();
            fill(cur);
            cur.endEditBlock();
        });
    };
    resetPeak();
    report("  bare QTextEdit, same runs", seconds([&] {
               show([&](QTextCursor& cur) {
                   for (size_t i = 0; i < model.paragraphs.size(); ++i) {
                       const rtf::Paragraph& p = model.paragraphs[i];
                       if (i > 0) cur.insertBlock(QTextBlockFormat(), formats[p.markFormat]);
                       for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r)
                           cur.insertText(view(model.runText(model.runs[r])), formats[model.runs[r].format]);
                   }
               });
           }));
    resetPeak();
    report("  bare QTextEdit, text, no formats", seconds([&] {
               show([&](QTextCursor& cur) {
                   for (size_t i = 0; i < model.paragraphs.size(); ++i) {
                       if (i > 0) cur.insertBlock();
                       cur.insertText(view(model.paragraphText(model.paragraphs[i])));
                   }
               });
           }));
    resetPeak();
    report("  bare QTextEdit, our fill at once", seconds([&] {
               showDocument([&](QTextDocument& doc) { rtf::fill(doc, model, rtf::FillWay::AtOnce); });
           }));
    resetPeak();
    report("  bare QTextEdit, ours run by run", seconds([&] {
               showDocument([&](QTextDocument& doc) { rtf::fill(doc, model, rtf::FillWay::RunByRun); });
           }));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    ui::setProgramFolder(dir.path());
    MDIForm1 main;
    main.Show();
    main.tmrAutoSave->stop();
    QCoreApplication::processEvents();
    std::printf("baseline: now %ld MB\n", currentMb());

    const QByteArray plain = plainSample(kSize);
    benchFile(main, dialogs, dir.path(), "plain.txt", plain);
    const QByteArray rich = rtfSample(kSize);
    benchFile(main, dialogs, dir.path(), "rich.rtf", rich);
    benchLimits(main, dialogs, dir.path());
    benchLongRun(main, dialogs, dir.path());
    benchFloor(main, plain);
    benchRichFloor(main, rich);
    return 0;
}
