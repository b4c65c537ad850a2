/*
 * Stores a document as one flat string plus index ranges: runs point into the text, and paragraphs
 * point into both runs and text. The builder adds characters to the paragraph being built, and
 * closing it records whatever text and runs have come since the last close. Fonts and formats are
 * shared by index through hash maps. The comparison at the end looks through those indexes at
 * names and values, so two documents may number them differently and still be equal.
 */
#include "ui/rtf/rtf_model.h"

#include <algorithm>
#include <sstream>

namespace rtf {

// Breaks go between paragraphs, with none after the last: "ab" and "c" give "ab\nc", and a
// document without paragraphs gives an empty string.
std::u16string Document::plainText() const {
    std::u16string out;
    out.reserve(text.size() + paragraphs.size());
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i) out += u'\n';
        out += paragraphText(paragraphs[i]);
    }
    return out;
}

// Equal formats must hash equally, so this may read just the fields that operator== compares. The
// four flags share one number, one bit apiece: bold with underline gives 1 + 4 = 5.
size_t CharFormatHash::operator()(const CharFormat& f) const noexcept {
    uint64_t h = uint32_t(f.font);
    h = h * 1000003u ^ uint32_t(f.halfPoints);
    h = h * 1000003u ^ uint32_t(f.color);
    h = h * 1000003u ^ uint32_t(f.offsetTwips);
    h = h * 1000003u ^ (unsigned(f.bold) | unsigned(f.italic) << 1 | unsigned(f.underline) << 2 | unsigned(f.strike) << 3);
    return size_t(h ^ (h >> 29));
}

// Indexes what the document already holds, so building can go on from existing content. The
// document is kept by reference and has to outlive the builder.
Builder::Builder(Document& doc) : doc_(doc) {
    for (size_t i = 0; i < doc_.formats.size(); ++i) formatIndex_.emplace(doc_.formats[i], uint32_t(i));
    for (size_t i = 0; i < doc_.fonts.size(); ++i) fontIndex_.emplace(doc_.fonts[i], int32_t(i));
    paraTextStart_ = doc_.text.size();
    paraFirstRun_ = doc_.runs.size();
}

bool Builder::isText(char16_t c) {
    switch (c) {
        case 0: case u'\n': case u'\r': case 0x2029: case 0xFDD0: case 0xFDD1: case 0xFFFC:
            return false;
        default:
            return true;
    }
}

int32_t Builder::font(std::u16string_view name) {
    auto it = fontIndex_.find(std::u16string(name));
    if (it != fontIndex_.end()) return it->second;
    const auto i = int32_t(doc_.fonts.size());
    doc_.fonts.emplace_back(name);
    fontIndex_.emplace(doc_.fonts.back(), i);
    return i;
}

uint32_t Builder::format(const CharFormat& f) {
    // The size is read before push_back, so it is the slot a new format is about to take.
    auto [it, added] = formatIndex_.try_emplace(f, uint32_t(doc_.formats.size()));
    if (added) doc_.formats.push_back(f);
    return it->second;
}

void Builder::append(char16_t c, uint32_t format) {
    if (!isText(c)) return;
    auto& runs = doc_.runs;
    // A run of the previous paragraph is not extended, even in the same format, because a run
    // belongs to one paragraph.
    if (runs.size() > paraFirstRun_ && runs.back().format == format) {
        ++runs.back().length;
    } else {
        runs.push_back({uint32_t(doc_.text.size()), 1, format});
    }
    doc_.text += c;
}

void Builder::append(std::u16string_view text, uint32_t format) {
    size_t from = 0;
    // Cuts the text at dropped characters and appends the stretches between them: "ab\ncd" in a
    // new paragraph adds a run of 2 for "ab", which "cd" then grows to 4.
    while (from < text.size()) {
        size_t to = from;
        while (to < text.size() && isText(text[to])) ++to;
        if (to > from) {
            auto& runs = doc_.runs;
            const auto n = uint32_t(to - from);
            if (runs.size() > paraFirstRun_ && runs.back().format == format) runs.back().length += n;
            else runs.push_back({uint32_t(doc_.text.size()), n, format});
            doc_.text.append(text.substr(from, to - from));
        }
        from = to + 1;
    }
}

void Builder::insert(size_t at, std::u16string_view text, uint32_t format) {
    std::u16string clean;
    for (char16_t c : text)
        if (isText(c)) clean += c;
    if (clean.empty()) return;
    const auto n = uint32_t(clean.size());
    at = std::clamp(at, paraTextStart_, doc_.text.size());
    doc_.text.insert(at, clean);
    auto& runs = doc_.runs;
    // From the end: text goes in near it (in front of the last table cell).
    size_t i = runs.size();
    while (i > paraFirstRun_ && runs[i - 1].start >= at) --i;
    // Run i - 1 is now the last one of the paragraph that starts before at. When it ends exactly
    // there, the text goes between two runs and nothing is cut.
    if (i > paraFirstRun_ && runs[i - 1].start + runs[i - 1].length > at) {
        // Inside a run: it grows, or it is cut in two around the new text.
        Run& inside = runs[i - 1];
        if (inside.format == format) {
            inside.length += n;
            for (size_t k = i; k < runs.size(); ++k) runs[k].start += n;
            return;
        }
        // With a run at 0 of length 5, at 2 and n 3, the head keeps 0 to 2 and the tail starts at
        // 2 with length 3. The loop below then moves the tail to 5.
        const Run tail{uint32_t(at), inside.start + inside.length - uint32_t(at), inside.format};
        inside.length = uint32_t(at) - inside.start;
        runs.insert(runs.begin() + std::ptrdiff_t(i), tail);
    }
    for (size_t k = i; k < runs.size(); ++k) runs[k].start += n;
    // Joins the left neighbour if the format matches, else the right one, whose start was just
    // moved by n and is taken back.
    if (i > paraFirstRun_ && runs[i - 1].format == format) {
        runs[i - 1].length += n;
    } else if (i < runs.size() && runs[i].format == format) {
        runs[i].start -= n;
        runs[i].length += n;
    } else {
        runs.insert(runs.begin() + std::ptrdiff_t(i), Run{uint32_t(at), n, format});
    }
}

