/*
 * Turns a document into RTF made only of ASCII characters, in two passes over its paragraphs. The
 * first pass numbers the fonts and colours in use, because the header tables must stand before the
 * text that refers to them. The second writes each paragraph as reset, layout, one group per
 * non-empty run, then the format of the paragraph mark. All output is appended to one string, and
 * its last character decides whether a control word still needs a delimiter.
 */
#include "ui/rtf/rtf_writer.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "common/ansi.h"

namespace rtf {
namespace {

// Windows-1252 byte of each character 0x80..0xFFFF that the code page has, else 0.
const std::unordered_map<char16_t, unsigned char>& upperHalf() {
    static const auto map = [] {
        std::unordered_map<char16_t, unsigned char> m;
        // emplace keeps the first byte if two bytes decode to the same character.
        for (int b = 0x80; b < 0x100; ++b) m.emplace(ansi::charOf(b).unicode(), static_cast<unsigned char>(b));
        return m;
    }();
    return map;
}

// Good for one run() only: the tables build up in members and the result is moved out. Holds the
// document by reference, so the document must outlive it.
class Writer {
public:
    explicit Writer(const Document& doc) : doc_(doc) {}

    std::string run() {
        // Must come first: the header prints these tables, and format() looks numbers up with
        // at(), which throws for a font or colour not collected here.
        collectTables();
        out_.reserve(doc_.text.size() * 2 + doc_.runs.size() * 24 + doc_.paragraphs.size() * 24 + 256);
        // Text without a face of its own gets a default that is no font of the table.
        const size_t deff = faceless_ ? fontOrder_.size() : 0;
        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff" + std::to_string(deff) + "\r\n{\\fonttbl";
        for (size_t i = 0; i < fontOrder_.size(); ++i) {
            out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
            for (char16_t c : doc_.fonts[size_t(fontOrder_[i])]) {
                // A bare ";" would end the entry; \tab and \line are no part of a name.
                if (c == u';' || c == u'\t') hex(static_cast<unsigned char>(c));
                else if (c == 0x2028) out_ += "\\u8232?";
                else text(c);
            }
            out_ += ";}";
        }
        // The lone ";" is entry 0, the automatic colour, so real colours count from 1. A colour
        // 0x336699 becomes \red51\green102\blue153.
        out_ += "}\r\n{\\colortbl ;";
        for (int32_t rgb : colorOrder_) {
            out_ += "\\red" + std::to_string((rgb >> 16) & 0xFF) + "\\green" + std::to_string((rgb >> 8) & 0xFF) +
                    "\\blue" + std::to_string(rgb & 0xFF) + ";";
        }
        out_ += "}\r\n\\uc1\r\n";
        for (const Paragraph& p : doc_.paragraphs) paragraph(p);
        out_ += "}";
        return std::move(out_);
    }

private:
    void collectTables() {
        auto use = [&](const CharFormat& f) {
            // An index outside the font list counts as no face. format() makes the same test and
            // then writes no \f, leaving such text to \deff; the two tests must stay alike.
            if (f.font < 0 || size_t(f.font) >= doc_.fonts.size()) faceless_ = true;
            else if (fontNumber_.try_emplace(f.font, fontOrder_.size()).second) fontOrder_.push_back(f.font);
            if (f.color >= 0 && colorNumber_.try_emplace(f.color, colorOrder_.size() + 1).second)
                colorOrder_.push_back(f.color);
        };
        for (const Paragraph& p : doc_.paragraphs) {
            // Empty runs are counted too, though paragraph() skips them, so a table may list a
            // font that no text uses.
            for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) use(doc_.formats[doc_.runs[r].format]);
            use(doc_.formats[p.markFormat]);
        }
    }

    void number(const char* word, int64_t value) {
        out_ += word;
        out_ += std::to_string(value);
    }

