#include "ui/printer.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace ui {
namespace {

struct LaidOutText {
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    std::vector<std::vector<QTextLine>> pages;  // each line placed on its page
};

// Lays the text out in pages from the top of each page.
LaidOutText layOut(QPrinter& printer, const QString& text) {
    LaidOutText out;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal width = page.width();
    const qreal height = page.height();
    const QFont font(QFont(), &printer);
    const QFontMetricsF metrics(font, &printer);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.pages.emplace_back();
    qreal y = 0;
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& line : lines) {
        auto layout = std::make_unique<QTextLayout>(line, font, &printer);
        layout->setTextOption(option);
        layout->beginLayout();
        QList<QTextLine> laid;
        for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) {
            l.setLineWidth(width);
            laid << l;
        }
        layout->endLayout();
        if (laid.isEmpty()) {
            y += metrics.lineSpacing();  // an empty line still takes its place
            continue;
        }
        for (QTextLine& l : laid) {
            if (y + l.height() > height && y > 0) {
                out.pages.emplace_back();
                y = 0;
            }
            l.setPosition(QPointF(0, y));
            out.pages.back().push_back(l);
            y += l.height();
        }
        out.paragraphs.push_back(std::move(layout));
    }
    return out;
}

PageChoice choiceOf(const QPrinter& printer, int copies, bool printerCopies) {
    PageChoice choice;
    if (printer.printRange() == QPrinter::PageRange) choice.ranges = printer.pageRanges();
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    choice.copies = printerCopies ? 1 : copies;
    choice.collate = printer.collateCopies();
    return choice;
}

}  // namespace

std::vector<int> pagesToPrint(int pageCount, const PageChoice& choice) {
    std::vector<int> pages;
    for (int n = 1; n <= pageCount; ++n)
        if (choice.ranges.isEmpty() || choice.ranges.contains(n)) pages.push_back(n);
    if (choice.lastPageFirst) std::reverse(pages.begin(), pages.end());
    std::vector<int> out;
    const int copies = std::max(1, choice.copies);
    if (choice.collate) {
        for (int c = 0; c < copies; ++c) out.insert(out.end(), pages.begin(), pages.end());
    } else {
        for (int n : pages) out.insert(out.end(), size_t(copies), n);
    }
    return out;
}

bool printPlainText(QPrinter& printer, const QString& text, int copies) {
    copies = std::max(1, copies);
    const bool printerCopies = printer.supportsMultipleCopies();
    printer.setCopyCount(printerCopies ? copies : 1);
    const LaidOutText laid = layOut(printer, text);
    const std::vector<int> order = pagesToPrint(int(laid.pages.size()), choiceOf(printer, copies, printerCopies));
    if (order.empty()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool ok = true;
    for (size_t i = 0; i < order.size() && ok; ++i) {
        if (i > 0) ok = printer.newPage();
        if (!ok) break;
        for (const QTextLine& line : laid.pages[size_t(order[i] - 1)]) line.draw(&painter, QPointF(0, 0));
    }
    const bool ended = painter.end();
    return ok && ended && printer.printerState() != QPrinter::Error;
}

}  // namespace ui
