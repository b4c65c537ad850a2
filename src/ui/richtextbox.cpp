/*
 * Wraps QTextEdit in an interface of text, selection and formatting whose positions count each
 * paragraph break as two characters, CR LF, where the document counts one. Whole contents, plain
 * or RTF, go through fitWrapping, assign and replaceDocument, which fill a new document and swap
 * it in; smaller insertions go into the document shown. Each document shown has to pass through
 * watch, which keeps the cached Text honest and changes the layout when a long run appears.
 * Formatting getters return nullopt when the selection is mixed, and the setters change it as one
 * undo step.
 */
#include "ui/richtextbox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ui/bullets.h"
#include "ui/flow_layout.h"
#include "ui/layout_limits.h"
#include "ui/rtf/rtf_codec.h"
#include "ui/text_format.h"

namespace ui {
namespace {

// A soft line break reads as a vertical tab in Text, as the Windows control gives it.
constexpr char16_t kSoftBreak = u'\v';

// CR LF and lone CR or LF all become the control's paragraph break, and a vertical
// tab its soft line break. One pass: QString::replace moves the whole tail again
// for every batch of hits.
QString toQtText(const QString& text) {
    // Text without a CR already has the line ends Qt expects, so only the soft breaks need
    // replacing. Otherwise "a\r\nb\rc" becomes "a\nb\nc": the step after a CR is two characters
    // when an LF follows, else one.
    qsizetype cr = text.indexOf(u'\r');
    if (cr < 0) return QString(text).replace(kSoftBreak, QChar::LineSeparator);
    QString t;
    t.reserve(text.size());
    qsizetype from = 0;
    for (; cr >= 0; cr = text.indexOf(u'\r', from)) {
        t.append(QStringView(text).mid(from, cr - from)).append(u'\n');
        from = (cr + 1 < text.size() && text[cr + 1] == u'\n') ? cr + 2 : cr + 1;
    }
    return t.append(QStringView(text).mid(from)).replace(kSoftBreak, QChar::LineSeparator);
}

// Every lineEnd character as CR LF, in one pass.
QString withCrLf(const QString& text, QChar lineEnd) {
    // Each line end grows by one character, so the count gives the exact size to reserve: 10
    // characters with 2 line ends make 12.
    const qsizetype lines = text.count(lineEnd);
    if (lines == 0) return text;
    QString t;
    t.reserve(text.size() + lines);
    qsizetype from = 0;
    for (qsizetype lf = text.indexOf(lineEnd); lf >= 0; lf = text.indexOf(lineEnd, from)) {
        t.append(QStringView(text).mid(from, lf - from)).append(u"\r\n");
        from = lf + 1;
    }
    return t.append(QStringView(text).mid(from));
}

// Measures the parsed model, so that loadTextRTF can refuse a text before any document is built
// from it.
TextShape shapeOf(const rtf::Document& model) {
    TextShape shape;
    shape.paragraphs = qsizetype(model.paragraphs.size());
    shape.characters = qsizetype(model.text.size());
    for (const rtf::Paragraph& p : model.paragraphs)
        shape.longestParagraph = std::max(shape.longestParagraph, qsizetype(p.textLength));
    return shape;
}

// The keypad flag is masked out, so Delete on the keypad counts too. Any further modifier, as in
// Ctrl+Shift+Z, makes it a different key that stays with the control.
bool isEditShortcut(const QKeyEvent* k) {
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier) return k->key() == Qt::Key_Delete;
    if (mods != Qt::ControlModifier) return false;
    switch (k->key()) {
        case Qt::Key_Z: case Qt::Key_X: case Qt::Key_C: case Qt::Key_V: case Qt::Key_A:
            return true;
        default:
            return false;
    }
}

// Latin text needs no shaping; without it a long document lays out in half the time.
void skipShaping(QTextDocument* doc) {
    QFont f = doc->defaultFont();
    // A font that has the flag already is not set again, which would only make the document lay
    // itself out once more.
    if (f.styleStrategy() & QFont::PreferNoShaping) return;
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    doc->setDefaultFont(f);
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTabChangesFocus(false);
    skipShaping(document());
    watch(document());
    // While assign runs, the control's own textChanged signals are held back; assign emits a
    // single Change when the new content is complete.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!assigning_) emit Change();
    });
}

