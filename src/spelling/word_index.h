#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Ortografia {

// An index over a word list text that tells whether a word stands in it followed by
// one blank, in a time that depends on the word only.
//
// A word without a blank is in the list exactly when it is a suffix of some
// blank-terminated run (the characters between two blanks, or from the start of the
// text to its first blank): so the index keeps every distinct such suffix once, keyed
// by a hash of its characters read backwards, which lets each run be hashed in one
// pass from its end. Words holding a blank are not its business (see IsWordInList).
class SuffixIndex {
public:
    // Indexes list. When list only extends the text indexed before (words appended),
    // just the new part is read. With a budget, stops once about that many more
    // characters have been read; true when the index is complete, and only then may
    // it be asked. With a budget, the pages of a fresh table are written first, in
    // order, kTableBytesPerCharacter bytes for each character of the budget: the
    // inserts land all over the table, so the first step would otherwise take all the
    // faults of its fresh memory.
    bool update(const QString& list, qsizetype budget = -1);
    bool ready() const { return done_; }
    // True when the index was built from this very text (the same shared buffer).
    bool isFor(const QString& list) const;
    // True when list begins with the indexed text, so update() can extend the index.
    bool canExtendTo(const QString& list) const;
    // Whether word (which must hold no blank) stands in the list followed by a blank.
    bool contains(QStringView word) const;
    // The same in two steps, so that a caller with many words can have the cells of
    // the next ones on their way from memory while it looks at this one.
    static std::uint64_t hashOf(QStringView word);
    void prefetch(std::uint64_t hash) const;
    bool contains(QStringView word, std::uint64_t hash) const;

    // Distinct suffixes kept, and the bytes the table takes.
    std::size_t suffixCount() const { return count_; }
    std::size_t memoryBytes() const { return cells_ * sizeof(Entry); }

private:
    // Eight bytes a cell, so that more of the table stays in the cache: the suffix
    // runs from start to the next blank of text_, so its length need not be kept.
    // An empty cell is all zero bits, so a table fresh from calloc is empty without
    // being written: its pages are touched only as cells fill, over the steps.
    struct Entry {
        std::uint32_t tag;  // more bits of the hash than the cell's place gives
        std::uint32_t at;   // the suffix's start in text_ plus one; 0 for an empty cell
    };
    struct FreeCells {
        void operator()(Entry* cells) const { std::free(cells); }
    };

    static constexpr std::size_t kTableBytesPerCharacter = 64;
    static std::unique_ptr<Entry[], FreeCells> emptyTable(std::size_t cells);
    void clear(std::size_t cells);
    void touchTable(std::size_t bytes);
    void indexFrom(qsizetype from, qsizetype budget);
    // The cell holding the suffix with these characters, or -1.
    qsizetype find(std::uint64_t hash, const QChar* chars, qsizetype length) const;
    void insert(std::uint64_t hash, qsizetype start);
    void grow();

    QString text_;
    qsizetype indexedTo_ = 0;  // one past the last blank read
    bool hasBlank_ = false;    // the empty word is in a list that holds a blank
    bool done_ = false;        // every run of text_ is indexed
    std::unique_ptr<Entry[], FreeCells> table_;
    std::size_t cells_ = 0;    // a power of two, or 0 before the first update
    std::size_t touched_ = 0;  // bytes of the table written since it was allocated
    std::size_t count_ = 0;
};

}  // namespace Ortografia
