#include "ui/flow_layout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

bool hasLongUnbrokenRun(QStringView text) {
    qsizetype run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWordWrapped) return true;
    }
    return false;
}

namespace {

// What a change lays out before it returns; the rest follows in steps.
constexpr int kFirstCharacters = 20000;
constexpr int kStepMs = 10;
// A block asked for this far beyond the laid-out start is laid out on its own, below
// an estimate of the text before it.
constexpr int kFarCharacters = 200000;
// A line with no width limit (QTextLine keeps widths as 26.6 fixed point).
constexpr qreal kUnbounded = 8.0e6;
constexpr qreal kFarAway = 1.0e9;

// Where a line sits in the room it takes: (offset of its top, height of the room).
std::pair<qreal, qreal> lineRoom(const QTextLine& line, const QTextBlockFormat& bf, qreal scale) {
    const qreal h = line.height();
    switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            return {0, h * bf.lineHeight() / 100.0};
        case QTextBlockFormat::FixedHeight: {
            const qreal fixed = bf.lineHeight() * scale;
            return {fixed * 0.8 - line.ascent(), fixed};
        }
        case QTextBlockFormat::MinimumHeight:
            return {0, std::max(h, bf.lineHeight() * scale)};
        case QTextBlockFormat::LineDistanceHeight:
            return {0, h + bf.lineHeight() * scale};
        default:
            return {0, h};
    }
}

Qt::Alignment visualAlignment(Qt::LayoutDirection dir, Qt::Alignment a) {
    if (!(a & Qt::AlignAbsolute) && (a & (Qt::AlignLeft | Qt::AlignRight))) {
        if (dir == Qt::RightToLeft) a ^= (Qt::AlignLeft | Qt::AlignRight);
        a |= Qt::AlignAbsolute;
    }
    return a;
}

}  // namespace

FlowLayout::FlowLayout(QTextDocument* doc) : QAbstractTextDocumentLayout(doc), rest_(new QTimer(this)) {
    rest_->setSingleShot(true);
    rest_->setInterval(0);
    connect(rest_, &QTimer::timeout, this, [this] {
        layoutUntil(std::numeric_limits<int>::max(), kFarAway, kStepMs);
        scheduleRest();
    });
    bottom_ = frame().top;
    scheduleRest();
}