bool RichTextBox::event(QEvent* e) {
    if (menuShortcutsFirst_ && e->type() == QEvent::ShortcutOverride && isEditShortcut(static_cast<QKeyEvent*>(e))) {
        // Leave these keys to the main window's menu shortcuts.
        e->ignore();
        // QTextEdit must not see the event: it would accept the override, and the key would then
        // arrive as an ordinary key press instead of a shortcut.
        return true;
    }
    if (e->type() == QEvent::FontChange) {
        // The control hands its new font to the document.
        const bool done = QTextEdit::event(e);
        // Has to follow the base class call, because the font set there replaces the one that
        // carried the no-shaping flag.
        skipShaping(document());
        return done;
    }
    return QTextEdit::event(e);
}

// Paste and drop both end here. Only the plain text is taken, so formatting from the source never
// enters the document.
void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    const QString text = toQtText(source->text());
    fitWrapping(text, false, [&] { textCursor().insertText(text); });
}

void RichTextBox::paintEvent(QPaintEvent* e) {
    // The bullets are painted second, on top of what the base class has drawn.
    QTextEdit::paintEvent(e);
    paintBullets(this, e->rect());
}

void RichTextBox::fitWrapping(const QString& incoming, bool replacesAll, const std::function<void()>& load) {
    // Qt's layout wraps every block of a document one way; content with a long run
    // gets the layout that wraps anywhere only the blocks holding one, before it comes.
    // A whole replacement makes a new document, which replaceDocument fits.
    flowNext_ = hasLongUnbrokenRun(incoming);
    // An insertion goes into the document that is shown, so its layout has to change now, before
    // load brings the run in.
    if (flowNext_ && !replacesAll) useFlowLayout(document());
    load();
    // The flag is a message to replaceDocument and holds only while load runs; left set, it would
    // affect a later replacement.
    flowNext_ = false;
}

void RichTextBox::assign(const std::function<void()>& load) {
    assigning_ = true;
    load();
    assigning_ = false;
    // The new document was filled before watch connected to it, so nothing has marked the cache
    // stale yet. This must come before Change, whose receivers may read Text.
    textCacheValid_ = false;
    emit Change();
}

QString RichTextBox::Text() const {
    if (!textCacheValid_) {
        // The raw text keeps no-break spaces (toPlainText makes blanks of them).
        textCache_ = withCrLf(document()->toRawText().replace(QChar::LineSeparator, kSoftBreak),
                              QChar::ParagraphSeparator);
        textCacheValid_ = true;
    }
    return textCache_;
}

void RichTextBox::replaceDocument(const std::function<void(QTextDocument&)>& fill) {
    QTextDocument* old = document();
    auto* doc = new QTextDocument(this);
    // The old default font brings the no-shaping flag along, so skipShaping is not needed here.
    doc->setDefaultFont(old->defaultFont());
    doc->setDefaultTextOption(old->defaultTextOption());
    // Filling is not recorded, so undo cannot empty the box again; the old setting returns once
    // the content is in.
    doc->setUndoRedoEnabled(false);
    // The layout is chosen while the document is empty, so the content is never laid out by Qt's
    // own layout first.
    if (flowNext_) useFlowLayout(doc);
    fill(*doc);
    doc->setUndoRedoEnabled(old->isUndoRedoEnabled());
    // The control deletes a document it made itself; one of ours goes here.
    const bool ours = old->parent() == this;
    // A new document is laid out lazily, as it scrolls into view, and the caret starts
    // at its top; the same content put into the shown document, or a caret moved there
    // afterwards, lays it all out at once.
    setDocument(doc);
    // Its parent had to be read before setDocument, which may already have deleted a document of
    // the control's own. Ours can go only now that the control has let go of it, and its
    // connections go with it.
    if (ours) delete old;
    watch(doc);
}

