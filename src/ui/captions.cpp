#include "ui/captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "ui/platform.h"

namespace ui {
namespace {

constexpr const char* kSizeToCaption = "sizeToCaption";

// The room a button's style leaves for its text.
QSize textRoom(const QAbstractButton* b, QStyle::SubElement element) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return b->style()->subElementRect(element, &opt, b).size();
}

// The size a control needs to show its caption; a control without one keeps its size.
QSize captionSize(const QWidget* w) {
    const QSize now = w->size();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty()) return now;
        if (l->wordWrap()) return {now.width(), std::max(now.height(), l->heightForWidth(now.width()))};
        return l->property(kSizeToCaption).toBool() ? l->sizeHint() : now.expandedTo(l->sizeHint());
    }
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || b->text().isEmpty()) return now;
    QStyle::SubElement element;
    if (qobject_cast<const QCheckBox*>(b)) element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b)) element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton*>(b)) element = QStyle::SE_PushButtonContents;
    else return now;
    const QSize room = textRoom(b, element);
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    return now + QSize(std::max(0, text.width() - room.width()), std::max(0, text.height() - room.height()));
}

// Plain containers whose children stand at fixed places; other widgets place their own parts.
bool holdsPlacedControls(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return !w->layout() && (w->isWindow() || m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
                            qobject_cast<const QGroupBox*>(w));
}

struct Placed {
    QWidget* widget;
    QRect old;
    std::array<int, 2> length;  // new width and height
    std::array<int, 2> grow{};  // how much longer than before, never negative
    std::array<int, 2> shift{};
};

int start(const QRect& r, int axis) { return axis == 0 ? r.x() : r.y(); }
int length(const QRect& r, int axis) { return axis == 0 ? r.width() : r.height(); }
int end(const QRect& r, int axis) { return start(r, axis) + length(r, axis); }
// Whether two rectangles share some of the other axis, so one stands beside the other on this one.
bool side(const QRect& a, const QRect& b, int axis) {
    const int across = 1 - axis;
    return start(a, across) < end(b, across) && start(b, across) < end(a, across);
}

// How much of a gap a grown control may take before what stands beyond it has to move:
// a caption keeps a little room beside it, and less above and below, where its line
// height already leaves some.
int slack(int gap, int axis) { return std::max(0, gap - (axis == 0 ? twipsToPixelsX(60) : twipsToPixelsY(15))); }

// Moves and grows the controls of one axis inside a parent of the given length;
// returns how much longer the parent must become.
int solve(std::vector<Placed>& items, int axis, int firstStart, int parentLength) {
    int lowest = INT_MAX;
    for (const Placed& p : items) lowest = std::min(lowest, start(p.old, axis));
    const int lead = items.empty() ? 0 : std::max(0, firstStart - lowest);  // below a frame's title
    for (Placed& p : items) {
        p.shift[axis] = lead;
        p.grow[axis] = std::max(0, p.length[axis] - length(p.old, axis));
    }
    // A longest-path relaxation: each round only raises values, and the controls are few.
    for (size_t round = 0; round <= items.size() + 1; ++round) {
        bool changed = false;
        auto raise = [&changed](int& value, int atLeast) {
            if (atLeast > value) {
                value = atLeast;
                changed = true;
            }
        };
        for (Placed& a : items)
            for (Placed& b : items) {
                if (&a == &b) continue;
                // What stands beyond a control moves with it, once the control has used the spare gap.
                const int gap = start(b.old, axis) - end(a.old, axis);
                if (gap >= 0 && side(a.old, b.old, axis))
                    raise(b.shift[axis], a.shift[axis] + std::max(0, a.grow[axis] - slack(gap, axis)));
                // Controls lined up on one edge stay lined up.
                if (std::abs(start(a.old, axis) - start(b.old, axis)) <= 1) raise(b.shift[axis], a.shift[axis]);
                // A control drawn around another grows with it.
                if (a.old.contains(b.old))
                    raise(a.grow[axis], b.shift[axis] + b.grow[axis] - a.shift[axis] -
                                            slack(end(a.old, axis) - end(b.old, axis), axis));
            }
        if (!changed) break;
    }
    int oldEnd = 0, newEnd = 0;
    for (Placed& p : items) {
        if (p.grow[axis] > 0) p.length[axis] = std::max(p.length[axis], length(p.old, axis) + p.grow[axis]);
        oldEnd = std::max(oldEnd, end(p.old, axis));
        newEnd = std::max(newEnd, start(p.old, axis) + p.shift[axis] + p.length[axis]);
    }
    return std::max(0, newEnd - oldEnd - slack(parentLength - oldEnd, axis));
}

// Fits the controls inside `parent`; returns how much larger `parent` must become.
QSize fitInside(QWidget* parent) {
    if (!holdsPlacedControls(parent)) return QSize(0, 0);
    std::vector<Placed> items;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        const QSize grown = captionSize(w) + fitInside(w);
        items.push_back({w, w->geometry(), {grown.width(), grown.height()}});
    }
    const QRect inner = qobject_cast<QGroupBox*>(parent) ? parent->contentsRect() : QRect(0, 0, 0, 0);
    const QSize growth(solve(items, 0, inner.x(), parent->width()), solve(items, 1, inner.y(), parent->height()));
    for (const Placed& p : items) {
        const QRect now(p.old.topLeft() + QPoint(p.shift[0], p.shift[1]), QSize(p.length[0], p.length[1]));
        if (now != p.old) p.widget->setGeometry(now);
    }
    return growth;
}

}  // namespace

void sizeToCaption(QLabel* label) { label->setProperty(kSizeToCaption, true); }

void fitCaptions(QWidget* window) {
    const QSize growth = fitInside(window);
    if (growth.isNull()) return;
    const QSize size = window->size() + growth;
    if (window->minimumSize() == window->maximumSize()) window->setFixedSize(size);
    else window->resize(size);
}

}  // namespace ui
