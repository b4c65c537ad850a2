/*
 * Builds the calculator window and turns key clicks into calls on the CalculatorState it holds; no
 * arithmetic is done here. The constructor makes the display and the keys, connects them, centres
 * the window and ends with Form_Load, which gives the display its first text. A click handler lets
 * the state make its transition and then calls showDisplay, which copies the state's display text
 * to the label. The names cmdEq and cmdPM go against their captions: cmdEq changes the sign and
 * cmdPM is equals, in this window and in the state alike.
 */
#include "calculator/calculator.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "ui/captions.h"
#include "ui/platform.h"

namespace {

// Qt substitutes another face where this one is not installed, so text widths differ between
// systems and have to be measured.
QFont sansSerif(double points) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    return f;
}

// The divide and pi keys need a face that has those two characters.
QFont symbols() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(12);
    return f;
}

// Takes its position in twips and gives the key the common size of 615 by 495. The parent owns the
// button and deletes it.
QPushButton* makeKey(QWidget* parent, const QString& name, const QString& caption, const QFont& font, int left,
                     int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(font);
    b->setGeometry(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(615),
                   ui::twipsToPixelsY(495));
    return b;
}

// The widest text that NumberToText can give the display: a sign, fifteen digits with
// their point and a three-digit exponent, all of the widest digit of the font.
QString widestDisplay(const QFontMetrics& fm) {
    // Digits need not be equally wide in a proportional face, so the widest is searched for.
    QChar digit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(digit)) digit = QChar(d);
    auto wider = [&fm](QChar a, QChar b) { return fm.horizontalAdvance(a) >= fm.horizontalAdvance(b) ? a : b; };
    return wider(u'-', u' ') + QString(digit) + u'.' + QString(14, digit) + u'E' + wider(u'+', u'-') +
           QString(3, digit);
}

// The display's design size is too small, at this platform's fonts, for the longest
// numbers: the font becomes smaller until the widest of them shows whole.
void fitDisplayFont(QLabel* display) {
    // The label itself serves as the measuring tool, so its text is kept here and put back at the
    // end.
    const QString shown = display->text();
    QFont f = display->font();
    // The sample is built again on each pass because the widest digit can change with the size.
    // The limit of 6 points ends the loop even if the text never fits: from 12 points that is at
    // most 24 steps of 0.25.
    for (;;) {
        display->setText(widestDisplay(QFontMetrics(f)));
        if (display->sizeHint().width() <= display->width() || f.pointSizeF() <= 6) break;
        f.setPointSizeF(f.pointSizeF() - 0.25);
        display->setFont(f);
    }
    display->setText(shown);
}

// Left and top edges in twips. The last column ends at 2640 + 615 = 3255, level with the right
// edge of the display at 120 + 3135.
constexpr int kColumns[5] = {120, 720, 1320, 2040, 2640};
constexpr int kRows[4] = {600, 1200, 1800, 2400};

}  // namespace

