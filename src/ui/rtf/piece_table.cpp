#include "ui/rtf/piece_table.h"

#include <QTextDocument>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

// Qt's private document internals, from Debian's qt6-base-private-dev. They change
// between Qt versions, so this file builds the fast way for the one version whose
// headers it was written against and says no otherwise.
#include <private/qtextdocument_p.h>

namespace rtf {

#if QT_VERSION == QT_VERSION_CHECK(6, 4, 2)
namespace {

// A document keeps its runs and its paragraphs in two red-black trees that Qt grows
// one node per insert, walking from the root several times each: about 1 us per run,
// a second for a large file. Here both trees are laid out whole and balanced.

// The trees are private members; an explicit instantiation may name them.
template <class Tag, typename Tag::type Member>
struct Expose {
    friend typename Tag::type member(Tag) { return Member; }
};
struct FragmentsTag {
    using type = QFragmentMapData<QTextFragmentData> QFragmentMap<QTextFragmentData>::*;
    friend type member(FragmentsTag);
};
struct BlocksTag {
    using type = QFragmentMapData<QTextBlockData> QFragmentMap<QTextBlockData>::*;
    friend type member(BlocksTag);
};
template struct Expose<FragmentsTag, &QFragmentMap<QTextFragmentData>::data>;
template struct Expose<BlocksTag, &QFragmentMap<QTextBlockData>::data>;

constexpr quint32 kRed = 0, kBlack = 1;  // QFragmentMapData's colours

// Room for nodes 1..count (node 0 is the tree's header); the old nodes are forgotten.
template <class Fragment>
void reserve(QFragmentMapData<Fragment>& map, quint32 count) {
    const quint32 allocated = count + 2;
    auto* grown = static_cast<Fragment*>(std::realloc(map.fragments, size_t(allocated) * sizeof(Fragment)));
    Q_CHECK_PTR(grown);
    map.fragments = grown;
    map.head->allocated = allocated;
    map.head->node_count = count;
    map.head->freelist = count + 1;
    map.F(count + 1).right = 0;  // the free nodes follow one another
}

// Links nodes lo..hi, in their order, into a subtree split at the middle; gives its root
// and, in total, the sum of its nodes' lengths. Such a tree has every level full but the
// deepest, so that level's nodes are red and all others black.
template <class Fragment>
quint32 link(QFragmentMapData<Fragment>& map, quint32 lo, quint32 hi, quint32 parent, quint32 depth, quint32 redDepth,
             quint32& total) {
    if (lo > hi) {
        total = 0;
        return 0;
    }
    const quint32 mid = lo + (hi - lo) / 2;
    quint32 left = 0, right = 0;
    const quint32 leftRoot = link(map, lo, mid - 1, mid, depth + 1, redDepth, left);
    const quint32 rightRoot = link(map, mid + 1, hi, mid, depth + 1, redDepth, right);
    Fragment& n = map.F(mid);
    n.parent = parent;
    n.left = leftRoot;
    n.right = rightRoot;
    n.color = depth == redDepth ? kRed : kBlack;
    n.size_left_array[0] = left;
    for (int field = 1; field < Fragment::size_array_max; ++field) n.size_left_array[field] = mid - lo;  // counts
    total = left + n.size_array[0] + right;
    return mid;
}

template <class Fragment>
void linkAll(QFragmentMapData<Fragment>& map, quint32 count) {
    quint32 total = 0;
    map.head->root = link(map, 1, count, 0, 0, quint32(std::bit_width(count + 1) - 1), total);
}

struct Piece {
    quint32 start, length;  // in the text added to the buffer
    int format;
};

// Gives each piece of the document in order to piece(): a paragraph's runs, neighbours
// of one format joined as Qt's inserts join them, then its mark, which carries the next
// paragraph's mark format (the last paragraph's mark is the document's own); and each
// paragraph's length with its mark to paragraph().
template <class CharAt, class OnPiece, class OnParagraph>
void walk(const Document& m, CharAt& charAt, OnPiece piece, OnParagraph paragraph) {
    quint32 at = 0;
    const size_t count = m.paragraphs.size();
    for (size_t i = 0; i < count; ++i) {
        const Paragraph& p = m.paragraphs[i];
        const quint32 start = at;
        Piece open{at, 0, -1};
        for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
            const Run& run = m.runs[r];
            if (run.length == 0) continue;
            const int format = charAt(run.format);
            if (open.length > 0 && open.format != format) {
                piece(open);
                open = {at, 0, format};
            }
            open.format = format;
            open.length += run.length;
            at += run.length;
        }
        if (open.length > 0) piece(open);
        paragraph(i, at - start + 1);
        if (i + 1 < count) piece(Piece{at++, 1, charAt(m.paragraphs[i + 1].markFormat)});
    }
}

}  // namespace