void RichTextBox::watch(QTextDocument* doc) {
    connect(doc, &QTextDocument::contentsChanged, this, [this] { textCacheValid_ = false; });
    // A run typed or pasted by the control itself grows long in Qt's layout: the
    // document then gets the one that wraps such a block anywhere.
    connect(doc, &QTextDocument::contentsChange, this, [this, doc](int from, int, int added) {
        // Once a document has the flow layout there is nothing left to switch, so later edits cost
        // no search.
        if (added == 0 || doc != document() || hasFlowLayout(doc)) return;
        // The reported range can reach past the last valid position, since Qt may count the final
        // paragraph end. For "abc" characterCount is 4, so the position is held at 3.
        const QTextBlock last = doc->findBlock(std::min(from + added, doc->characterCount() - 1));
        for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
            // The length is tested first, so that the text of a short block is neither copied out
            // nor searched.
            if (b.length() > kLongestWordWrapped && hasLongUnbrokenRun(b.text())) {
                // The signal comes in the middle of an edit, when the layout must not be swapped,
                // so this waits for the event loop. With doc as context the call is dropped if the
                // document is deleted before then.
                QTimer::singleShot(0, doc, [doc] { useFlowLayout(doc); });
                return;
            }
            if (b == last) break;
        }
    });
    // When the layout puts text it laid out ahead in its place, the view stays on it.
    const auto follow = [this, doc] {
        auto* flow = qobject_cast<FlowLayout*>(doc->documentLayout());
        if (!flow) return;
        auto held = std::make_shared<int>(-1);  // the scroll position while it moves
        // The position is held only if the bottom of the view reaches below y. With the view at
        // 500, a height of 300 and y at 700, 500 is held, and a move by 40 then scrolls to 540;
        // with y at 900 the view stays alone.
        connect(flow, &FlowLayout::aboutToMove, this, [this, held](qreal y) {
            const int at = verticalScrollBar()->value();
            *held = at + viewport()->height() > y ? at : -1;
        });
        // Counts from the held position, not the scroll bar's present value, which may have
        // changed during the move.
        connect(flow, &FlowLayout::moved, this, [this, held](qreal, qreal dy) {
            if (*held >= 0) verticalScrollBar()->setValue(*held + qRound(dy));
        });
    };
    connect(doc, &QTextDocument::documentLayoutChanged, this, follow);
    // The document may already have its flow layout, for which no change signal will come any
    // more.
    follow();
}

void RichTextBox::setText(const QString& text) {
    fitWrapping(text, true, [&] {
        // From the outside in: fitWrapping picks the layout, assign mutes the signals and reports
        // one Change, and replaceDocument builds the document and shows it.
        assign([&] { replaceDocument([&](QTextDocument& doc) { doc.setPlainText(toQtText(text)); }); });
    });
}

QString RichTextBox::TextRTF() const { return rtf::write(*document()); }

// Content that is not RTF is taken as plain text. No size limit applies here, unlike in
// loadTextRTF.
void RichTextBox::setTextRTF(const QString& content) {
    if (!rtf::isRtf(content)) {
        setText(content);
        return;
    }
    fillRtf(content, rtf::readModel(content));
}

// The size is judged before anything is touched: on false, the box keeps its content and before
// has not been called. On true, before has run just ahead of the replacement.
bool RichTextBox::loadTextRTF(const QString& content, const std::function<void()>& before) {
    if (!rtf::isRtf(content)) {
        if (!fitsLayout(plainTextShape(content))) return false;
        before();
        setText(content);
        return true;
    }
    // Parsed once; the same model serves for the size test and for the filling.
    const rtf::Document model = rtf::readModel(content);
    if (!fitsLayout(shapeOf(model))) return false;
    before();
    fillRtf(content, model);
    return true;
}

void RichTextBox::fillRtf(const QString& content, const rtf::Document& model) {
    fitWrapping(content, true, [&] {
        assign([&] { replaceDocument([&](QTextDocument& doc) { rtf::fill(doc, model); }); });
    });
}

// Adds one for each paragraph break ahead of the position. In "ab", "cd" the c is at 3 in the
// document and at 4 in Text. A position past the end counts all the breaks.
int RichTextBox::toTextPos(int docPos) const {
    const QTextBlock b = document()->findBlock(docPos);
    return docPos + (b.isValid() ? b.blockNumber() : document()->blockCount() - 1);
}

int RichTextBox::toDocPos(int textPos) const {
    if (textPos <= 0) return 0;
    const QTextDocument* d = document();
    // The last block whose start in Text is at or before textPos.
    int lo = 0, hi = d->blockCount() - 1;
    while (lo < hi) {
        // Rounded up, so that lo = mid always moves forward; rounded down, the loop would not end
        // when hi is lo + 1.
        const int mid = (lo + hi + 1) / 2;
        const QTextBlock b = d->findBlockByNumber(mid);
        if (b.position() + mid <= textPos) lo = mid;
        else hi = mid - 1;
    }
    const QTextBlock b = d->findBlockByNumber(lo);
    const int offset = textPos - (b.position() + lo);
    const int textLen = b.length() - 1;
    // A position between CR and LF has no place in the document and falls back to the paragraph's
    // end. In "ab\r\ncd", 3 becomes 2 in the document and 4 becomes 3. Positions past the end of
    // Text stop at the end of the last paragraph.
    return b.position() + std::min(offset, textLen);
}

