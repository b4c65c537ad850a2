#include "ui/bullets.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>

namespace ui {

QTextListFormat bulletListFormat() {
    QTextListFormat f;
    f.setStyle(QTextListFormat::ListStyleUndefined);
    return f;
}

namespace {

bool isBullet(const QTextBlock& b) {
    const QTextList* list = b.textList();
    return list && list->format().style() == QTextListFormat::ListStyleUndefined;
}

// The format the paragraph's text starts with; an empty paragraph has only its mark.
QTextCharFormat leadingFormat(const QTextBlock& b) {
    const QTextBlock::iterator first = b.begin();
    return first.atEnd() ? b.charFormat() : first.fragment().charFormat();
}

}  // namespace

void paintBullets(QTextEdit* edit, const QRect& area) {
    QTextDocument* doc = edit->document();
    const QPointF offset(-edit->horizontalScrollBar()->value(), -edit->verticalScrollBar()->value());
    QPainter painter(edit->viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (QTextBlock b = edit->cursorForPosition(area.topLeft()).block(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        // Blocks below the laid-out part are not on screen yet.
        if (layout->lineCount() == 0) break;
        const QPointF top = offset + layout->position();
        if (top.y() > area.bottom()) break;
        if (!isBullet(b)) continue;
        QTextCharFormat f;
        f.setFont(doc->defaultFont());
        f.merge(leadingFormat(b));
        const QFont font(f.font(), edit->viewport());
        const QFontMetricsF metrics(font);
        // A disc a third of the line spacing, one blank's width before the first
        // line's text and centred on its height, as Qt draws its own.
        const qreal size = int(metrics.lineSpacing() / 3);
        const QRectF line = layout->lineAt(0).naturalTextRect();
        const QPointF at = (top + line.topLeft()).toPoint();
        const QRectF disc(at.x() - metrics.horizontalAdvance(u' ') - size, at.y() + int(metrics.height() / 2) - size / 2,
                          size, size);
        const QBrush text = f.foreground();
        painter.setBrush(text.style() == Qt::NoBrush ? edit->palette().brush(QPalette::Text) : text);
        painter.drawEllipse(disc);
    }
}

}  // namespace ui
