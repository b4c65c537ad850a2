#include "ui/rtf/codepage.h"

#include <QStringDecoder>
#include <array>

#include "common/ansi.h"

namespace rtf {
namespace {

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
        case 10007: return "x-mac-cyrillic";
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

int codePageOfCharset(int charset) {
    switch (charset) {
        case 77: return 10000;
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
        default: return 0;  // ANSI, default, symbol and the rest: the document's code page
    }
}

Decoders::Decoders() = default;
Decoders::~Decoders() = default;

bool Decoders::known(int codePage) { return codePage == 1252 || nameOf(codePage) != nullptr; }

void Decoders::decode(int codePage, std::string_view bytes, std::u16string& out) {
    if (codePage != 1252 && nameOf(codePage)) {
        auto& d = decoders_[codePage];
        if (!d) d = std::make_unique<QStringDecoder>(nameOf(codePage), QStringConverter::Flag::Stateless);
        if (d->isValid()) {
            const QString s = d->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
            out.append(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
            return;
        }
    }
    const auto& t = windows1252();
    for (char b : bytes) out += t[static_cast<unsigned char>(b)];
}

}  // namespace rtf
