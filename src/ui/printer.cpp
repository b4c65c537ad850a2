#include "ui/printer.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace ui {
namespace {

// Breaks the text into pages, one page at a time, so that a long text never has to be
// laid out whole: each page is laid out again when it is drawn.
class Pager {
public:
    // Where a page starts: a paragraph and its first line on that page.
    struct Start {
        qsizetype paragraph = 0;
        int line = 0;
    };

    Pager(QPrinter& printer, const QString& text)
        : printer_(printer),
          font_(QFont(), &printer),
          paragraphs_(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        width_ = page.width();
        height_ = page.height();
        lineSpacing_ = QFontMetricsF(font_, &printer).lineSpacing();
        option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // Lays out the page that begins at start, drawing its lines when a painter is given;
    // returns where the next page begins, or nothing after the last page.
    std::optional<Start> page(Start start, QPainter* painter) const {
        qreal y = 0;
        for (qsizetype p = start.paragraph; p < paragraphs_.size(); ++p) {
            QTextLayout layout(paragraphs_[p], font_, &printer_);
            layout.setTextOption(option_);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) l.setLineWidth(width_);
            layout.endLayout();
            if (layout.lineCount() == 0) {
                y += lineSpacing_;  // an empty line still takes its place
                continue;
            }
            for (int i = p == start.paragraph ? start.line : 0; i < layout.lineCount(); ++i) {
                QTextLine l = layout.lineAt(i);
                if (y + l.height() > height_ && y > 0) return Start{p, i};
                l.setPosition(QPointF(0, y));
                if (painter) l.draw(painter, QPointF(0, 0));
                y += l.height();
            }
        }
        return std::nullopt;
    }

private:
    QPrinter& printer_;
    const QFont font_;
    const QStringList paragraphs_;
    QTextOption option_;
    qreal width_ = 0, height_ = 0, lineSpacing_ = 0;
};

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
    const Pager pager(printer, text);
    std::vector<Pager::Start> starts{{}};
    while (const auto next = pager.page(starts.back(), nullptr)) starts.push_back(*next);
    const std::vector<int> order = pagesToPrint(int(starts.size()), choiceOf(printer, copies, printerCopies));
    if (order.empty()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool ok = true;
    for (size_t i = 0; i < order.size() && ok; ++i) {
        if (i > 0) ok = printer.newPage();
        if (ok) pager.page(starts[size_t(order[i] - 1)], &painter);
    }
    const bool ended = painter.end();
    return ok && ended && printer.printerState() != QPrinter::Error;
}

}  // namespace ui
