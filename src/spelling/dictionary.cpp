// Ortografia, the spelling checker's word lists and word tests.
#include "spelling/dictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <algorithm>
#include <array>
#include <utility>

#include "common/ansi.h"
#include "common/textfile.h"
#include "spelling/spelling_dialog.h"
#include "spelling/word_index.h"
#include "ui/dialogs.h"
#include "ui/platform.h"
#include "ui/richtextbox.h"
#include "workspace/main_window.h"

namespace Ortografia {

// The slash is added only where it is missing: "/opt/app" gives "/opt/app/dicc.dic", and "/" gives
// "/dicc.dic".
QString DictionaryFilePath() {
    const QString folder = ui::programFolder();
    return folder + (folder.endsWith(u'/') ? QStringLiteral("dicc.dic") : QStringLiteral("/dicc.dic"));
}

// Opens the file but reads nothing yet; read() does that. A missing file counts as read whole, so
// AddWord may create it. A file that exists but cannot be opened leaves DictionaryReadWhole false,
// and AddWord then refuses to overwrite it.
DictionaryReader::DictionaryReader() {
    DictionaryPath = DictionaryFilePath();
    DictionaryReadWhole = false;
    file_.setFileName(DictionaryPath);
    if (file_.open(QIODevice::ReadOnly)) {
        text_.reserve(file_.size());
        return;
    }
    done_ = true;
    if (!QFileInfo::exists(DictionaryPath)) {
        DictionaryReadWhole = true;  // nothing there to lose
        ui::MsgBox(QStringLiteral("Unable to find the dictionary.\n"
                                  "Make sure the file dicc.dic is in the application folder.\n(") +
                       DictionaryPath + u')',
                   ui::Buttons::OK, ui::Icon::Critical, QStringLiteral("Check Spelling"));
    }
}

// With a negative count reads to the end in pieces of 1 MiB; otherwise reads one piece and
// returns, so a caller can work between calls. A count of 0 still reads one byte, so repeated
// calls get to the end. True means finished, whether by success or failure.
bool DictionaryReader::read(qsizetype bytes) {
    if (done_) return true;
    const qsizetype piece = bytes >= 0 ? std::max<qsizetype>(bytes, 1) : qsizetype(1) << 20;
    do {
        const QByteArray chunk = file_.read(piece);
        if (file_.error() != QFileDevice::NoError) {
            // Part of a list must not pass for the whole: the text is dropped and
            // DictionaryReadWhole stays false, which keeps AddWord from saving over the file.
            text_.clear();
            done_ = true;
        } else if (chunk.isEmpty() || file_.atEnd()) {
            text_ += ansi::decode(chunk);
            DictionaryReadWhole = true;
            done_ = true;
        } else {
            text_ += ansi::decode(chunk);
        }
    } while (bytes < 0 && !done_);
    if (done_) file_.close();
    return done_;
}

QString LoadDictionary() {
    DictionaryReader reader;
    reader.read();
    return std::move(reader.text());
}

bool SaveDictionary() {
    if (DictionaryPath.isEmpty()) return false;
    return textfile::writeWholeFile(DictionaryPath, ansi::encode(SpellDictionary));
}

AddResult AddWord(const QString& word) {
    // Rewriting the file from a list that lacks its words would throw them away.
    if (!DictionaryReadWhole) return AddResult::ListNotRead;
    // Written as "?", the word would never be found again.
    if (ansi::decode(ansi::encode(word)) != word) return AddResult::CannotHold;
    // The blank ends the word, and lookups search for the word together with it. The list in
    // memory is extended before saving, so after NotSaved the word is still known while the
    // program runs.
    SpellDictionary += word + u' ';
    return SaveDictionary() ? AddResult::Added : AddResult::NotSaved;
}

// Gives -1 for found and 0 for not found. Only the blank after the word is part of the search, so
// the end of a longer word matches too: "asa " is found in "casa ". An empty word matches as soon
// as the list holds a blank.
qint16 ScanWordInList(QStringView list, QStringView word) {
    QString needle;
    needle.reserve(word.size() + 1);
    needle.append(word).append(u' ');
    return list.contains(needle) ? -1 : 0;
}

namespace {

// Below this length a scan costs less than building an index.
constexpr qsizetype kIndexedListLength = 512;

// The dictionary and the "Omitt all" list each keep an index of their own.
struct IndexCache {
    std::array<SuffixIndex, 2> indexes;
    // The clock value at each index's last use; the smaller one was used longer ago.
    std::array<unsigned, 2> used{};
    unsigned clock = 0;