qreal FlowLayout::scale() const {
    // Block measures are screen pixels; a printer or other device gets them at its DPI.
    const QPaintDevice* device = paintDevice();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

FlowLayout::Frame FlowLayout::frame() const {
    const QTextDocument* d = document();
    const QTextFrameFormat ff = d->rootFrame()->frameFormat();
    const qreal s = scale();
    const qreal edge = ff.border() + ff.padding();
    Frame f;
    f.left = (ff.leftMargin() + edge) * s;
    f.right = (ff.rightMargin() + edge) * s;
    f.top = (ff.topMargin() + edge) * s;
    f.bottom = (ff.bottomMargin() + edge) * s;
    const qreal page = d->pageSize().width();
    f.width = page > 0 ? std::max<qreal>(0, page - f.left - f.right) : kUnbounded;
    return f;
}

bool FlowLayout::isComplete() const { return laidEnd_ >= document()->characterCount(); }

qreal FlowLayout::layoutBlock(const QTextBlock& block, qreal top, const Frame& f) const {
    const QTextDocument* d = document();
    const QTextBlockFormat bf = block.blockFormat();
    const qreal s = scale();
    int levels = bf.indent();
    if (const QTextList* list = block.textList()) levels += list->format().indent();
    const qreal indent = levels * d->indentWidth() * s;
    const qreal left = bf.leftMargin() * s + indent, right = bf.rightMargin() * s;
    const qreal first = bf.textIndent() * s;

    QTextOption option = d->defaultTextOption();
    if (bf.nonBreakableLines()) option.setWrapMode(QTextOption::NoWrap);
    else if (hasLongUnbrokenRun(block.text())) option.setWrapMode(QTextOption::WrapAnywhere);
    const Qt::LayoutDirection dir = block.textDirection();
    option.setTextDirection(dir);
    option.setAlignment(visualAlignment(dir, bf.alignment()));
    if (!bf.tabPositions().isEmpty()) option.setTabs(bf.tabPositions());

    QTextLayout* tl = block.layout();
    tl->setTextOption(option);
    tl->setCursorMoveStyle(d->defaultCursorMoveStyle());
    tl->setPosition(QPointF(f.left, top));
    tl->beginLayout();
    qreal y = 0;
    for (bool firstLine = true;; firstLine = false) {
        QTextLine line = tl->createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        const qreal shift = firstLine ? first : 0;
        const qreal width = f.width >= kUnbounded ? kUnbounded : std::max<qreal>(0, f.width - left - right - shift);
        line.setLineWidth(width);
        const auto [offset, room] = lineRoom(line, bf, s);
        line.setPosition(QPointF(dir == Qt::RightToLeft ? right : left + shift, y + offset));
        widest_ = std::max(widest_, line.x() + line.naturalTextWidth());
        y += room;
    }
    tl->endLayout();
    return y;
}

qreal FlowLayout::gapBefore(const QTextBlock& block) const {
    // Neighbouring margins overlap: the larger one parts the blocks. The first block's
    // top margin and the last one's bottom margin are not laid out.
    const QTextBlock prev = block.previous();
    if (!prev.isValid()) return 0;
    return std::max(prev.blockFormat().bottomMargin(), block.blockFormat().topMargin()) * scale();
}

qreal FlowLayout::bottomOf(const QTextBlock& block) const {
    const QTextLayout* tl = block.layout();
    const int n = tl->lineCount();
    if (n == 0) return tl->position().y();
    const QTextLine last = tl->lineAt(n - 1);
    const auto [offset, room] = lineRoom(last, block.blockFormat(), scale());
    return tl->position().y() + last.y() - offset + room;
}

qreal FlowLayout::estimate(int from, int to) const {
    // Text not laid out yet: at the height per character laid out so far, and at least
    // a line per block.
    if (to <= from) return 0;
    const QTextDocument* d = document();
    const auto number = [d](int pos) {
        const QTextBlock b = d->findBlock(pos);
        return b.isValid() ? b.blockNumber() : d->blockCount();
    };
    qreal height = (number(to) - number(from)) * QFontMetricsF(d->defaultFont()).lineSpacing();
    const qreal laidHeight = (bottom_ - frame().top) + (hasTail() ? tailBottom_ - tailTop_ : 0);
    const qreal laidChars = laidEnd_ + (hasTail() ? d->characterCount() - tailStart_ : 0);
    if (laidChars > 0) height = std::max(height, (to - from) * laidHeight / laidChars);
    return height;
}

void FlowLayout::shiftBlocks(QTextBlock b, int end, qreal dy) const {
    if (dy == 0) return;
    for (; b.isValid() && b.position() < end; b = b.next()) {
        QTextLayout* tl = b.layout();
        tl->setPosition(tl->position() + QPointF(0, dy));
    }
}

void FlowLayout::moveTail(qreal dy, bool tellView) const {
    // The tail only ever moves as a whole.
    if (dy == 0) return;
    auto* self = const_cast<FlowLayout*>(this);
    const qreal at = tailTop_;
    if (tellView) emit self->aboutToMove(at);
    shiftBlocks(document()->findBlock(tailStart_), std::numeric_limits<int>::max(), dy);
    tailTop_ += dy;
    tailBottom_ += dy;
    if (!tellView) return;
    sizeChanged();
    emit self->moved(at, dy);
}

void FlowLayout::mergeTail() const {
    const QTextDocument* d = document();
    moveTail(bottom_ + gapBefore(d->findBlock(tailStart_)) - tailTop_, true);
    bottom_ = tailBottom_;
    laidEnd_ = d->characterCount();
    laidBlocks_ = d->blockCount();
    tailStart_ = -1;
}

void FlowLayout::keepTailBelow() const {
    // The laid-out start grew past the estimate of what lies between it and the tail.
    if (hasTail() && bottom_ > tailTop_) moveTail(std::ceil(bottom_ + estimate(laidEnd_, tailStart_) - tailTop_), true);
}

void FlowLayout::layoutUntil(int pos, qreal y, int ms) const {
    const QTextDocument* d = document();
    if (laidEnd_ >= d->characterCount()) return;
    QElapsedTimer clock;
    clock.start();
    const Frame f = frame();
    const qreal from = bottom_;
    for (QTextBlock b = d->findBlock(laidEnd_); b.isValid(); b = b.next()) {
        if (hasTail() && b.position() >= tailStart_) {
            mergeTail();
            break;
        }
        if (laidEnd_ > pos && (bottom_ > y || (hasTail() && y >= tailTop_))) break;
        if (ms >= 0 && clock.elapsed() >= ms) break;
        const qreal top = bottom_ + gapBefore(b);
        bottom_ = top + layoutBlock(b, top, f);
        laidEnd_ = b.position() + b.length();
        ++laidBlocks_;
        keepTailBelow();
    }
    auto* self = const_cast<FlowLayout*>(this);
    emit self->update(QRectF(0, from, kFarAway, bottom_ - from));
    sizeChanged();
}

void FlowLayout::startTail(const QTextBlock& block) const {
    // A block far beyond the laid-out start (Ctrl+End): it and the blocks after it are
    // laid out below an estimate of the text between.
    const Frame f = frame();
    tailStart_ = block.position();
    tailFirst_ = block.blockNumber();
    // On a whole pixel, so that a view that follows the tail later moves it by whole pixels.
    tailTop_ = std::round(bottom_ + gapBefore(block) + estimate(laidEnd_, tailStart_));
    qreal top = tailTop_;
    for (QTextBlock b = block; b.isValid(); b = b.next()) {
        if (b != block) top += gapBefore(b);
        top += layoutBlock(b, top, f);
    }
    tailBottom_ = top;
    emit const_cast<FlowLayout*>(this)->update(QRectF(0, tailTop_, kFarAway, kFarAway));
    sizeChanged();
    scheduleRest();
}

void FlowLayout::growTail(qreal top, int pos) const {
    // Blocks before the tail join it, upwards, until it reaches top and pos.
    const QTextDocument* d = document();
    const Frame f = frame();
    const qreal oldTop = tailTop_;
    QTextBlock b = d->findBlock(tailStart_).previous();
    for (; (tailTop_ > top || tailStart_ > pos) && b.isValid() && b.position() >= laidEnd_; b = b.previous()) {
        const qreal height = layoutBlock(b, 0, f);
        tailTop_ -= gapBefore(b.next()) + height;
        b.layout()->setPosition(QPointF(f.left, tailTop_));
        tailStart_ = b.position();
        tailFirst_ = b.blockNumber();
    }
    emit const_cast<FlowLayout*>(this)->update(QRectF(0, tailTop_, kFarAway, oldTop - tailTop_));
    if (tailStart_ <= laidEnd_) mergeTail();
    else keepTailBelow();
    sizeChanged();
}

void FlowLayout::ensureShown(qreal top, qreal bottom) const {
    const QTextDocument* d = document();
    const int count = d->characterCount();
    if (!hasTail() && !isComplete() && top > bottom_) {
        // Far down the estimated part (the view scrolled to near the end): the block the
        // estimate puts there, if it is nearer the end than the laid-out start.
        const qreal rest = estimate(laidEnd_, count);
        const qreal share = rest > 0 ? std::min<qreal>(1, (top - bottom_) / rest) : 1;
        const QTextBlock b = d->findBlock(std::min(count - 1, laidEnd_ + int(share * (count - laidEnd_))));
        if (b.position() - laidEnd_ > kFarCharacters && b.position() - laidEnd_ > count - b.position()) startTail(b);
    }
    if (hasTail() && bottom >= tailTop_) growTail(top, std::numeric_limits<int>::max());
    else layoutUntil(-1, bottom, -1);
}

void FlowLayout::scheduleRest() const {
    if (!isComplete() && !rest_->isActive()) rest_->start();
}

void FlowLayout::restart() {
    laidEnd_ = 0;
    laidBlocks_ = 0;
    widest_ = 0;
    tailStart_ = -1;
    bottom_ = frame().top;
    layoutUntil(kFirstCharacters, -kFarAway, -1);
    dropLines(document()->findBlock(laidEnd_), std::numeric_limits<int>::max());
    emit update(QRectF(0, 0, kFarAway, kFarAway));
    scheduleRest();
}

void FlowLayout::dropLines(QTextBlock b, int end) {
    // Lines of an earlier layout would mislead whoever reads a block's layout (a cursor
    // moving into the block takes lines it finds as laid out).
    for (; b.isValid() && b.position() < end; b = b.next())
        if (b.layout()->lineCount() > 0) b.layout()->clearLayout();
}

qreal FlowLayout::relayout(const QTextBlock& first, const QTextBlock& last, qreal top, int end, qreal& bottom) {
    // The changed blocks again; the laid-out blocks below them, up to end, keep their
    // lines and move as a whole. Returns how far they moved.
    const Frame f = frame();
    qreal below = top;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        below = top + layoutBlock(b, top, f);
        if (b == last) break;
        top = below + gapBefore(b.next());
    }
    const QTextBlock next = last.next();
    if (!next.isValid() || next.position() >= end) {
        bottom = below;
        return 0;
    }
    const qreal shift = below + gapBefore(next) - next.layout()->position().y();
    shiftBlocks(next, end, shift);
    bottom += shift;
    return shift;
}

