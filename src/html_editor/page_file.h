#pragma once
#include <QString>

// The HTML editor's page text and its files, without any window.
namespace PageFile {

// The text a new page starts from: eleven lines, each ended by CR LF.
QString NewPageTemplate();

// The file-type list of the editor's open and save dialogs.
QString PageFilter();

// "preview.html" in the given folder.
QString PreviewPath(const QString& folder);

// Reads a page file as the document reader does (Windows-1252; a line ends at CR or
// CR LF, a lone LF stays inside its line; every line is followed by CR LF).
// False when the file cannot be opened or read; text is then left as it was.
bool Read(const QString& path, QString& text);

// Writes the page text, as it stands, as the file's whole new content in Windows-1252.
// False when the file cannot be written; an existing file is then left as it was.
bool Write(const QString& path, const QString& text);

}  // namespace PageFile
