// Tools > Check Spelling: the walk over the active document.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <algorithm>
#include <utility>

#include "spelling/dictionary.h"
#include "ui/richtextbox.h"
#include "workspace/document_window.h"
#include "workspace/keyboard_focus.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Ortografia;

namespace {

bool g_walking = false;

// Pending events run every kPumpPositions positions at the latest, and sooner once
// kPumpMillis have passed: often enough that the window never freezes, rarely enough
// that the walk costs little more than its lookups.
constexpr qint32 kPumpPositions = 32768;
constexpr qint32 kClockPositions = 256;
constexpr qint64 kPumpMillis = 2;
// The steps before the walk read and index the dictionary in pieces: a step takes
// kPiecesPerStep of them, or fewer once kPumpMillis have passed (a loaded machine).
constexpr qsizetype kReadPiece = 65536;
constexpr qsizetype kIndexPiece = 4096;
constexpr int kPiecesPerStep = 4;

// Runs piece() until it reports that it is done, kPiecesPerStep times at most and
// for kPumpMillis at most; true when it is done.
template <class Piece>
bool oneStep(Piece piece) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kPiecesPerStep && clock.elapsed() < kPumpMillis; ++i)
        if (piece()) return true;
    return false;
}

// A widget placed in a toolbar is shown and hidden through its action; the widget
// itself follows at once rather than at the toolbar's next layout.
void showInToolbar(QToolBar* bar, QWidget* w, bool visible) {
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == w) a->setVisible(visible);
    w->setVisible(visible && bar->isVisible());
}

}  // namespace

void MDIForm1::mnuspell_Click() {
    // One check at a time: the menu and the toolbar stay usable while one runs.
    if (g_walking) return;
    const int slot = Module1::ActiveDocumentIndex();
    if (slot == Module1::kNoDocument) return;
    const QPointer<Form1> form = Module1::documents[size_t(slot)];
    if (!form) return;
    const QPointer<ui::RichTextBox> doc = form->text1;
    const QPointer<MDIForm1> self(this);
    // The walk stays with its document and stops when that document closes.
    auto present = [&] { return self && doc && Module1::documents[size_t(slot)] == form; };

    g_walking = true;
    SpellDocument = doc;
    auto pump = [&] {
        QCoreApplication::processEvents();
        return present() && SpellCancel != -1;
    };
    StatusBar1->setPanelText(1, QStringLiteral("Checking ... please wait"));
    StatusBar1->setPanelToolTip(1, QStringLiteral("Double Click here to Cancel Correction."));
    doc->setEnabled(false);
    // Each step of the start lies alone between two runs of the event loop, so that
    // no two add up: the repaint of the disabled document, the first read of the
    // text, the dictionary file in pieces, its index in pieces.
    bool go = pump();
    QString text;
    // The bar's range follows the text as corrections change its length.
    auto followLength = [&] {
        if (text.size() >= 1 && text.size() != ProgressBar1->maximum()) ProgressBar1->setMaximum(int(text.size()));
    };
    if (go) {
        text = doc->Text();
        showInToolbar(Toolbar2, ProgressBar1, true);
        followLength();
        go = pump();
    }
    if (go) {
        DictionaryReader reader;
        while (!oneStep([&] { return reader.read(kReadPiece); }) && (go = pump())) {
        }
        // A list read in part is no list: nothing may be looked up in it or added to it.
        SpellDictionary = go ? std::move(reader.text()) : QString();
    }
    if (go) go = pump();
    while (go && !oneStep([&] { return PrepareLookups(SpellDictionary, kIndexPiece); })) go = pump();
    if (go) go = pump();

    // Every read of the text is fresh: Text() is kept by the control until it changes,
    // and it can change only while events run (here or in the dialog).
    bool stop = !go;
    if (!stop) text = doc->Text(), followLength();
    if (!stop && CheckWordAt(1, text)) {
        stop = !present();
        if (!stop) text = doc->Text(), followLength();
    }
    QElapsedTimer clock;
    clock.start();
    qint64 lastPumpAt = 0;
    qint32 lastPumpPos = 0;
    for (qint32 p = 1; !stop && p <= text.size(); ++p) {
        if (SpellCancel == -1) break;
        // Nothing changes the text, the lists or the cancel flag until events run, so
        // the positions up to the next look at the clock are examined in one go.
        const qint32 last = std::min(qint32(text.size()), (p / kClockPositions + 1) * kClockPositions);
        const qint32 offer = NextOffer(text, p, last);
        if (offer <= last) {
            p = offer;
            if (CheckWordAt(p + 1, text)) {
                if (!present()) break;
                text = doc->Text();
                followLength();
                lastPumpAt = clock.elapsed();
                lastPumpPos = p;
            }
            continue;
        }
        p = last;
        if (p - lastPumpPos >= kPumpPositions || (p % kClockPositions == 0 && clock.elapsed() - lastPumpAt >= kPumpMillis)) {
            ProgressBar1->setValue(p);
            QCoreApplication::processEvents();
            if (!present()) break;
            text = doc->Text();
            followLength();
            lastPumpAt = clock.elapsed();
            lastPumpPos = p;
        }
    }

    SpellCancel = 0;
    if (self) {
        showInToolbar(Toolbar2, ProgressBar1, false);
        StatusBar1->setPanelText(1, QStringLiteral("Welcome to Quillmere."));
    }
    if (doc) doc->setEnabled(true);
    if (self) StatusBar1->setPanelToolTip(1, QString());
    // Disabling it sent the keys elsewhere; they come back with the document.
    if (self && doc && mdiArea()->currentSubWindow() == form) KeyboardFocus::toActiveDocument(this);
    SpellDocument = nullptr;
    g_walking = false;
}

void MDIForm1::StatusBar1_PanelDblClick(int panel) {
    // The message panel cancels a running check; at other times it does nothing.
    if (panel == 1 && g_walking) SpellCancel = -1;
}
