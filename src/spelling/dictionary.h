// Ortografia, the spelling checker's word lists and word tests.
#pragma once
#include <QFile>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <optional>

namespace ui {
class RichTextBox;
}

// The spelling checker's word lists, its word tests and the steps of the walk that
// examine one word.
namespace Ortografia {

// The dictionary's words as read at the start of the current check, with the words
// added since; each word is followed by one blank.
inline QString SpellDictionary;
// Full path of the dictionary file, set by every LoadDictionary.
inline QString DictionaryPath;
// Whether the last LoadDictionary had the whole file (or found none): only then is
// SpellDictionary all of the list, and only then may Add rewrite the file.
inline bool DictionaryReadWhole = false;
// The words chosen with "Omitt all" this run, each followed by one blank.
inline QString SpellIgnoreAll;
// -1 asks the running walk to stop; 0 otherwise.
inline qint16 SpellCancel = 0;
// The document the running walk checks; null when no check runs.
inline QPointer<ui::RichTextBox> SpellDocument;

// The nine characters that start and end words, in their order.
inline const QString WordDelimiters = QStringLiteral("\",. -();:");

inline bool IsDelimiter(QChar c) {
    switch (c.unicode()) {
        case u'"': case u',': case u' ': case u'.': case u'-': case u'(': case u')': case u';': case u':':
            return true;
        default:
            return false;
    }
}

// The dictionary file's path: the program's folder and "dicc.dic", one "/" between.
QString DictionaryFilePath();
// Sets DictionaryPath and gives the file's whole content; empty when it cannot be
// read. A missing file is reported to the user.
QString LoadDictionary();

// LoadDictionary a piece at a time, so that the walk can let events run between the
// pieces. Construction sets DictionaryPath, opens the file and reports a missing one;
// DictionaryReadWhole becomes true only when the reading ends well.
class DictionaryReader {
public:
    DictionaryReader();
    // Reads about `bytes` more of the file, or the rest of it for -1; true once the
    // reading has ended (at the end of the file, or at an error).
    bool read(qsizetype bytes = -1);
    // The file's whole content once read() gave true; empty when it could not be read.
    QString& text() { return text_; }

private:
    QFile file_;
    QString text_;
    bool done_ = false;
};

// Replaces the file at DictionaryPath with SpellDictionary; false when it could not.
bool SaveDictionary();

enum class AddResult {
    Added,
    ListNotRead,  // refused: the file was there but could not be read whole
    CannotHold,   // refused: the code page has no place for some character of the word
    NotSaved,     // known for this check, but the file could not be written
};
// The dialog's Add: appends word and one blank to SpellDictionary and rewrites the
// file. A refusal changes nothing.
AddResult AddWord(const QString& word);

// -1 when word stands in list immediately followed by one blank, else 0.
qint16 IsWordInList(const QString& list, QStringView word);
// Readies the lookups in list by reading about `characters` more of it; true once
// they are ready. IsWordInList does all of it at its first call otherwise.
bool PrepareLookups(const QString& list, qsizetype characters);
// The same answer by a plain scan of the whole list.
qint16 ScanWordInList(QStringView list, QStringView word);

// The longest word HasDigit can count through.
constexpr qsizetype kMaxCountedWord = 32767;
// -1 when word holds one of "0123456789", else 0; no answer for a word longer than
// kMaxCountedWord.
std::optional<qint16> HasDigit(QStringView word);

// One past the word that starts at the 1-based position start of text: the first
// carriage return or delimiter at or after start, else the end of the text plus one.
// A start beyond the text gives start itself (the empty word).
qint32 WordEnd(QStringView text, qint32 start);
// Whether the walk passes over the word: it holds a digit (or is too long to
// count), or the dictionary or the "Omitt all" list holds it.
bool PassesOver(QStringView word);

// The first position p from `from` to `to` (1-based) where the walk offers a word:
// a line feed or delimiter stands at p and the walk does not pass over the word at
// p + 1. to + 1 when there is none. Only the lists at hand are read; nothing is shown.
qint32 NextOffer(QStringView text, qint32 from, qint32 to);
// Examines the word that starts at the 1-based position start of text and offers it
// in the Check Spelling dialog when needed. True when the dialog was shown.
bool CheckWordAt(qint32 start, const QString& text);
// Selects [selStart, selStart + selLength) in SpellDocument and shows the dialog
// for word modally; returns when it has closed.
void ShowSpellDialog(const QString& word, qint32 selStart, qint32 selLength);

}  // namespace Ortografia