int RichTextBox::SelStart() const { return toTextPos(textCursor().selectionStart()); }

int RichTextBox::SelLength() const {
    const QTextCursor c = textCursor();
    // Both ends are converted, since each paragraph break inside the selection adds one: b, break,
    // c is 3 in the document but 4 here.
    return toTextPos(c.selectionEnd()) - toTextPos(c.selectionStart());
}

void RichTextBox::select(int start, int length) {
    const int total = int(Text().size());
    start = std::clamp(start, 0, total);
    // A negative length counts as zero and leaves just a caret at start.
    const int end = std::clamp(start + std::max(length, 0), start, total);
    QTextCursor c(document());
    c.setPosition(toDocPos(start));
    c.setPosition(toDocPos(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// This drops any selection, so a caller has to set the start before the length.
void RichTextBox::setSelStart(int start) { select(start, 0); }

void RichTextBox::setSelLength(int length) { select(SelStart(), length); }

QString RichTextBox::SelText() const {
    return withCrLf(textCursor().selectedText().replace(QChar::LineSeparator, kSoftBreak), QChar::ParagraphSeparator);
}

void RichTextBox::setSelText(const QString& text) {
    fitWrapping(text, false, [&] {
        QTextCursor c = textCursor();
        // The format is passed explicitly, so that one chosen with nothing selected applies to the
        // new text. A selection is replaced, and the caret ends up behind what was inserted.
        c.insertText(toQtText(text), currentCharFormat());
        setTextCursor(c);
    });
}

// A run's format holds only what was set on it. Laid over the default font it becomes complete, so
// a run that inherits a font compares equal to one that names the same font.
QTextCharFormat RichTextBox::resolved(const QTextCharFormat& f) const {
    QTextCharFormat r;
    r.setFont(document()->defaultFont());
    r.merge(f);
    return r;
}

// The value shared by every run in the selection, or nullopt as soon as two differ. With nothing
// selected it is that of the format for the text typed next.
template <class T, class Get>
std::optional<T> RichTextBox::uniformChar(Get get) const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return get(resolved(currentCharFormat()));
    const int a = c.selectionStart(), b = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock blk = document()->findBlock(a); blk.isValid() && blk.position() < b; blk = blk.next()) {
        for (auto it = blk.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Both ranges exclude their end: a selection from 2 to 8 takes in a run from 5 to 10
            // but not one from 8 to 12.
            if (f.position() + f.length() <= a || f.position() >= b) continue;
            const T v = get(resolved(f.charFormat()));
            if (!value) value = v;
            else if (!(*value == v)) return std::nullopt;
        }
    }
    // A selection of nothing but paragraph breaks has no runs, so the typing format answers for
    // it.
    if (!value) return get(resolved(currentCharFormat()));
    return value;
}

// Like uniformChar, but over whole paragraphs. The one where the selection ends is included, even
// if the selection stops at its first character; changeBlocks and setSelBullet cover the same
// range.
template <class T, class Get>
std::optional<T> RichTextBox::uniformBlock(Get get) const {
    const QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    std::optional<T> value;
    for (QTextBlock blk = document()->findBlock(c.selectionStart()); blk.isValid(); blk = blk.next()) {
        const T v = get(blk);
        if (!value) value = v;
        else if (!(*value == v)) return std::nullopt;
        if (blk == last) break;
    }
    return value;
}

void RichTextBox::mergeChar(const QTextCharFormat& f) {
    // Other properties, such as weight or colour, leave the offsets as they are and need no second
    // pass.
    const bool metrics = f.hasProperty(fmt::CharOffsetTwips) || f.hasProperty(QTextFormat::FontFamilies) ||
                         f.hasProperty(QTextFormat::FontPointSize);
    if (!metrics) {
        mergeCurrentCharFormat(f);
        return;
    }
    // Qt's baseline offset is a share of the font's height: after a change of face,
    // size or offset every raised or lowered run gets the share that keeps its twips.
    auto fit = [this](const QTextCharFormat& current, QTextCharFormat& fix) {
        QTextCharFormat r = resolved(current);
        const int twips = fmt::charOffset(r);
        if (twips == 0) return false;
        fmt::setCharOffset(r, twips, r.fontPointSize());
        // A run whose share is right already is left out, so no needless change is made to it.
        if (qFuzzyCompare(r.baselineOffset(), current.baselineOffset())) return false;
        fix.setBaselineOffset(r.baselineOffset());
        return true;
    };
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        // Only the format for the text typed next: the document stays as it is.
        mergeCurrentCharFormat(f);
        QTextCharFormat fix;
        if (fit(currentCharFormat(), fix)) mergeCurrentCharFormat(fix);
        return;
    }
    // This cursor only groups the edits and applies the fixes: the change and its corrections undo
    // as one step, and the user's selection is not moved.
    QTextCursor edit(document());
    edit.beginEditBlock();
    mergeCurrentCharFormat(f);
    const int a = c.selectionStart(), b = c.selectionEnd();
    struct Run {
        int from, to;
        QTextCharFormat fix;
    };
    // Collected first and applied afterwards, because merging a format can split or join the very
    // fragments the loop walks over.
    std::vector<Run> runs;
    for (QTextBlock blk = document()->findBlock(a); blk.isValid() && blk.position() < b; blk = blk.next()) {
        for (auto it = blk.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Cut to the selection: with 5 to 9 selected, a run from 2 to 7 is fixed from 5 to 7
            // only.
            const int from = std::max(a, frag.position()), to = std::min(b, frag.position() + frag.length());
            Run run{from, to, {}};
            if (from < to && fit(frag.charFormat(), run.fix)) runs.push_back(run);
        }
    }
    for (const Run& run : runs) {
        edit.setPosition(run.from);
        edit.setPosition(run.to, QTextCursor::KeepAnchor);
        edit.mergeCharFormat(run.fix);
    }
    edit.endEditBlock();
}

