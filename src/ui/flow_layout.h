#pragma once
#include <QAbstractTextDocumentLayout>
#include <QStringView>
#include <QTextBlock>

class QTimer;

namespace ui {

// Qt's word-boundary wrapping takes time that grows with the square of a run with
// no break in it (an enciphered text is one such run); past this length such a run
// is wrapped anywhere instead.
constexpr qsizetype kLongestWordWrapped = 2000;

bool hasLongUnbrokenRun(QStringView text);

// The document's blocks one under another, placed where Qt's own layout places them,
// but each block wrapped its own way: a block holding a long unbroken run wraps
// anywhere, every other block as the document's default text option says. Qt's
// layout gives all blocks the one option of the document. Only the root frame with
// its blocks is laid out (the control holds no tables, images or nested frames).
// Laid out lazily: the blocks asked for or drawn at once, the rest in short steps,
// with an estimated height meanwhile.
class FlowLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    explicit FlowLayout(QTextDocument* doc);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // True once every block is laid out.
    bool isComplete() const;

signals:
    // Laid-out text at and below y moves by dy with no edit (an estimate of the text
    // above it gives way to its layout): a view showing it can follow. aboutToMove comes
    // before the document's size changes, moved after.
    void aboutToMove(qreal y);
    void moved(qreal y, qreal dy);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Frame {
        qreal left, top, right, bottom, width;
    };
    Frame frame() const;
    qreal scale() const;
    // Lays the block out with its top at top; returns its height.
    qreal layoutBlock(const QTextBlock& block, qreal top, const Frame& f) const;
    qreal gapBefore(const QTextBlock& block) const;
    qreal bottomOf(const QTextBlock& block) const;
    // Lays out the next blocks until pos or y is reached or the time is up (ms < 0: no limit).
    void layoutUntil(int pos, qreal y, int ms) const;
    void scheduleRest() const;
    void restart();
    void dropLines(QTextBlock b, int end);
    qreal estimate(int from, int to) const;
    void shiftBlocks(QTextBlock b, int end, qreal dy) const;
    // What the view shows again after the blocks first to last were laid out anew.
    void repaint(const QTextBlock& first, const QTextBlock& last, qreal top, qreal shift);
    qreal relayout(const QTextBlock& first, const QTextBlock& last, qreal top, int end, qreal& bottom);
    // The tail: the blocks from tailStart_ to the end, laid out on their own when one
    // far beyond the laid-out start is asked for.
    bool hasTail() const { return tailStart_ >= 0; }
    void startTail(const QTextBlock& block) const;
    void growTail(qreal top, int pos) const;
    void moveTail(qreal dy, bool tellView) const;
    void mergeTail() const;
    void keepTailBelow() const;
    void ensureShown(qreal top, qreal bottom) const;
    QTextBlock blockAtY(qreal y) const;
    void sizeChanged() const;

    // Blocks before laidEnd_ (a document position) are laid out; bottom_ is where the
    // last of them ends, including the frame's top.
    mutable int laidEnd_ = 0;
    mutable int laidBlocks_ = 0;
    mutable qreal bottom_ = 0;
    mutable qreal widest_ = 0;
    mutable QSizeF lastSize_;
    mutable int tailStart_ = -1;
    mutable int tailFirst_ = 0;
    mutable qreal tailTop_ = 0;
    mutable qreal tailBottom_ = 0;
    QTimer* rest_;
};

// Gives doc a FlowLayout unless it has one.
void useFlowLayout(QTextDocument* doc);
bool hasFlowLayout(const QTextDocument* doc);

}  // namespace ui
