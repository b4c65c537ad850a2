/*
 * Panels are QLabels laid side by side, each stored with its width in twips. Callers count panels
 * from 1 while the vector counts from 0, and panel() does the range check for the accessors, so a
 * bad index reads as empty or zero and writes nothing.
 */
#include "ui/statusbar.h"

#include <QEvent>

#include "ui/platform.h"

namespace ui {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    addPanel(1440);  // the design's single panel
}

void StatusBar::addPanel(double widthTwips) {
    auto* label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setFixedWidth(twipsToPixelsX(widthTwips));
    // QLabel has no double-click signal, so the bar watches each label's events itself.
    label->installEventFilter(this);
    addWidget(label);
    panels_.push_back({label, widthTwips});
}

QLabel* StatusBar::panel(int index) const {
    // The check precedes the cast: index 0 would otherwise become a huge size_t.
    if (index < 1 || index > panelCount()) return nullptr;
    return panels_[size_t(index - 1)].label;
}

QString StatusBar::panelText(int index) const {
    const QLabel* p = panel(index);
    return p ? p->text() : QString();
}

void StatusBar::setPanelText(int index, const QString& text) {
    if (QLabel* p = panel(index)) p->setText(text);
}

double StatusBar::panelWidth(int index) const {
    return panel(index) ? panels_[size_t(index - 1)].width : 0;
}

void StatusBar::setPanelWidth(int index, double widthTwips) {
    if (QLabel* p = panel(index)) {
        // The twips are kept as given, since the label's width is in pixels and may be rounded.
        panels_[size_t(index - 1)].width = widthTwips;
        p->setFixedWidth(twipsToPixelsX(widthTwips));
    }
}

void StatusBar::setPanelToolTip(int index, const QString& tip) {
    if (QLabel* p = panel(index)) p->setToolTip(tip);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (size_t i = 0; i < panels_.size(); ++i)
            if (panels_[i].label == watched) emit panelDoubleClicked(int(i) + 1);
    }
    return QStatusBar::eventFilter(watched, e);
}

}  // namespace ui