// Applies set to each paragraph the selection touches, as one undo step and through a cursor of
// its own, so the selection stays.
template <class Set>
void RichTextBox::changeBlocks(Set set) {
    QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock blk = document()->findBlock(c.selectionStart()); blk.isValid(); blk = blk.next()) {
        // setBlockFormat replaces the whole format, so the change starts from the paragraph's own
        // one to keep everything set does not touch.
        QTextBlockFormat bf = blk.blockFormat();
        set(bf, blk);
        edit.setPosition(blk.position());
        edit.setBlockFormat(bf);
        if (blk == last) break;
    }
    edit.endEditBlock();
}

std::optional<QString> RichTextBox::SelFontName() const {
    return uniformChar<QString>([](const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        // The first family listed stands for the run; without a list, the font's own family does.
        return families.isEmpty() ? f.font().family() : families.first();
    });
}

void RichTextBox::setSelFontName(const QString& name) {
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeChar(f);
}

std::optional<double> RichTextBox::SelFontSize() const {
    return uniformChar<double>([](const QTextCharFormat& f) { return f.fontPointSize(); });
}

void RichTextBox::setSelFontSize(double points) {
    // A size of zero or less is ignored, as Qt requires a point size above zero.
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChar(f);  // refits the raised and lowered runs to their new size
}