calculator::calculator(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("calculator"));
    setWindowTitle(QStringLiteral("Calculator"));
    setFixedSize(ui::twipsToPixelsX(3345), ui::twipsToPixelsY(2985));

    txtDisp = new QLabel(this);
    txtDisp->setObjectName(QStringLiteral("txtDisp"));
    txtDisp->setGeometry(ui::twipsToPixelsX(120), ui::twipsToPixelsY(120), ui::twipsToPixelsX(3135),
                         ui::twipsToPixelsY(375));
    txtDisp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    txtDisp->setLineWidth(1);
    txtDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDisp->setAutoFillBackground(true);
    txtDisp->setBackgroundRole(QPalette::Base);
    txtDisp->setForegroundRole(QPalette::Text);
    txtDisp->setFont(sansSerif(12));
    // Has to follow the geometry, frame and font settings, since the fit compares the label's size
    // hint with its real width.
    fitDisplayFont(txtDisp);

    const QFont digitFont = sansSerif(9.75);
    const QFont opFont = sansSerif(12);
    // Digits by row and column of the pad.
    const int pad[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const int d = pad[r][c];
            // The two places marked -1 in the bottom row are taken by the point and pi keys
            // further down.
            if (d < 0) continue;
            cmdNum[size_t(d)] = makeKey(this, QStringLiteral("cmdNum(%1)").arg(d), QString::number(d), digitFont,
                                        kColumns[c], kRows[r]);
        }
    struct OpKey {
        const char16_t* caption;
        int column, row;
    };
    // The order must match CalculatorState::kOperations, because the index is all that a click
    // passes on. Only the captions differ: "x" stands for "*" and the division sign for "/".
    const OpKey ops[5] = {{u"+", 3, 2}, {u"-", 4, 2}, {u"x", 3, 1}, {u"\u00F7", 4, 1}, {u"^", 3, 0}};
    for (int i = 0; i < 5; ++i) {
        // The conditional yields a temporary font, which the const reference keeps alive to the
        // end of the loop body.
        const QFont& font = i == 3 ? symbols() : i == 4 ? digitFont : opFont;
        cmdOp[size_t(i)] = makeKey(this, QStringLiteral("cmdOp(%1)").arg(i), QString::fromUtf16(ops[i].caption),
                                   font, kColumns[ops[i].column], kRows[ops[i].row]);
    }
    cmdAC = makeKey(this, QStringLiteral("cmdAC"), QStringLiteral("AC"), digitFont, kColumns[4], kRows[0]);
    cmdPt = makeKey(this, QStringLiteral("cmdPt"), QStringLiteral("."), sansSerif(13.5), kColumns[1], kRows[3]);
    cmdPi = makeKey(this, QStringLiteral("cmdPi"), QString(QChar(0x03C0)), symbols(), kColumns[2], kRows[3]);
    cmdEq = makeKey(this, QStringLiteral("cmdEq"), QStringLiteral("+ / -"), opFont, kColumns[3], kRows[3]);
    cmdPM = makeKey(this, QStringLiteral("cmdPM"), QStringLiteral("="), opFont, kColumns[4], kRows[3]);

    ui::fitCaptions(this);

    // The digit is captured by value, as the loop variable is gone by the time a key is clicked.
    for (int d = 0; d < 10; ++d)
        connect(cmdNum[size_t(d)], &QPushButton::clicked, this, [this, d] { cmdNum_Click(d); });
    for (int i = 0; i < 5; ++i)
        connect(cmdOp[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOp_Click(i); });
    connect(cmdAC, &QPushButton::clicked, this, &calculator::cmdAC_Click);
    connect(cmdPt, &QPushButton::clicked, this, &calculator::cmdPt_Click);
    connect(cmdPi, &QPushButton::clicked, this, &calculator::cmdPi_Click);
    connect(cmdEq, &QPushButton::clicked, this, &calculator::cmdEq_Click);
    connect(cmdPM, &QPushButton::clicked, this, &calculator::cmdPM_Click);

    // Without a primary screen the window keeps its default place. The available geometry leaves
    // out task bars and docks.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Comes last because it writes to txtDisp, which must exist by then.
    Form_Load();
}

void calculator::showDisplay() { txtDisp->setText(state_.display); }

void calculator::Form_Load() {
    state_.Form_Load();
    showDisplay();
}

// The state lives in the window and goes with it; the next opening starts afresh.
void calculator::Form_Unload() { state_.Form_Load(); }

void calculator::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QDialog::closeEvent(e);
}

// Only the title-bar box closes the window; Escape is no key of the calculator.
void calculator::keyPressEvent(QKeyEvent* e) {
    // QDialog's own handler would reject the dialog on Escape, so the key must not reach it.
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void calculator::cmdNum_Click(int index) {
    state_.cmdNum_Click(index);
    showDisplay();
}

// The index goes on unchecked and must be 0 to 4, the range of kOperations.
void calculator::cmdOp_Click(int index) {
    state_.cmdOp_Click(index);
    showDisplay();
}

void calculator::cmdPt_Click() {
    state_.cmdPt_Click();
    showDisplay();
}

void calculator::cmdPi_Click() {
    state_.cmdPi_Click();
    showDisplay();
}

void calculator::cmdEq_Click() {
    state_.cmdEq_Click();
    showDisplay();
}

void calculator::cmdPM_Click() {
    state_.cmdPM_Click();
    showDisplay();
}

void calculator::cmdAC_Click() {
    state_.cmdAC_Click();
    showDisplay();
}
