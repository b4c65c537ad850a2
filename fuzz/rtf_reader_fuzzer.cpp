// libFuzzer target for the RTF reader. Besides sanitizer reports it fails when the
// document read breaks the model's rules, or when the writer's RTF of it does not
// read back as the same document.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/rtf/rtf_model.h"
#include "ui/rtf/rtf_reader.h"
#include "ui/rtf/rtf_writer.h"

namespace {

// Ends with abort() because libFuzzer takes the signal as a crash and saves the input that caused
// it.
[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "rtf fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

// Walks the paragraphs with the text and run positions that the next one must start at, so a gap,
// an overlap or a wrong order shows as a mismatch. Two paragraphs of 3 and 4 characters must start
// at 0 and 3, and the text must then hold exactly 7.
void checkModel(const rtf::Document& d, size_t inputSize) {
    if (d.paragraphs.empty()) fail("no paragraph");
    if (d.text.size() > inputSize) fail("more text than input");
    size_t text = 0, run = 0;
    for (const rtf::Paragraph& p : d.paragraphs) {
        if (p.textStart != text || p.firstRun != run) fail("paragraphs not contiguous");
        if (p.markFormat >= d.formats.size()) fail("mark format out of range");
        size_t at = p.textStart;
        for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
            // Tested before the run is read, since runCount comes from the document under test.
            if (r >= d.runs.size()) fail("run out of range");
            const rtf::Run& x = d.runs[r];
            if (x.start != at || x.length == 0 || x.format >= d.formats.size()) fail("bad run");
            at += x.length;
        }
        if (at != size_t(p.textStart) + p.textLength) fail("runs do not cover the paragraph");
        text = at;
        run = p.firstRun + p.runCount;
    }
    if (text != d.text.size() || run != d.runs.size()) fail("text or runs outside paragraphs");
    for (char16_t c : d.text)
        if (!rtf::Builder::isText(c)) fail("a character that is no text");
    for (const rtf::CharFormat& f : d.formats) {
        // The value -1 is allowed beside the valid indexes. The size is cast to signed, as an
        // unsigned comparison would turn -1 into a huge number and reject it.
        if (f.font < -1 || f.font >= int32_t(d.fonts.size())) fail("font out of range");
        if (f.halfPoints < 1 || f.halfPoints > rtf::Limits::maxHalfPoints) fail("size out of range");
        if (f.offsetTwips < -rtf::Limits::maxOffsetTwips || f.offsetTwips > rtf::Limits::maxOffsetTwips)
            fail("offset out of range");
        if (f.color < -1 || f.color > 0xFFFFFF) fail("colour out of range");
    }
    for (const std::u16string& name : d.fonts)
        if (name.empty() || name.size() > rtf::Limits::maxFontName) fail("bad face name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const rtf::Document d = rtf::parse(input);
    checkModel(d, size);
    const std::string written = rtf::serialize(d);
    // Where char is signed, a byte from 0x80 up is negative, so without the cast this test could
    // not hit.
    for (char c : written)
        if (static_cast<unsigned char>(c) >= 0x80) fail("writer output is not ASCII");
    const rtf::Document again = rtf::parse(written);
    std::string why;
    if (!rtf::sameContent(d, again, &why)) fail("write then read changed the document:", why);
    return 0;
}
