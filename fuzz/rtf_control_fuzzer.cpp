// libFuzzer target for the adapter between the RTF model and the control's document.
// Whatever the reader makes of the input goes into a QTextDocument paragraph for
// paragraph and character for character, comes back with the same text and
// formatting, and a second pass through the adapter changes nothing.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/rtf/rtf_codec.h"
#include "ui/rtf/rtf_model.h"
#include "ui/rtf/rtf_reader.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "rtf control fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

std::u16string rawText(const QTextDocument& doc) {
    const QString s = doc.toRawText();
    return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}

// The document as the control shows it: characters without a face in its default one.
rtf::Document withDefaultFace(rtf::Document d, const QString& family) {
    if (family.isEmpty()) return d;
    const auto face = int32_t(d.fonts.size());
    d.fonts.emplace_back(reinterpret_cast<const char16_t*>(family.utf16()), size_t(family.size()));
    for (rtf::CharFormat& f : d.formats)
        if (f.font < 0) f.font = face;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rtf::Document d = rtf::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    QTextDocument doc;
    rtf::fill(doc, d);
    if (size_t(doc.blockCount()) != d.paragraphs.size()) fail("blocks are not the paragraphs");
    std::u16string expected = d.plainText();
    for (char16_t& c : expected)
        if (c == u'\n') c = 0x2029;
    if (rawText(doc) != expected) fail("the control's text is not the document's");
    const rtf::Document back = rtf::toModel(doc);
    std::string why;
    if (!rtf::sameContent(withDefaultFace(d, doc.defaultFont().family()), back, &why))
        fail("the way back changed the document:", why);
    QTextDocument again;
    rtf::fill(again, back);
    if (!rtf::sameContent(back, rtf::toModel(again), &why)) fail("a second pass changed the document:", why);
    return 0;
}