void Builder::dropLast(char16_t c) {
    // The test for an empty paragraph comes first, so the last run is known to be this
    // paragraph's. A run left without characters is removed, which keeps empty runs out of the
    // model.
    if (paragraphEmpty() || doc_.text.back() != c) return;
    doc_.text.pop_back();
    if (--doc_.runs.back().length == 0) doc_.runs.pop_back();
}

// An empty paragraph gets no runs and no length, and its firstRun is the index the next run will
// take. Moving both start marks at the end is what makes later text part of the next paragraph.
void Builder::endParagraph(const ParaFormat& f, uint32_t markFormat) {
    Paragraph p;
    p.format = f;
    p.firstRun = uint32_t(paraFirstRun_);
    p.runCount = uint32_t(doc_.runs.size() - paraFirstRun_);
    p.textStart = uint32_t(paraTextStart_);
    p.textLength = uint32_t(doc_.text.size() - paraTextStart_);
    p.markFormat = markFormat;
    doc_.paragraphs.push_back(p);
    paraTextStart_ = doc_.text.size();
    paraFirstRun_ = doc_.runs.size();
}

// A document that has paragraphs is left as it is. Text appended since the last endParagraph is
// not closed here, so the caller has to do that first.
void Builder::finish(uint32_t markFormat) {
    if (doc_.paragraphs.empty()) endParagraph({}, markFormat);
}

namespace {

std::string describe(const Document& d, const CharFormat& f) {
    std::ostringstream os;
    os << "{font ";
    if (f.font >= 0 && size_t(f.font) < d.fonts.size()) {
        for (char16_t c : d.fonts[size_t(f.font)]) os << (c < 128 ? char(c) : '?');
    } else {
        os << "none";
    }
    os << ", " << f.halfPoints << " half-points, colour " << f.color << ", offset " << f.offsetTwips
       << (f.bold ? ", bold" : "") << (f.italic ? ", italic" : "") << (f.underline ? ", underline" : "")
       << (f.strike ? ", strike" : "") << "}";
    return os.str();
}

std::string describe(const ParaFormat& f) {
    std::ostringstream os;
    os << "{left " << f.left << ", right " << f.right << ", first " << f.first << ", align " << int(f.align)
       << (f.bullet ? ", bullet}" : "}");
    return os.str();
}

// The same format, with the font compared by its name.
bool sameFormat(const Document& a, const CharFormat& fa, const Document& b, const CharFormat& fb) {
    CharFormat x = fa, y = fb;
    const std::u16string none;
    // An index outside the font list counts as the empty name, so two such formats agree on the
    // font whatever their numbers.
    const std::u16string& na = fa.font >= 0 && size_t(fa.font) < a.fonts.size() ? a.fonts[size_t(fa.font)] : none;
    const std::u16string& nb = fb.font >= 0 && size_t(fb.font) < b.fonts.size() ? b.fonts[size_t(fb.font)] : none;
    if (na != nb) return false;
    x.font = y.font = 0;
    return x == y;
}

// Spreads the runs into one format index per character, so runs of 2 and 1 in format 4 equal a
// single run of 3.
std::vector<uint32_t> formatsOf(const Document& d, const Paragraph& p) {
    std::vector<uint32_t> out;
    out.reserve(p.textLength);
    for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r)
        out.insert(out.end(), d.runs[r].length, d.runs[r].format);
    return out;
}

}  // namespace

// Stops at the first difference and writes it to the string if one is given. For equal documents
// the string is left untouched.
bool sameContent(const Document& a, const Document& b, std::string* difference) {
    auto fail = [&](const std::string& why) {
        if (difference) *difference = why;
        return false;
    };
    if (a.paragraphs.size() != b.paragraphs.size())
        return fail("paragraphs: " + std::to_string(a.paragraphs.size()) + " against " +
                    std::to_string(b.paragraphs.size()));
    for (size_t i = 0; i < a.paragraphs.size(); ++i) {
        const Paragraph& pa = a.paragraphs[i];
        const Paragraph& pb = b.paragraphs[i];
        const std::string at = "paragraph " + std::to_string(i) + ": ";
        if (a.paragraphText(pa) != b.paragraphText(pb)) return fail(at + "text differs");
        if (!(pa.format == pb.format)) return fail(at + describe(pa.format) + " against " + describe(pb.format));
        const auto fa = formatsOf(a, pa), fb = formatsOf(b, pb);
        for (size_t c = 0; c < fa.size() && c < fb.size(); ++c) {
            const CharFormat& x = a.formats[fa[c]];
            const CharFormat& y = b.formats[fb[c]];
            if (!sameFormat(a, x, b, y))
                return fail(at + "character " + std::to_string(c) + ": " + describe(a, x) + " against " + describe(b, y));
        }
        // Mark formats are looked up unchecked, so markFormat has to be a valid index even in an
        // empty paragraph.
        if (!sameFormat(a, a.formats[pa.markFormat], b, b.formats[pb.markFormat]))
            return fail(at + "mark " + describe(a, a.formats[pa.markFormat]) + " against " +
                        describe(b, b.formats[pb.markFormat]));
    }
    return true;
}

}  // namespace rtf
