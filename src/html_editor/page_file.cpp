/*
 * Converts page text between its file form and its text box form, and reads and writes page files.
 * Opening a page runs Read and then ToBox; saving runs FromBox on the box's raw text and then
 * Write. In the file form CR LF ends a paragraph and a lone LF is a line break inside one, and the
 * two conversions keep them apart.
 */
#include "html_editor/page_file.h"

#include <QDir>

#include "common/ansi.h"
#include "common/textfile.h"

namespace PageFile {

QString NewPageTemplate() {
    return QStringLiteral(
        "<HTML>\r\n"
        "\r\n"
        "<HEAD>\r\n"
        "<TITLE>Web Page</TITLE>\r\n"
        "</HEAD>\r\n"
        "\r\n"
        "<BODY>\r\n"
        "\r\n"
        "</BODY>\r\n"
        "\r\n"
        "</HTML>\r\n");
}

QString PageFilter() { return QStringLiteral("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm"); }

QString PreviewPath(const QString& folder) {
    // Without a folder the name is relative to the current directory.
    if (folder.isEmpty()) return QStringLiteral("preview.html");
    return QDir(folder).filePath(QStringLiteral("preview.html"));
}

textfile::ReadResult Read(const QString& path, QString& text) {
    QString loaded;
    const textfile::ReadResult read = textfile::readDocumentFileWithin(path, loaded);
    if (read == textfile::ReadResult::Read) text = loaded;
    return read;
}

bool Write(const QString& path, const QString& text) { return textfile::writeWholeFile(path, ansi::encode(text)); }

QString ToBox(const QString& pageText) {
    QString out = pageText;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out[i] == u'\n' && (i == 0 || out[i - 1] != u'\r')) out[i] = QChar::LineSeparator;
    return out;
}

QString FromBox(const QString& rawText) {
    QString out;
    // The extra sixteenth is room for paragraph ends, which grow from one character to two; a page
    // with very short lines merely makes the string grow again.
    out.reserve(rawText.size() + rawText.size() / 16);
    for (const QChar c : rawText) {
        if (c == QChar::ParagraphSeparator) out += QStringLiteral("\r\n");
        else if (c == QChar::LineSeparator) out += u'\n';
        else out += c;
    }
    return out;
}

}  // namespace PageFile
