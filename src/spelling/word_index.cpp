#include "spelling/word_index.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace Ortografia {
namespace {

constexpr std::uint64_t kSeed = 0xcbf29ce484222325ull;

// One character more of a text read backwards.
inline std::uint64_t step(std::uint64_t h, QChar c) { return (h ^ c.unicode()) * 0x100000001b3ull; }

inline std::uint64_t spread(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

inline bool sameChars(const QChar* a, const QChar* b, qsizetype n) {
    return std::memcmp(a, b, std::size_t(n) * sizeof(QChar)) == 0;
}

}  // namespace

// A zeroed table of `cells` empty cells.
std::unique_ptr<SuffixIndex::Entry[], SuffixIndex::FreeCells> SuffixIndex::emptyTable(std::size_t cells) {
    auto* t = static_cast<Entry*>(std::calloc(cells, sizeof(Entry)));
    if (!t) throw std::bad_alloc();
    return std::unique_ptr<Entry[], FreeCells>(t);
}

void SuffixIndex::clear(std::size_t cells) {
    text_.clear();
    indexedTo_ = 0;
    hasBlank_ = false;
    table_ = emptyTable(cells);
    cells_ = cells;
    touched_ = 0;
    count_ = 0;
}

void SuffixIndex::touchTable(std::size_t bytes) {
    constexpr std::size_t kPage = 4096;
    auto* base = reinterpret_cast<volatile unsigned char*>(table_.get());
    const std::size_t end = std::min(memoryBytes(), touched_ + std::max(bytes, kPage));
    // A zero written where calloc left one: the page becomes ours now, not at an insert.
    for (; touched_ < end; touched_ += kPage) base[touched_] = 0;
    touched_ = std::min(touched_, memoryBytes());
}

bool SuffixIndex::isFor(const QString& list) const {
    // A buffer we share cannot change under us: the other holder detaches first.
    return cells_ != 0 && list.size() == text_.size() && list.constData() == text_.constData() &&
           list.data_ptr().isMutable();
}

bool SuffixIndex::canExtendTo(const QString& list) const {
    return cells_ != 0 && list.size() >= text_.size() &&
           sameChars(list.constData(), text_.constData(), text_.size());
}

bool SuffixIndex::update(const QString& list, qsizetype budget) {
    if (isFor(list) && done_) return true;
    if (!isFor(list)) {
        if (!canExtendTo(list)) {
            // About three distinct suffixes to a word of a word list: room for them
            // at once spares the steps of a large list a rehash of the whole table.
            std::size_t cells = 1024;
            while (cells * 3 < std::size_t(list.size()) * 3 / 10 * 4) cells *= 2;
            clear(cells);
        }
        // Raw data may change behind our back: keep a copy of our own.
        text_ = list.data_ptr().isMutable() ? list : QString(list.constData(), list.size());
    }
    if (budget >= 0 && touched_ < memoryBytes()) {
        touchTable(std::size_t(budget) * kTableBytesPerCharacter);
        done_ = false;
        return false;
    }
    indexFrom(indexedTo_, budget);
    return done_;
}

void SuffixIndex::indexFrom(qsizetype from, qsizetype budget) {
    const QChar* t = text_.constData();
    const qsizetype n = text_.size();
    qsizetype runStart = from;
    done_ = false;
    for (qsizetype e = from; e < n; ++e) {
        if (t[e] != u' ') continue;
        if (budget >= 0 && runStart > from && e - from >= budget) {
            indexedTo_ = runStart;
            return;
        }
        hasBlank_ = true;
        // The suffixes of the run [runStart, e), shortest first. While a suffix
        // repeats one of an earlier run, the next one repeats the same earlier run
        // when the character before it matches, which costs no comparison.
        std::uint64_t h = kSeed;
        qsizetype twin = -1;  // start of an earlier equal suffix, or -1
        for (qsizetype k = 1; k <= e - runStart; ++k) {
            const qsizetype i = e - k;
            h = step(h, t[i]);
            if (twin > 0 && t[twin - 1] == t[i]) {
                --twin;
                continue;
            }
            const qsizetype cell = find(h, t + i, k);
            if (cell >= 0) {
                twin = qsizetype(table_[std::size_t(cell)].at) - 1;
            } else {
                insert(h, i);
                twin = -1;
            }
        }
        runStart = e + 1;
    }
    indexedTo_ = runStart;
    done_ = true;
}

qsizetype SuffixIndex::find(std::uint64_t hash, const QChar* chars, qsizetype length) const {
    const std::uint64_t h = spread(hash);
    const auto tag = std::uint32_t(h >> 32);
    const std::size_t mask = cells_ - 1;
    const QChar* t = text_.constData();
    const qsizetype n = text_.size();
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Entry& e = table_[i];
        if (e.at == 0) return -1;
        // The suffix kept is the word when the word's characters stand there and a blank follows.
        const qsizetype start = qsizetype(e.at) - 1;
        if (e.tag == tag && start + length < n && t[start + length] == u' ' && sameChars(t + start, chars, length))
            return qsizetype(i);
    }
}

void SuffixIndex::insert(std::uint64_t hash, qsizetype start) {
    if ((count_ + 1) * 4 > cells_ * 3) grow();
    const std::uint64_t h = spread(hash);
    const std::size_t mask = cells_ - 1;
    std::size_t i = h & mask;
    while (table_[i].at != 0) i = (i + 1) & mask;
    table_[i] = Entry{std::uint32_t(h >> 32), std::uint32_t(start + 1)};
    ++count_;
}

void SuffixIndex::grow() {
    const std::unique_ptr<Entry[], FreeCells> old = std::exchange(table_, emptyTable(cells_ * 2));
    const std::size_t oldCells = std::exchange(cells_, cells_ * 2);
    touched_ = memoryBytes();  // the inserts below write all over it
    const std::size_t mask = cells_ - 1;
    const QChar* t = text_.constData();
    for (std::size_t c = 0; c < oldCells; ++c) {
        const Entry& e = old[c];
        if (e.at == 0) continue;
        // The cells keep no hash: read the suffix again, backwards from its blank.
        const qsizetype start = qsizetype(e.at) - 1;
        qsizetype end = start;
        while (t[end] != u' ') ++end;
        std::uint64_t hash = kSeed;
        for (qsizetype i = end - 1; i >= start; --i) hash = step(hash, t[i]);
        std::size_t i = spread(hash) & mask;
        while (table_[i].at != 0) i = (i + 1) & mask;
        table_[i] = e;
    }
}

std::uint64_t SuffixIndex::hashOf(QStringView word) {
    std::uint64_t h = kSeed;
    for (qsizetype i = word.size() - 1; i >= 0; --i) h = step(h, word[i]);
    return h;
}

void SuffixIndex::prefetch(std::uint64_t hash) const {
    if (cells_ != 0) __builtin_prefetch(&table_[spread(hash) & (cells_ - 1)]);
}

bool SuffixIndex::contains(QStringView word, std::uint64_t hash) const {
    if (cells_ == 0) return false;
    if (word.isEmpty()) return hasBlank_;
    return find(hash, word.data(), word.size()) >= 0;
}

bool SuffixIndex::contains(QStringView word) const { return contains(word, hashOf(word)); }

}  // namespace Ortografia
