#pragma once
#include <QTextFormat>
#include <cstdint>
#include <vector>

#include "ui/rtf/rtf_model.h"

class QTextDocument;

namespace rtf {

// Puts all of the model's text and paragraphs into a document that holds one empty
// paragraph (its block and mark formats already set), in one step rather than one
// insert per run; the paragraphs after the first take blockFormats[blockFormatOf[i]]
// and their marks' formats. charFormats stands beside m.formats. Bullets are left to
// the caller. Gives false, and leaves the document as it was, where this Qt's document
// cannot be built this way; the caller then inserts run by run.
bool fillPieceTable(QTextDocument& doc, const Document& m, const std::vector<QTextCharFormat>& charFormats,
                    const std::vector<QTextBlockFormat>& blockFormats, const std::vector<uint32_t>& blockFormatOf);

}  // namespace rtf
