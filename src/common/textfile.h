#pragma once
#include <QByteArray>
#include <QString>

// Whole-file reading and writing as the program's files need it.
namespace textfile {

// The document reader's line rule: a line ends at CR or CR LF, a lone LF stays
// inside its line, and every line (the last one too) is followed by CR LF.
QString joinLinesCrLf(const QString& content);

// Reads a whole file as Windows-1252 text with joinLinesCrLf applied.
// False when the file cannot be opened or read (a folder, no permission, missing).
bool readDocumentFile(const QString& path, QString& content);

// Replaces the file's whole content; a failing write leaves the old content. An existing
// file keeps its owner, group and mode; it is replaced atomically by a new one, or, when
// it has other names or a new file cannot be given its owner, written in place with a
// copy of the old content beside it until the write is whole. Symbolic links are
// followed. False for a target that cannot be written (read-only file, missing folder,
// a folder of that name) or any write error.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace textfile
