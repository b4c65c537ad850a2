#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Whole-file reading and writing as the program's files need it.
namespace textfile {

// The document reader's line rule: a line ends at CR or CR LF, a lone LF stays
// inside its line, and every line (the last one too) is followed by CR LF.
QString joinLinesCrLf(const QString& content);

// The most bytes a read of a user's file takes in. What the text control can lay out
// comes well below it; the bound matters for a file whose size is not reported.
constexpr qint64 kLargestReadFile = qint64(256) << 20;

enum class ReadResult { Read, Failed, TooLarge };

// Reads a whole file as Windows-1252 text with joinLinesCrLf applied, reading no more
// than about a MiB past largest bytes of it. Failed when the file cannot be opened or
// read (a folder, no permission, missing); TooLarge past largest bytes. content is
// set on Read only.
ReadResult readDocumentFileWithin(const QString& path, QString& content, qint64 largest = kLargestReadFile);
// The same within kLargestReadFile; false unless Read.
bool readDocumentFile(const QString& path, QString& content);

// Replaces the file's whole content; a failing write leaves the old content. An existing
// file keeps its owner, group and mode; it is replaced atomically by a new one, or, when
// it has other names or a new file cannot be given its owner, written in place with a
// copy of the old content beside it until the write is whole. Symbolic links are
// followed. False for a target that cannot be written (read-only file, missing folder,
// a folder of that name) or any write error.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace textfile