    // The control words of a format, after \plain.
    void format(const CharFormat& f) {
        // The file's numbers follow first use, not the document's font index: if font 7 is met
        // first, it is written as \f0.
        if (f.font >= 0 && size_t(f.font) < doc_.fonts.size()) number("\\f", int64_t(fontNumber_.at(f.font)));
        number("\\fs", f.halfPoints);
        if (f.bold) out_ += "\\b";
        if (f.italic) out_ += "\\i";
        if (f.underline) out_ += "\\ul";
        if (f.strike) out_ += "\\strike";
        if (f.color >= 0) number("\\cf", int64_t(colorNumber_.at(f.color)));
        if (f.offsetTwips != 0) {
            // \up and \dn count half-points; our exact twips follow for ourselves.
            const auto halfPoints = std::lround(std::abs(f.offsetTwips) / 10.0);
            number(f.offsetTwips > 0 ? "\\up" : "\\dn", halfPoints);
            if (halfPoints * 10 != std::abs(f.offsetTwips)) {
                number("{\\*\\qmcharoffset", f.offsetTwips);
                out_ += "}";
            }
        }
    }

    void paragraph(const Paragraph& p) {
        const ParaFormat& pf = p.format;
        // Resets what the previous paragraph and its mark left in force, so only values that
        // differ from the defaults need writing below.
        out_ += "\\pard\\plain";
        switch (pf.align) {
            case Align::Left: break;
            case Align::Right: out_ += "\\qr"; break;
            case Align::Center: out_ += "\\qc"; break;
            case Align::Justify: out_ += "\\qj"; break;
        }
        if (pf.left) number("\\li", pf.left);
        if (pf.right) number("\\ri", pf.right);
        if (pf.first) number("\\fi", pf.first);
        // The bullet is U+2022, Windows-1252's 0x95.
        if (pf.bullet) out_ += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
        delimit();
        for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
            const Run& run = doc_.runs[r];
            if (run.length == 0) continue;
            // The group confines the run's format; the next run starts again from the \plain
            // state, which is why format() never has to switch anything off.
            out_ += '{';
            format(doc_.formats[run.format]);
            delimit();
            for (char16_t c : doc_.runText(run)) text(c);
            out_ += '}';
        }
        // Outside any group, so that it applies to the \par itself. The line break after \par ends
        // the control word and is not text.
        format(doc_.formats[p.markFormat]);
        out_ += "\\par\r\n";
    }

    // Ends a control word before text; after a group's "}" a space would be text.
    void delimit() {
        if (out_.back() != '}') out_ += ' ';
    }

    void hex(unsigned char b) {
        static const char digits[] = "0123456789abcdef";
        out_ += "\\'";
        out_ += digits[b >> 4];
        out_ += digits[b & 15];
    }

    void text(char16_t c) {
        switch (c) {
            case u'\\': out_ += "\\\\"; return;
            case u'{': out_ += "\\{"; return;
            case u'}': out_ += "\\}"; return;
            case u'\t': out_ += "\\tab "; return;
            case 0x2028: out_ += "\\line "; return;
            default: break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out_ += char(c);
            return;
        }
        // From 0xA0 to 0xFF Windows-1252 and Unicode agree, so the code is the byte: U+00E9 gives
        // \'e9. Others such as U+20AC need the map, which gives \'80.
        if (c < 0x20 || (c >= 0xA0 && c <= 0xFF)) {
            hex(static_cast<unsigned char>(c));
            return;
        }
        const auto& upper = upperHalf();
        if (auto it = upper.find(c); it != upper.end()) {
            hex(it->second);
            return;
        }
        number("\\u", c < 0x8000 ? int64_t(c) : int64_t(c) - 65536);
        out_ += '?';
    }

    const Document& doc_;
    std::string out_;
    std::unordered_map<int32_t, size_t> fontNumber_, colorNumber_;
    std::vector<int32_t> fontOrder_, colorOrder_;
    bool faceless_ = false;
};

}  // namespace

std::string serialize(const Document& doc) { return Writer(doc).run(); }

}  // namespace rtf
