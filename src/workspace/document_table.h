// Module1, the document table.
#pragma once
#include <QPointer>
#include <QString>
#include <array>

class Form1;
namespace ui {
class RichTextBox;
}

// The document table: per-slot state of the open documents, by slot 1 to 30.
namespace Module1 {

constexpr int kSlots = 30;
// What ActiveDocumentIndex gives when it can give no document.
constexpr int kNoDocument = 0;

template <class T>
using PerSlot = std::array<T, kSlots + 1>;  // index 0 unused

inline PerSlot<QPointer<Form1>> documents;
inline PerSlot<bool> inUse{};
inline PerSlot<bool> modified{};
inline PerSlot<QString> fileTitle;
inline PerSlot<QString> filePath;
inline PerSlot<QString> undoText;
inline bool suppressChange = false;
inline qint16 newSlot = 0;

// The lowest free slot, now taken; -1 when all 30 are taken.
qint16 FindFreeSlot();
// Claims a slot and opens a new empty document in it; shows fullMessage when the
// table is full. Returns the slot, or kNoDocument.
int OpenNewDocument(const QString& fullMessage);
// The slot of the active document window, opening a new document when none is
// active; kNoDocument when the table is full.
int ActiveDocumentIndex();
// The control of the active document, opening a document when none is active;
// nullptr when ActiveDocumentIndex gives none. slot, when given, receives the slot.
ui::RichTextBox* ActiveText(int* slot = nullptr);
// The text of a slot as a window's tag holds it, read back as a slot.
int SlotOfTag(const QString& tag);
// Every slot free and clean, as at start-up (tests start from here).
void ResetTable();

// Binary digits of the encryption commands.
QString ByteToBinary(int value);
int BinaryToByte(const QString& digits);

// Switches bullets on or off for the selection of the given document window.
void ToggleBullet(Form1* activeForm);

}  // namespace Module1

// The plain text of a document window written as a file's whole content, in the
// ANSI code page; false on any failure, with the old file left whole.
bool WriteDocumentText(const QString& path, Form1* form);

// The file-type list of every document dialog.
QString DocumentFilter();

// Stores the active document's whole plain text as its undo snapshot.
void TakeUndoSnapshot();