bool fillPieceTable(QTextDocument& doc, const Document& m, const std::vector<QTextCharFormat>& charFormats,
                    const std::vector<QTextBlockFormat>& blockFormats, const std::vector<uint32_t>& blockFormatOf) {
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0) return false;  // not the Qt of these headers
    // No undo steps for the pieces, and no paragraphs to drop past a maximum count.
    if (doc.isUndoRedoEnabled() || doc.maximumBlockCount() > 0) return false;
    if (doc.blockCount() != 1 || doc.characterCount() != 1 || m.paragraphs.empty()) return false;
    if (m.text.size() + m.paragraphs.size() > size_t(std::numeric_limits<int>::max() / 2)) return false;
    QTextDocumentPrivate* d = QTextDocumentPrivate::get(&doc);
    QTextFormatCollection* collection = d->formatCollection();
    std::vector<int> charIndex(charFormats.size(), -1);
    const auto charAt = [&](uint32_t f) {
        if (charIndex[f] < 0) charIndex[f] = collection->indexForFormat(charFormats[f]);
        return charIndex[f];
    };
    std::vector<int> blockIndex(blockFormats.size(), -1);
    const auto blockAt = [&](uint32_t f) {
        if (blockIndex[f] < 0) blockIndex[f] = collection->indexForFormat(blockFormats[f]);
        return blockIndex[f];
    };

    const size_t paragraphs = m.paragraphs.size();
    QString added;
    added.reserve(qsizetype(m.text.size() + paragraphs));
    for (size_t i = 0; i < paragraphs; ++i) {
        const Paragraph& p = m.paragraphs[i];
        for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
            const std::u16string_view text = m.runText(m.runs[r]);
            added.append(QStringView(text.data(), qsizetype(text.size())));
        }
        if (i + 1 < paragraphs) added.append(QChar::ParagraphSeparator);
    }
    if (added.isEmpty()) return true;
    // Counted first, laid out once the tree has room: a list of a million pieces would
    // cost as much memory as the text.
    quint32 pieces = 0;
    std::vector<quint32> blockLength(paragraphs);
    walk(m, charAt, [&](const Piece&) { ++pieces; }, [&](size_t i, quint32 length) { blockLength[i] = length; });

    d->beginEditBlock();  // nothing may look at the document until both trees stand
    QFragmentMapData<QTextFragmentData>& fragments = d->fragmentMap().*member(FragmentsTag{});
    QFragmentMapData<QTextBlockData>& blocks = d->blockMap().*member(BlocksTag{});
    // The last paragraph keeps the document's own final mark, and the first its format.
    const QTextFragmentData finalMark = *fragments.fragment(fragments.maximum(fragments.root()));
    const int firstFormat = blocks.fragment(blocks.root())->format;
    const int base = int(d->buffer().size());
    // One insert of it all puts the text into the buffer and moves the cursors and the
    // change to report as the inserts one by one would; the trees are then laid anew.
    // (Only Qt's debug builds check that an insert holds no paragraph break.)
    d->insert(0, added, finalMark.format);
    added = QString();
    for (auto it = d->blockMap().begin(); !it.atEnd(); ++it) it.value()->free();

    const quint32 fragmentCount = pieces + 1;
    reserve(fragments, fragmentCount);
    quint32 node = 0;
    walk(
        m, charAt,
        [&](const Piece& p) {
            QTextFragmentData& f = fragments.F(++node);
            f.size_array[0] = p.length;
            f.stringPosition = base + int(p.start);
            f.format = p.format;
        },
        [](size_t, quint32) {});
    QTextFragmentData& last = fragments.F(fragmentCount);
    last.size_array[0] = 1;
    last.stringPosition = finalMark.stringPosition;
    last.format = finalMark.format;
    linkAll(fragments, fragmentCount);

    const auto blockCount = quint32(paragraphs);
    reserve(blocks, blockCount);
    const int revision = doc.revision();
    for (quint32 k = 0; k < blockCount; ++k) {
        QTextBlockData& b = blocks.F(k + 1);
        b.initialize();
        b.size_array[0] = blockLength[k];
        for (int field = 1; field < QTextBlockData::size_array_max; ++field) b.size_array[field] = 1;  // lines, blocks
        b.format = k == 0 ? firstFormat : blockAt(blockFormatOf[k]);
        b.revision = revision;
    }
    linkAll(blocks, blockCount);
    d->endEditBlock();
    return true;
}

#else

bool fillPieceTable(QTextDocument&, const Document&, const std::vector<QTextCharFormat>&,
                    const std::vector<QTextBlockFormat>&, const std::vector<uint32_t>&) {
    return false;
}

#endif

}  // namespace rtf
