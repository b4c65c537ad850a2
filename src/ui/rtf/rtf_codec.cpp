/*
 * Carries rich text between QTextDocument and RTF, with the model Document in the middle. Reading
 * turns the string into bytes, parses them into a model and lets fill rebuild the document from
 * it; writing walks the document's blocks and fragments into a model through a Builder and
 * serializes that. The toQt and toModel overloads convert single formats in the two directions and
 * must agree on units: half points for sizes, twips for indents and offsets. Bullets travel as
 * list membership, not as part of the block format.
 */
#include "ui/rtf/rtf_codec.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/ansi.h"
#include "ui/bullets.h"
#include "ui/rtf/piece_table.h"
#include "ui/rtf/rtf_reader.h"
#include "ui/rtf/rtf_writer.h"
#include "ui/text_format.h"

namespace rtf {
namespace {

QString toQString(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

std::u16string_view toView(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}

QTextCharFormat toQt(const Document& m, const CharFormat& f) {
    QTextCharFormat q;
    if (f.font >= 0 && size_t(f.font) < m.fonts.size()) q.setFontFamilies(QStringList{toQString(m.fonts[size_t(f.font)])});
    const double points = f.halfPoints / 2.0;
    q.setFontPointSize(points);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    q.setFontStrikeOut(f.strike);
    if (f.color >= 0) q.setForeground(QColor(QRgb(0xFF000000u | uint32_t(f.color))));
    if (f.offsetTwips != 0) ui::fmt::setCharOffset(q, f.offsetTwips, points);
    return q;
}

QTextBlockFormat toQt(const ParaFormat& p) {
    QTextBlockFormat b;
    if (p.left) ui::fmt::setLeftIndent(b, p.left);
    if (p.right) ui::fmt::setRightIndent(b, p.right);
    if (p.first) ui::fmt::setFirstIndent(b, p.first);
    Qt::Alignment a = Qt::AlignLeft;
    switch (p.align) {
        case Align::Left: break;
        case Align::Right: a = Qt::AlignRight; break;
        case Align::Center: a = Qt::AlignHCenter; break;
        case Align::Justify: a = Qt::AlignJustify; break;
    }
    // AlignAbsolute keeps left and right as named even in a right-to-left paragraph, where Qt
    // would otherwise mirror them.
    b.setAlignment(a | Qt::AlignAbsolute);
    return b;
}

// Lays the fragment's own properties over the base font, so whatever the fragment leaves open is
// stored with the default font's value. The family is entered in the Builder's font table on the
// way.
CharFormat toModel(const QTextCharFormat& raw, const QFont& base, Builder& b) {
    QTextCharFormat r;
    r.setFont(base);
    r.merge(raw);
    CharFormat f;
    const QStringList families = r.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? r.font().family() : families.first();
    if (!family.isEmpty()) f.font = b.font(toView(family));
    double points = r.fontPointSize();
    if (points <= 0) points = base.pointSizeF();
    if (points <= 0) points = 12;
    // 12.25 points give lround(24.5) = 25 half points; the clamp keeps at least one.
    f.halfPoints = int32_t(std::clamp<long>(std::lround(points * 2), 1, Limits::maxHalfPoints));
    f.bold = r.fontWeight() >= QFont::Bold;
    f.italic = r.fontItalic();
    f.underline = r.fontUnderline();
    f.strike = r.fontStrikeOut();
    // Read only if set: a format without a foreground returns a default brush, whose black would
    // be stored as a chosen colour.
    if (r.hasProperty(QTextFormat::ForegroundBrush)) f.color = int32_t(r.foreground().color().rgb() & 0xFFFFFF);
    f.offsetTwips = std::clamp(ui::fmt::charOffset(r), -Limits::maxOffsetTwips, Limits::maxOffsetTwips);
    return f;
}

ParaFormat toModel(const QTextBlock& block) {
    const QTextBlockFormat bf = block.blockFormat();
    ParaFormat p;
    p.left = ui::fmt::leftIndent(bf);
    p.right = ui::fmt::rightIndent(bf);
    p.first = ui::fmt::firstIndent(bf);
    const Qt::Alignment a = bf.alignment();
    if (a & Qt::AlignJustify) p.align = Align::Justify;
    else if (a & Qt::AlignHCenter) p.align = Align::Center;
    else if (a & Qt::AlignRight) p.align = Align::Right;
    // Membership in whatever list counts, so a numbered list comes out as bullets too.
    p.bullet = block.textList() != nullptr;
    return p;
}

// The content as the bytes it was read from; a character that no byte of Windows-1252
// stands for keeps its meaning as \u.
std::string toBytes(const QString& content) {
    std::string out;
    out.reserve(size_t(content.size()));
    for (QChar c : content) {
        const int code = ansi::charCode(c);
        // charCode answers '?' for a character without a byte, so a real question mark has to be
        // told apart.
        if (code != '?' || c == u'?') {
            out += char(code);
        } else {
            const int u = c.unicode();
            out += "{\\uc0\\u" + std::to_string(u < 0x8000 ? u : u - 65536) + "}";
        }
    }
    return out;
}

}  // namespace

bool isRtf(const QString& content) { return content.startsWith(QLatin1String("{\\rtf")); }

Document toModel(const QTextDocument& doc) {
    Document m;
    Builder b(m);
    const QFont base = doc.defaultFont();
    // Fragments share the document's formats: each is converted once.
    std::unordered_map<int, uint32_t> formats;
    auto formatOf = [&](int index, const QTextCharFormat& f) {
        auto it = formats.find(index);
        if (it == formats.end()) it = formats.emplace(index, b.format(toModel(f, base, b))).first;
        return it->second;
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            b.append(toView(frag.text()), formatOf(frag.charFormatIndex(), frag.charFormat()));
        }
        // The block's character format is that of the paragraph mark. An empty block has no
        // fragments and still adds its paragraph here.
        b.endParagraph(toModel(block), formatOf(block.charFormatIndex(), block.charFormat()));
    }
    b.finish(b.format(toModel(QTextCharFormat(), base, b)));
    return m;
}

namespace {

struct ParaFormatHash {
    size_t operator()(const ParaFormat& p) const noexcept {
        size_t h = std::hash<int32_t>()(p.left);
        // Equal formats must hash alike; those that merely clash are still told apart by
        // comparison. Going through uint32_t keeps negative indents from being sign-extended.
        for (const size_t v : {size_t(uint32_t(p.right)), size_t(uint32_t(p.first)), size_t(p.align), size_t(p.bullet)})
            h = h * 1000003u ^ v;
        return h;
    }
};

// Each paragraph's block format, each distinct one built once.
void blockFormatsOf(const Document& m, std::vector<QTextBlockFormat>& formats, std::vector<uint32_t>& of) {
    std::unordered_map<ParaFormat, uint32_t, ParaFormatHash> seen;
    of.resize(m.paragraphs.size());
    for (size_t i = 0; i < m.paragraphs.size(); ++i) {
        // The size before the push is the index the new format will get: starting empty,
        // paragraphs of formats A, B, A give two formats and of = 0, 1, 0.
        const auto [it, added] = seen.try_emplace(m.paragraphs[i].format, uint32_t(formats.size()));
        if (added) formats.push_back(toQt(m.paragraphs[i].format));
        of[i] = it->second;
    }
}

// The bullets of a filled document: each run of bulleted paragraphs is one list.
void makeLists(QTextDocument& doc, const Document& m) {
    const QTextListFormat bullets = ui::bulletListFormat();
    QTextList* list = nullptr;
    QTextBlock block = doc.begin();
    for (size_t i = 0; i < m.paragraphs.size() && block.isValid(); ++i, block = block.next()) {
        // Bulleted paragraphs 0, 1 and 3 make two lists, {0, 1} and {3}, because paragraph 2
        // resets list.
        if (!m.paragraphs[i].format.bullet) {
            list = nullptr;
        } else if (list) {
            list->add(block);
        } else {
            QTextCursor at(block);
            list = at.createList(bullets);
        }
    }
}

}  // namespace

void fill(QTextDocument& doc, const Document& m, FillWay way) {
    const bool undo = doc.isUndoRedoEnabled();
    // fillPieceTable declines a document with undo on. Turning undo off also clears the undo
    // history, so a fill cannot be undone even though the setting is restored at the end.
    doc.setUndoRedoEnabled(false);
    QTextCursor cur(&doc);
    // With the clear inside the edit block the layout sees one whole new document and
    // lays it out lazily; filled after a clear of its own, a shown document is laid
    // out whole, which never ends past a height of about 2^23 pixels.
    cur.beginEditBlock();
    doc.clear();
    std::vector<QTextCharFormat> formats;
    formats.reserve(m.formats.size());
    for (const CharFormat& f : m.formats) formats.push_back(toQt(m, f));
    bool filled = false;
    if (way == FillWay::AtOnce && !m.paragraphs.empty()) {
        std::vector<QTextBlockFormat> blockFormats;
        std::vector<uint32_t> blockFormatOf;
        blockFormatsOf(m, blockFormats, blockFormatOf);
        // fillPieceTable takes the first paragraph's format and the final mark from the document
        // itself, so both must be set before it runs.
        cur.setBlockFormat(blockFormats[blockFormatOf[0]]);
        cur.setBlockCharFormat(formats[m.paragraphs[0].markFormat]);
        filled = fillPieceTable(doc, m, formats, blockFormats, blockFormatOf);
        if (filled) makeLists(doc, m);
    }
    // A declined fillPieceTable leaves the document as it was, so this loop can start over from
    // paragraph 0.
    if (!filled) {
        const QTextListFormat bullets = ui::bulletListFormat();
        QTextList* list = nullptr;
        for (size_t i = 0; i < m.paragraphs.size(); ++i) {
            const Paragraph& p = m.paragraphs[i];
            const QTextBlockFormat bf = toQt(p.format);
            // The cleared document already holds one empty paragraph; inserting a block for the
            // first would leave a blank one ahead of it.
            if (i == 0) {
                cur.setBlockFormat(bf);
                cur.setBlockCharFormat(formats[p.markFormat]);
            } else {
                // bf names no list, so the new paragraph starts outside its predecessor's list and
                // joins it only through add below.
                cur.insertBlock(bf, formats[p.markFormat]);
            }
            if (p.format.bullet) {
                if (list) list->add(cur.block());
                else list = cur.createList(bullets);
            } else {
                list = nullptr;
            }
            for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
                const Run& run = m.runs[r];
                cur.insertText(toQString(m.runText(run)), formats[run.format]);
            }
        }
    }
    cur.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

Document readModel(const QString& content) {
    const std::string bytes = toBytes(content);
    return parse(bytes);
}

void read(const QString& content, QTextDocument& doc) {
    if (!isRtf(content)) {
        doc.setPlainText(content);
        return;
    }
    fill(doc, readModel(content));  // the bytes go before the document grows
}

// Latin-1 turns each serialized byte into one character of the same value.
QString write(const QTextDocument& doc) { return QString::fromLatin1(serialize(toModel(doc))); }

}  // namespace rtf
