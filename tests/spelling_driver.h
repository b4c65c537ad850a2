#pragma once
// Answers the Check Spelling dialog while a check runs: every time the modal dialog
// is up, a zero-delay timer records what it offers and plays the next scripted step
// on it with real clicks and keys.
#include "support/qt_printers.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <ostream>
#include <functional>
#include <vector>

#include "spelling/spelling_dialog.h"
#include "spelling/dictionary.h"
#include "ui/richtextbox.h"
#include "workspace/main_window.h"


struct SpellOffer {
    QString word;          // Label1
    QString box;           // Text1 at opening
    bool boxFocused = false;
    int selStart = -1, selLength = -1;
    QString selText;
    bool docEnabled = true;
    QString panel, tip;
    bool progressVisible = false;
    int progressMax = 0;
};

class SpellDriver {
public:
    using Step = std::function<void(FOrt*)>;

    explicit SpellDriver(MDIForm1* main) : main_(main) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    // Steps played in order, one per timer tick while a dialog is up.
    SpellDriver& step(Step s) {
        script_.push_back(std::move(s));
        return *this;
    }
    SpellDriver& click(const char* button, const QString& typed = QString()) {
        return step([button, typed](FOrt* f) {
            if (!typed.isEmpty()) QTest::keyClicks(f->Text1, typed);
            QTest::mouseClick(f->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    }
    // The same step for each of the next n dialogs.
    SpellDriver& clickEach(int n, const char* button) {
        for (int i = 0; i < n; ++i) click(button);
        return *this;
    }

    std::vector<SpellOffer> offers;
    QStringList words() const {
        QStringList w;
        for (const SpellOffer& o : offers) w << o.word;
        return w;
    }
    // Dialogs that came with no step left (answered with Ca&ncel).
    int unscripted = 0;

private:
    void tick() {
        auto* f = qobject_cast<FOrt*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) return;
        // Keys and focus need the dialog active; the window system makes it so soon after it shows.
        if (!f->isActiveWindow() && waited_++ < 1000) return;
        waited_ = 0;
        if (!f->property("recorded").toBool()) {
            f->setProperty("recorded", true);
            record(f);
        }
        if (script_.empty()) {
            ++unscripted;
            QTest::mouseClick(f->BCancelar, Qt::LeftButton);
            return;
        }
        Step s = std::move(script_.front());
        script_.pop_front();
        s(f);
    }

    void record(FOrt* f) {
        SpellOffer o;
        o.word = f->Label1->text();
        o.box = f->Text1->text();
        o.boxFocused = QApplication::focusWidget() == f->Text1;
        if (ui::RichTextBox* doc = Ortografia::SpellDocument) {
            o.selStart = doc->SelStart();
            o.selLength = doc->SelLength();
            o.selText = doc->SelText();
            o.docEnabled = doc->isEnabled();
        }
        o.panel = main_->StatusBar1->panelText(1);
        o.tip = main_->StatusBar1->panel(1)->toolTip();
        o.progressVisible = main_->ProgressBar1->isVisible();
        o.progressMax = main_->ProgressBar1->maximum();
        offers.push_back(o);
    }

    MDIForm1* main_;
    QTimer timer_;
    std::deque<Step> script_;
    int waited_ = 0;
};
