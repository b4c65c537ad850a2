#pragma once
#include <QString>

#include "common/textfile.h"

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
// Failed when the file cannot be opened or read, TooLarge past the reader's limit;
// text is then left as it was.
textfile::ReadResult Read(const QString& path, QString& text);

// Writes the page text, as it stands, as the file's whole new content in Windows-1252.
// False when the file cannot be written; an existing file is then left as it was.
bool Write(const QString& path, const QString& text);

// The text box breaks paragraphs at CR LF only: a lone LF inside a line goes into the
// box as a line break within its line (U+2028) and comes out of it as LF again, so
// neither it nor a line break typed with Shift+Enter is lost on saving.
QString ToBox(const QString& pageText);
// The page text of the box's raw text (paragraphs ended by U+2029, line breaks
// within them U+2028, every character kept as it was loaded or typed).
QString FromBox(const QString& rawText);

}  // namespace PageFile
