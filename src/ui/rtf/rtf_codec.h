#pragma once
#include <QString>

class QTextDocument;

// The rich-text control's Rich Text Format: reading into and writing from its
// document model.
namespace rtf {

// True when the content is Rich Text Format (it begins with "{\rtf").
bool isRtf(const QString& content);

// Replaces the document's content by the RTF content. Never fails: what cannot be
// read is skipped.
void read(const QString& content, QTextDocument& doc);

// The whole document as RTF.
QString write(const QTextDocument& doc);

}  // namespace rtf