std::optional<bool> RichTextBox::SelBold() const {
    // Weights heavier than Bold count as bold too.
    return uniformChar<bool>([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
}
void RichTextBox::setSelBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelItalic() const {
    return uniformChar<bool>([](const QTextCharFormat& f) { return f.fontItalic(); });
}
void RichTextBox::setSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelUnderline() const {
    return uniformChar<bool>([](const QTextCharFormat& f) { return f.fontUnderline(); });
}
void RichTextBox::setSelUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelStrikeThru() const {
    return uniformChar<bool>([](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}
void RichTextBox::setSelStrikeThru(bool on) {
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeChar(f);
}

std::optional<QColor> RichTextBox::SelColor() const {
    return uniformChar<QColor>([](const QTextCharFormat& f) {
        // Text without a colour of its own reads as black, whatever the palette says.
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
    });
}
void RichTextBox::setSelColor(const QColor& color) {
    QTextCharFormat f;
    f.setForeground(color);
    mergeChar(f);
}

std::optional<int> RichTextBox::SelCharOffset() const {
    return uniformChar<int>([](const QTextCharFormat& f) { return fmt::charOffset(f); });
}
void RichTextBox::setSelCharOffset(int twips) {
    QTextCharFormat f;
    // The share needs a font size to be worked out from. With mixed sizes 10 points serves as a
    // start, and mergeChar then refits each raised or lowered run to its real size.
    fmt::setCharOffset(f, twips, SelFontSize().value_or(10.0));
    mergeChar(f);
}

std::optional<int> RichTextBox::SelIndent() const {
    return uniformBlock<int>([](const QTextBlock& b) { return fmt::leftIndent(b.blockFormat()); });
}
void RichTextBox::setSelIndent(int twips) {
    changeBlocks([twips](QTextBlockFormat& bf, const QTextBlock&) { fmt::setLeftIndent(bf, twips); });
}

std::optional<int> RichTextBox::SelRightIndent() const {
    return uniformBlock<int>([](const QTextBlock& b) { return fmt::rightIndent(b.blockFormat()); });
}
void RichTextBox::setSelRightIndent(int twips) {
    changeBlocks([twips](QTextBlockFormat& bf, const QTextBlock&) { fmt::setRightIndent(bf, twips); });
}

std::optional<int> RichTextBox::SelHangingIndent() const {
    // The value is the indent of the paragraph's first line.
    return uniformBlock<int>([](const QTextBlock& b) { return fmt::firstIndent(b.blockFormat()); });
}
void RichTextBox::setSelHangingIndent(int twips) {
    changeBlocks([twips](QTextBlockFormat& bf, const QTextBlock&) { fmt::setFirstIndent(bf, twips); });
}

std::optional<int> RichTextBox::SelAlignment() const {
    return uniformBlock<int>([](const QTextBlock& b) {
        const Qt::Alignment a = b.blockFormat().alignment();
        if (a & Qt::AlignHCenter) return 2;
        if (a & Qt::AlignRight) return 1;
        // Justified text has no number of its own and reads as 0, like left-aligned text.
        return 0;
    });
}
void RichTextBox::setSelAlignment(int alignment) {
    const Qt::Alignment a = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    // AlignAbsolute keeps left and right as they are in right-to-left paragraphs, where Qt would
    // otherwise swap them.
    changeBlocks([a](QTextBlockFormat& bf, const QTextBlock&) { bf.setAlignment(a | Qt::AlignAbsolute); });
}

std::optional<bool> RichTextBox::SelBullet() const {
    return uniformBlock<bool>([](const QTextBlock& b) { return b.textList() != nullptr; });
}

// Switching on puts the plain paragraphs into one list: the first list met in the selection, or a
// new one if a plain paragraph comes first. Paragraphs that are in a list already stay in theirs.
// All of it undoes as one step.
void RichTextBox::setSelBullet(bool on) {
    QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    QTextCursor edit(document());
    edit.beginEditBlock();
    QTextList* list = nullptr;
    for (QTextBlock blk = document()->findBlock(c.selectionStart()); blk.isValid(); blk = blk.next()) {
        if (on) {
            if (!blk.textList()) {
                if (!list) {
                    edit.setPosition(blk.position());
                    list = edit.createList(bulletListFormat());
                } else {
                    list->add(blk);
                }
            } else if (!list) {
                list = blk.textList();
            }
        } else if (QTextList* l = blk.textList()) {
            l->remove(blk);
            // QTextList::remove adds the list's indent to the paragraph's, so that is cleared
            // here. The format must be read after the removal, as an earlier copy would still tie
            // the paragraph to the list.
            QTextBlockFormat bf = blk.blockFormat();
            bf.setIndent(0);
            edit.setPosition(blk.position());
            edit.setBlockFormat(bf);
        }
        if (blk == last) break;
    }
    edit.endEditBlock();
}

// Searches Text from start up to end, or to the very end if end is negative, and selects the hit.
// Without a hit it returns -1 and leaves the selection alone. Bit 4 of options makes case count.
int RichTextBox::Find(const QString& text, int start, int end, int options) {
    const QString t = Text();
    const int total = int(t.size());
    start = std::clamp(start, 0, total);
    const int stop = end < 0 ? total : std::clamp(end, start, total);
    if (text.isEmpty()) return -1;
    const Qt::CaseSensitivity cs = (options & 4) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype hit = QStringView(t).mid(start, stop - start).indexOf(text, 0, cs);
    if (hit < 0) return -1;
    // The hit counts from the slice's beginning: 5 in a search from 10 is position 15 in Text.
    const int pos = start + int(hit);
    select(pos, int(text.size()));
    return pos;
}

}  // namespace ui
