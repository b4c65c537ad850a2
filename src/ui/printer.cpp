#include "ui/printer.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>

namespace ui {
namespace {

// Lays out and draws the text from the top of a page; false when a new page fails.
bool drawText(QPainter& painter, QPrinter& printer, const QString& text) {
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal width = page.width();
    const qreal height = page.height();
    const QFontMetricsF metrics(painter.font(), &printer);
    qreal y = 0;
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& line : lines) {
        QTextLayout layout(line, painter.font(), &printer);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> laid;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            laid << l;
        }
        layout.endLayout();
        if (laid.isEmpty()) {
            y += metrics.lineSpacing();  // an empty line still takes its place
            continue;
        }
        for (QTextLine& l : laid) {
            if (y + l.height() > height && y > 0) {
                if (!printer.newPage()) return false;
                y = 0;
            }
            l.setPosition(QPointF(0, y));
            l.draw(&painter, QPointF(0, 0));
            y += l.height();
        }
    }
    return true;
}

}  // namespace

bool printPlainText(QPrinter& printer, const QString& text, int copies) {
    copies = std::max(1, copies);
    const bool printerCopies = printer.supportsMultipleCopies();
    printer.setCopyCount(printerCopies ? copies : 1);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool ok = true;
    const int runs = printerCopies ? 1 : copies;
    for (int i = 0; i < runs && ok; ++i) {
        if (i > 0) ok = printer.newPage();
        if (ok) ok = drawText(painter, printer, text);
    }
    const bool ended = painter.end();
    return ok && ended && printer.printerState() != QPrinter::Error;
}

}  // namespace ui
