#pragma once
#include <QString>

#include "ui/rtf/rtf_model.h"

class QTextDocument;

// The rich-text control's Rich Text Format: reading into and writing from its
// document model.
namespace rtf {

// True when the content is Rich Text Format (it begins with "{\rtf").
bool isRtf(const QString& content);

// Replaces the document's content by the RTF content. Never fails: what cannot be
// read is skipped. The content's characters are the file's Windows-1252 bytes.
void read(const QString& content, QTextDocument& doc);

// The codec's model of RTF content.
Document readModel(const QString& content);

// The whole document as RTF.
QString write(const QTextDocument& doc);

// The two halves of the adapter between the codec's model and the control's document.
Document toModel(const QTextDocument& doc);
// How fill puts the runs in: all in one step where the installed Qt allows it, or one
// cursor insert per run, which every Qt allows.
enum class FillWay { AtOnce, RunByRun };
void fill(QTextDocument& doc, const Document& model, FillWay way = FillWay::AtOnce);

}  // namespace rtf