    // The index of list, complete unless a budget is given (see SuffixIndex::update).
    SuffixIndex& forList(const QString& list, qsizetype budget = -1) {
        // An index already made for this list comes first, then one that can be extended to it.
        // The searches are separate so that an extendable index in the first place does not hide
        // an exact one in the second.
        std::size_t pick = 0;
        bool found = false;
        for (std::size_t i = 0; i < indexes.size() && !found; ++i)
            if (indexes[i].isFor(list)) pick = i, found = true;
        for (std::size_t i = 0; i < indexes.size() && !found; ++i)
            if (indexes[i].canExtendTo(list)) pick = i, found = true;
        // Otherwise the index used longer ago is given up. NextOffer relies on this: it holds the
        // dictionary's index while the "Omitt all" list may need one of its own.
        if (!found) pick = used[0] <= used[1] ? 0 : 1;
        indexes[pick].update(list, budget);
        used[pick] = ++clock;
        return indexes[pick];
    }
};

IndexCache& indexCache() {
    static IndexCache cache;
    return cache;
}

bool scannedPlainly(const QString& list) {
    return list.size() < kIndexedListLength || list.size() >= qsizetype(0xFFFFFFF0u);
}

// The index of list, or null for a list that is looked up by a plain scan.
const SuffixIndex* IndexFor(const QString& list) {
    return scannedPlainly(list) ? nullptr : &indexCache().forList(list);
}

}  // namespace

bool PrepareLookups(const QString& list, qsizetype characters) {
    // Spends at most the given budget on the index and tells whether it is ready, so the work can
    // be spread over several calls. A lookup made earlier still works, as IndexFor passes no
    // budget and completes the index at once.
    return scannedPlainly(list) || indexCache().forList(list, characters).ready();
}

qint16 IsWordInList(const QString& list, QStringView word) {
    // A word containing a blank can span several entries of the list, so it is left to the plain
    // scan.
    const SuffixIndex* index = word.contains(u' ') ? nullptr : IndexFor(list);
    if (!index) return ScanWordInList(list, word);
    return index->contains(word) ? -1 : 0;
}

// Gives -1 with a digit, 0 without, and no value for a word longer than kMaxCountedWord;
// PassesOver and NextOffer skip such a word like one with a digit.
std::optional<qint16> HasDigit(QStringView word) {
    if (word.size() > kMaxCountedWord) return std::nullopt;
    for (QChar c : word)
        if (c >= u'0' && c <= u'9') return qint16(-1);
    return qint16(0);
}

// Positions count from 1, and the result is the one just after the word, so end - start is its
// length. In "ab", CR, "cd", start 1 gives 3 and start 4 gives 6, one past the text. A start
// outside the text comes back unchanged, as an empty word.
qint32 WordEnd(QStringView text, qint32 start) {
    const qsizetype n = text.size();
    if (start < 1 || start > n) return start;
    const QChar* t = text.data();
    qsizetype q = start - 1;
    while (q < n && t[q] != u'\r' && !IsDelimiter(t[q])) ++q;
    return qint32(q + 1);
}

bool PassesOver(QStringView word) {
    const std::optional<qint16> digit = HasDigit(word);
    if (!digit || *digit == -1) return true;
    if (IsWordInList(SpellDictionary, word) == -1) return true;
    return IsWordInList(SpellIgnoreAll, word) == -1;
}

// Looks from position from to position to for a delimiter or line feed followed by a word to
// offer, and returns that delimiter's position, not the word's; to + 1 means there is none. from
// must be at least 1 and to at most the text's length. The tests match those of PassesOver.
qint32 NextOffer(QStringView text, qint32 from, qint32 to) {
    const SuffixIndex* dictionary = IndexFor(SpellDictionary);
    // The words of a batch have their cells fetched before the first is looked at.
    constexpr int kBatch = 16;
    struct Pending {
        qint32 p;
        QStringView word;
        std::uint64_t hash;
    } pending[kBatch];
    for (qint32 p = from; p <= to;) {
        int n = 0;
        for (; p <= to && n < kBatch; ++p) {
            const QChar c = text[p - 1];
            // A line feed counts here although WordEnd stops at CR: after CR LF the next word
            // begins behind the LF.
            if (c != u'\n' && !IsDelimiter(c)) continue;
            const qint32 start = p + 1;
            const QStringView word = start <= text.size() ? text.mid(start - 1, WordEnd(text, start) - start) : QStringView();
            const std::optional<qint16> digit = HasDigit(word);
            if (!digit || *digit == -1) continue;
            pending[n] = {p, word, dictionary ? SuffixIndex::hashOf(word) : 0};
            if (dictionary) dictionary->prefetch(pending[n].hash);
            ++n;
        }
        // Checked in text order, so the first unknown word is the one returned even though its
        // batch was collected ahead.
        for (int i = 0; i < n; ++i) {
            const Pending& w = pending[i];
            const bool known = dictionary ? dictionary->contains(w.word, w.hash) : IsWordInList(SpellDictionary, w.word) == -1;
            if (!known && IsWordInList(SpellIgnoreAll, w.word) != -1) return w.p;
        }
    }
    return to + 1;
}

// Returns true when the word was offered, after the dialog has closed. start counts from 1 while
// the selection counts from 0, hence start - 1.
bool CheckWordAt(qint32 start, const QString& text) {
    const qint32 end = WordEnd(text, start);
    const QStringView word = start <= text.size() ? QStringView(text).mid(start - 1, end - start) : QStringView();
    if (PassesOver(word)) return false;
    ShowSpellDialog(word.toString(), start - 1, end - start);
    return true;
}

void ShowSpellDialog(const QString& word, qint32 selStart, qint32 selLength) {
    MDIForm1* main = MDIForm1::instance();
    FOrt dialog(main);
    dialog.Label1->setText(word);
    // Selected before exec(), which blocks until the dialog closes, so the user sees the word in
    // its place while deciding.
    if (SpellDocument) SpellDocument->select(selStart, selLength);
    // The bar shows where the offered word stands.
    if (main && selStart >= 1 && selStart <= main->ProgressBar1->maximum()) main->ProgressBar1->setValue(selStart);
    dialog.exec();
}

}  // namespace Ortografia