void FlowLayout::repaint(const QTextBlock& first, const QTextBlock& last, qreal top, qreal shift) {
    if (first == last && shift == 0) emit updateBlock(first);
    else emit update(QRectF(0, top, kFarAway, shift == 0 ? bottomOf(last) - top : kFarAway));
}

void FlowLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    const QTextDocument* d = document();
    const int length = d->characterCount();
    if (from <= 0 && charsAdded >= length - 1) {
        restart();
        return;
    }
    const QTextBlock first = d->findBlock(from);
    const QTextBlock last = d->findBlock(std::min(from + charsAdded, length - 1));
    const QTextBlock before = first.previous();
    const qreal changedTop = before.isValid() ? bottomOf(before) : 0;
    bool dropTail = false;
    if (hasTail()) {
        if (from >= tailStart_) {
            const qreal top = first.position() <= tailStart_ ? tailTop_ : changedTop + gapBefore(first);
            const qreal shift = relayout(first, last, top, std::numeric_limits<int>::max(), tailBottom_);
            repaint(first, last, top, shift);
            sizeChanged();
            return;
        }
        // A change that reaches into the tail takes it back to not laid out.
        if (from + charsRemoved >= tailStart_) dropTail = true;
        else tailStart_ += charsAdded - charsRemoved;
    }
    if (dropTail) tailStart_ = -1;
    if (from >= laidEnd_) {
        // Only blocks that are not laid out yet changed.
        if (dropTail) dropLines(d->findBlock(laidEnd_), length);
        sizeChanged();
        scheduleRest();
        return;
    }
    if (from + charsRemoved > laidEnd_) {
        // The change runs into the part not laid out: lay out again from its start.
        laidEnd_ = first.position();
        laidBlocks_ = first.blockNumber();
        bottom_ = before.isValid() ? changedTop : frame().top;
        layoutUntil(from + charsAdded, -kFarAway, -1);
        dropLines(d->findBlock(laidEnd_), hasTail() ? tailStart_ : length);
        emit update(QRectF(0, changedTop, kFarAway, kFarAway));
        scheduleRest();
        return;
    }
    laidEnd_ += charsAdded - charsRemoved;
    const qreal top = before.isValid() ? changedTop + gapBefore(first) : frame().top;
    const int end = laidEnd_;
    // A change that took the last laid-out block's end joined it with the next one.
    laidEnd_ = std::max(laidEnd_, last.position() + last.length());
    const qreal shift = relayout(first, last, top, end, bottom_);
    if (hasTail()) {
        moveTail(shift, false);  // the text below the change moves with it
        tailFirst_ = d->findBlock(tailStart_).blockNumber();
        keepTailBelow();
    }
    const QTextBlock firstUnlaid = d->findBlock(laidEnd_);
    laidBlocks_ = firstUnlaid.isValid() ? firstUnlaid.blockNumber() : d->blockCount();
    if (dropTail) dropLines(firstUnlaid, length);
    repaint(first, last, changedTop, shift);
    sizeChanged();
    scheduleRest();
}

