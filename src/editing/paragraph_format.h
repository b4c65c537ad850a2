#pragma once

namespace ui {
class RichTextBox;
}

// Paragraph indents as the paragraph commands read them.
namespace ParagraphFormat {

// The selection's left or right indent in twips; when the selected paragraphs
// differ, the indent of the first of them.
int LeftIndentOf(const ui::RichTextBox& text);
int RightIndentOf(const ui::RichTextBox& text);

// Indent after Increase Indent (half a twip more) and Reduce Indent (one twip
// less), kept in whole twips: a half rounds up.
int IncreasedIndent(int twips);
int ReducedIndent(int twips);

}  // namespace ParagraphFormat
