// Form8, the start-up splash window.
#include "workspace/splash_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/platform.h"
#include "workspace/main_window.h"

// Changes only the text colour: the label's palette is copied, altered and set again, so its other
// colours stay.
void setLabelColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, int leftTwips, int topTwips) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(20.25);
    l->setFont(f);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events arrive only while a button is held. Each widget needs its own
    // setting, so the window turns it on for itself as well.
    l->setMouseTracking(true);
    l->move(ui::twipsToPixelsX(leftTwips), ui::twipsToPixelsY(topTwips));
    l->adjustSize();  // sized to its text
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

}  // namespace

Form8::Form8(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      picture_(QStringLiteral(":/pictures/splash.png")) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(ui::programName());
    setFixedSize(ui::twipsToPixelsX(6435), ui::twipsToPixelsY(3990));
    setMouseTracking(true);
    Label1 = makeLabel(this, QStringLiteral("Continue"), 3480, 3480);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = makeLabel(this, QStringLiteral("Exit"), 5520, 3480);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The labels are plain QLabels with no click or hover signals, so the window watches their
    // mouse events in eventFilter.
    Label1->installEventFilter(this);
    Label2->installEventFilter(this);
    ui::fitCaptions(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Form8::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Scales the picture to fill the window, whatever its own size.
    p.drawPixmap(rect(), picture_);
}

void Form8::mouseMoveEvent(QMouseEvent*) { Form_MouseMove(); }

// Turns the labels' raw mouse events into the MouseMove and Click handlers. Moves and left
// releases end here; a left press is only remembered in pressed_ and goes on to the label.
bool Form8::eventFilter(QObject* watched, QEvent* e) {
    // If a move were passed on, the label would ignore it and Qt would offer it to the window,
    // whose Form_MouseMove would turn the red label black again.
    if (e->type() == QEvent::MouseMove && (watched == Label1 || watched == Label2)) {
        if (watched == Label1) Label1_MouseMove();
        else Label2_MouseMove();
        return true;  // the window's own MouseMove is for the picture outside the labels
    }
    const bool label = watched == Label1 || watched == Label2;
    if (label && e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        pressed_ = static_cast<QLabel*>(watched);
    // With no press remembered, pressed_ is null and the comparison with watched fails first, so
    // its rectangle is never read.
    if (label && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // The label that took the press gets the release wherever it happens: it counts
        // as a click only over that same label.
        const bool click = watched == pressed_ &&
                           pressed_->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint());
        pressed_ = nullptr;
        if (click && watched == Label1) Label1_Click();
        else if (click) Label2_Click();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void Form8::Form_MouseMove() {
    setLabelColor(Label1, Qt::black);
    setLabelColor(Label2, Qt::black);
}

// Each of the three MouseMove handlers sets both labels, so at most one is red even when the
// pointer goes straight from one to the other.
void Form8::Label1_MouseMove() {
    setLabelColor(Label1, QColor(255, 0, 0));
    setLabelColor(Label2, Qt::black);
}

void Form8::Label2_MouseMove() {
    setLabelColor(Label1, Qt::black);
    setLabelColor(Label2, QColor(255, 0, 0));
}

// Runs inside this window's own event filter, so the splash is deleted through deleteLater, once
// control is back in the event loop. The main window has no parent and deletes itself when closed.
void Form8::Label1_Click() {
    close();
    deleteLater();
    auto* main = new MDIForm1();
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->Show();
}

void Form8::Label2_Click() { ui::endProgram(); }
