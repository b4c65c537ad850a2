/*
 * Turns the text bytes of an RTF document into UTF-16. A font's charset goes through
 * codePageOfCharset to a code page, and decode takes that number through nameOf to a Qt decoder,
 * which decoders_ keeps per code page. Windows-1252, and whatever Qt has no working decoder for,
 * goes byte by byte through a fixed table instead, so an unknown page still gives text.
 */
#include "ui/rtf/codepage.h"

#include <QStringDecoder>
#include <array>

#include "common/ansi.h"

namespace rtf {
namespace {

// The name Qt's decoder is asked for by, or nullptr for an unknown page. 1252 is absent because
// decode serves it from its own table.
const char* nameOf(int codePage) {
    switch (codePage) {
        case 437: return "IBM437";
        case 850: return "IBM850";
        case 852: return "IBM852";
        case 866: return "IBM866";
        case 874: return "windows-874";
        case 932: return "windows-31j";
        case 936: return "windows-936";
        case 949: return "windows-949";
        case 950: return "windows-950";
        case 1250: return "windows-1250";
        case 1251: return "windows-1251";
        case 1253: return "windows-1253";
        case 1254: return "windows-1254";
        case 1255: return "windows-1255";
        case 1256: return "windows-1256";
        case 1257: return "windows-1257";
        case 1258: return "windows-1258";
        case 10000: return "macintosh";
        case 10006: return "x-mac-greek";
        case 10007: return "x-mac-cyrillic";
        // The Mac code pages that ICU has no decoder for read through the code page
        // they are built on: the East Asian ones are subsets of Windows' own, and
        // Mac Arabic and Hebrew put their letters where the ISO and Windows pages do.
        case 10001: return "windows-31j";
        case 10002: return "windows-950";
        case 10003: return "windows-949";
        case 10004: return "ISO-8859-6";
        case 10005: return "windows-1255";
        case 10008: return "windows-936";
        default: return nullptr;
    }
}

const std::array<char16_t, 256>& windows1252() {
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[size_t(b)] = ansi::charOf(b).unicode();
        return t;
    }();
    return table;
}

}  // namespace

// Charset 78, for example, gives 10001, which nameOf reads as windows-31j, the same encoding that
// charset 128 reaches through 932.
int codePageOfCharset(int charset) {
    switch (charset) {
        case 0: return 1252;
        case 77: return 10000;
        case 78: return 10001;
        case 79: return 10003;
        case 80: return 10008;
        case 81: return 10002;
        case 128: return 932;
        case 129: return 949;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 255: return 437;
        default: return 0;  // default, symbol and the rest: the document's code page
    }
}

// The East Asian Mac pages belong here too, because nameOf sends them to two-byte Windows
// encodings.
bool doubleByte(int codePage) {
    switch (codePage) {
        case 932: case 936: case 949: case 950: case 10001: case 10002: case 10003: case 10008: return true;
        default: return false;
    }
}

// Judges a single UTF-16 unit, so half of a surrogate pair gives false.
bool letterOrDigit(char16_t c) { return QChar(c).isLetterOrNumber(); }

// Defined here, where QStringDecoder is complete: the map's unique_ptr could not delete the type
// the header merely declares.
Decoders::Decoders() = default;
Decoders::~Decoders() = default;

bool Decoders::known(int codePage) { return codePage == 1252 || nameOf(codePage) != nullptr; }

void Decoders::decode(int codePage, std::string_view bytes, std::u16string& out) {
    if (codePage != 1252 && nameOf(codePage)) {
        auto& d = decoders_[codePage];
        // Stateless carries nothing over between calls, so a two-byte character must arrive whole
        // in one call.
        if (!d) d = std::make_unique<QStringDecoder>(nameOf(codePage), QStringConverter::Flag::Stateless);
        if (d->isValid()) {
            const QString s = d->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
            out.append(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
            return;
        }
    }
    const auto& t = windows1252();
    // Where char is signed, bytes from 0x80 up would index below the table without the cast.
    for (char b : bytes) out += t[static_cast<unsigned char>(b)];
}

}  // namespace rtf