QTextBlock FlowLayout::blockAtY(qreal y) const {
    // The first laid-out block whose text reaches down to y, else the last one; in the
    // tail when y is there.
    const QTextDocument* d = document();
    const bool inTail = hasTail() && y >= tailTop_;
    int lo = inTail ? tailFirst_ : 0, hi = inTail ? d->blockCount() - 1 : std::max(0, laidBlocks_ - 1);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const QTextLayout* tl = d->findBlockByNumber(mid).layout();
        if (tl->position().y() + tl->boundingRect().bottom() >= y) hi = mid;
        else lo = mid + 1;
    }
    return d->findBlockByNumber(lo);
}

void FlowLayout::draw(QPainter* painter, const PaintContext& context) {
    const QRectF clip = context.clip;
    if (clip.isValid()) ensureShown(clip.top(), clip.bottom());
    else layoutUntil(std::numeric_limits<int>::max(), kFarAway, -1);
    if (laidBlocks_ == 0 && !hasTail()) return;
    const QVariant width = property("cursorWidth");
    const int cursorWidth = width.isValid() ? width.toInt() : 1;
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    const auto drawFrom = [&](QTextBlock b, int end) {
        for (; b.isValid() && b.position() < end; b = b.next()) {
            QTextLayout* tl = b.layout();
            const QRectF area = tl->boundingRect().translated(tl->position());
            if (clip.isValid() && area.top() > clip.bottom()) break;
            if (clip.isValid() && area.bottom() < clip.top()) continue;
            const int start = b.position(), length = b.length();
            QList<QTextLayout::FormatRange> ranges;
            for (const Selection& sel : context.selections) {
                const int a = sel.cursor.selectionStart() - start, e = sel.cursor.selectionEnd() - start;
                if (a < length && e > 0 && e > a) {
                    ranges.append({std::max(a, 0), std::min(e, length) - std::max(a, 0), sel.format});
                } else if (!sel.cursor.hasSelection() && sel.format.hasProperty(QTextFormat::FullWidthSelection) &&
                           b.contains(sel.cursor.position())) {
                    // A whole-line highlight needs only a position on the line.
                    const QTextLine line = tl->lineForTextPosition(sel.cursor.position() - start);
                    if (line.isValid()) ranges.append({line.textStart(), std::max(1, line.textLength()), sel.format});
                }
            }
            tl->draw(painter, QPointF(), ranges, clip.isValid() ? clip : QRectF());
            const int caret = context.cursorPosition;
            if (caret >= start && caret < start + length) tl->drawCursor(painter, QPointF(), caret - start, cursorWidth);
        }
    };
    if (laidBlocks_ > 0 && (!clip.isValid() || clip.top() <= bottom_))
        drawFrom(clip.isValid() ? blockAtY(clip.top()) : document()->begin(), laidEnd_);
    if (hasTail() && (!clip.isValid() || clip.bottom() >= tailTop_))
        drawFrom(blockAtY(clip.isValid() ? std::max(clip.top(), tailTop_) : tailTop_), std::numeric_limits<int>::max());
    painter->restore();
}

int FlowLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
    ensureShown(point.y(), point.y());
    if (laidBlocks_ == 0 && !hasTail()) return -1;
    const QTextBlock b = blockAtY(point.y());
    const QTextLayout* tl = b.layout();
    if (tl->lineCount() == 0) return -1;
    const QPointF p = point - tl->position();
    // The first line that reaches below the point.
    QTextLine line = tl->lineAt(0);
    for (int i = 1; i < tl->lineCount() && line.y() + line.height() <= p.y(); ++i) line = tl->lineAt(i);
    if (p.y() >= line.y() + line.height()) {
        // Below the block's text: its end.
        return accuracy == Qt::ExactHit ? -1 : b.position() + b.length() - 1;
    }
    if (p.y() < line.y()) {
        // Above the line (a margin or the room of a tall line height): its start.
        return accuracy == Qt::ExactHit ? -1 : b.position() + line.textStart();
    }
    if (accuracy == Qt::ExactHit) {
        const QRectF text = line.naturalTextRect();
        if (p.y() < line.y() || p.y() > line.y() + line.height() || p.x() < text.left() || p.x() > text.right())
            return -1;
    }
    return b.position() +
           line.xToCursor(p.x(), accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
}

int FlowLayout::pageCount() const {
    const qreal page = document()->pageSize().height();
    if (page <= 0) return 1;
    const_cast<FlowLayout*>(this)->layoutUntil(std::numeric_limits<int>::max(), kFarAway, -1);
    return std::max(1, int(std::ceil(documentSize().height() / page)));
}

QSizeF FlowLayout::documentSize() const {
    const QTextDocument* d = document();
    const Frame f = frame();
    const qreal bottom = hasTail() ? tailBottom_ : bottom_ + estimate(laidEnd_, d->characterCount());
    const qreal page = d->pageSize().width();
    const qreal wide = widest_ + f.left + f.right;
    return QSizeF(page > 0 ? std::max(page, wide) : wide, bottom + f.bottom);
}

QRectF FlowLayout::frameBoundingRect(QTextFrame* frame) const {
    if (frame != document()->rootFrame()) return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF FlowLayout::blockBoundingRect(const QTextBlock& block) const {
    if (!block.isValid() || block.document() != document()) return QRectF();
    const int pos = block.position();
    if (pos >= laidEnd_ && !(hasTail() && pos >= tailStart_)) {
        // From whichever laid-out part is nearer.
        const int tail = hasTail() ? tailStart_ : document()->characterCount();
        if (pos - laidEnd_ <= kFarCharacters || pos - laidEnd_ <= tail - pos) layoutUntil(pos, -kFarAway, -1);
        else if (hasTail()) growTail(kFarAway, pos);
        else startTail(block);
    }
    const QTextLayout* tl = block.layout();
    return QRectF(tl->position(), tl->boundingRect().size());
}

void FlowLayout::sizeChanged() const {
    const QSizeF size = documentSize();
    if (size == lastSize_) return;
    lastSize_ = size;
    emit const_cast<FlowLayout*>(this)->documentSizeChanged(size);
}

bool hasFlowLayout(const QTextDocument* doc) { return qobject_cast<FlowLayout*>(doc->documentLayout()) != nullptr; }

void useFlowLayout(QTextDocument* doc) {
    if (!hasFlowLayout(doc)) doc->setDocumentLayout(new FlowLayout(doc));
}

}  // namespace ui
