#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The document as the RTF reader produces it and the writer takes it: paragraphs with
// their properties, each holding runs of text with one character format. No Qt here,
// so the codec can be tested and fuzzed without a window system.
namespace rtf {

struct CharFormat {
    int32_t font = -1;        // index into Document::fonts, -1 for none
    int32_t halfPoints = 24;  // size in half-points
    int32_t color = -1;       // 0xRRGGBB, -1 for the automatic colour
    int32_t offsetTwips = 0;  // raised when positive, lowered when negative
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const CharFormat&) const = default;
};

enum class Align : uint8_t { Left, Right, Center, Justify };

struct ParaFormat {
    int32_t left = 0, right = 0, first = 0;  // twips; first is relative to left
    Align align = Align::Left;
    bool bullet = false;
    bool operator==(const ParaFormat&) const = default;
};

struct Run {
    uint32_t start = 0;   // into Document::text
    uint32_t length = 0;
    uint32_t format = 0;  // into Document::formats
};

struct Paragraph {
    ParaFormat format;
    uint32_t firstRun = 0, runCount = 0;
    uint32_t textStart = 0, textLength = 0;
    uint32_t markFormat = 0;  // the format of the paragraph mark (an empty line's font)
};

struct Document {
    std::vector<std::u16string> fonts;  // face names, each once
    std::vector<CharFormat> formats;    // each once
    std::vector<Run> runs;
    std::vector<Paragraph> paragraphs;  // at least one once built
    std::u16string text;                // the paragraphs' text, without breaks

    std::u16string_view paragraphText(const Paragraph& p) const { return {text.data() + p.textStart, p.textLength}; }
    std::u16string_view runText(const Run& r) const { return {text.data() + r.start, r.length}; }
    // The paragraphs joined by "\n"; tabs and line breaks (U+2028) as they stand.
    std::u16string plainText() const;
};

struct CharFormatHash {
    size_t operator()(const CharFormat& f) const noexcept;
};

// Builds a Document: interns fonts and formats, merges neighbouring runs of one
// format, and drops characters that can never be document text (CR, LF, NUL,
// paragraph separators, Qt's frame markers, object replacements).
class Builder {
public:
    explicit Builder(Document& doc);

    int32_t font(std::u16string_view name);
    uint32_t format(const CharFormat& f);

    void append(std::u16string_view text, uint32_t format);
    void append(char16_t c, uint32_t format);
    void endParagraph(const ParaFormat& f, uint32_t markFormat);
    // Puts text into the paragraph being built, before the character at position at of
    // the document's text (clamped to the paragraph).
    void insert(size_t at, std::u16string_view text, uint32_t format);
    // Whether the paragraph being built has no text yet.
    bool paragraphEmpty() const { return doc_.text.size() == paraTextStart_; }
    // Removes the paragraph's last character when it is c.
    void dropLast(char16_t c);
    size_t paragraphCount() const { return doc_.paragraphs.size(); }
    // Makes sure there is at least one paragraph.
    void finish(uint32_t markFormat);

    static bool isText(char16_t c);

private:
    Document& doc_;
    std::unordered_map<CharFormat, uint32_t, CharFormatHash> formatIndex_;
    std::unordered_map<std::u16string, int32_t> fontIndex_;
    size_t paraTextStart_ = 0, paraFirstRun_ = 0;
};

// Two documents hold the same text and formatting, paragraph by paragraph and
// character by character (runs may be cut differently). On a difference, says where.
bool sameContent(const Document& a, const Document& b, std::string* difference = nullptr);

}  // namespace rtf
