/*
 * Converts between QString and Windows-1252 bytes. Codes below 0x80 and from 0xA0 up equal their
 * Unicode values, so only the 32 codes between them need a table: kHigh for reading, and for
 * writing the reverse map built from it. Both single-character functions follow the same rules as
 * the whole-text ones.
 */
#include "common/ansi.h"

#include <array>
#include <unordered_map>

namespace {

// 0x80..0x9F; the undefined five map to their own C1 control.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Built on the first call and kept; the initialization of a local static is thread-safe.
const std::unordered_map<char16_t, unsigned char>& reverseHigh() {
    static const auto map = [] {
        std::unordered_map<char16_t, unsigned char> m;
        for (int i = 0; i < 32; ++i) m.emplace(kHigh[size_t(i)], static_cast<unsigned char>(0x80 + i));
        return m;
    }();
    return map;
}

int codeOf(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return int(u);
    // Must precede the lookup, whose cast to char16_t would cut a larger value down to some other
    // character.
    if (u > 0xFFFF) return '?';
    const auto& m = reverseHigh();
    auto it = m.find(char16_t(u));
    return it == m.end() ? '?' : it->second;
}

}  // namespace

namespace ansi {

QString decode(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character and gives one "?"; without this step it would give
        // two.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        out.append(char(codeOf(c.unicode())));
    }
    return out;
}

int charCode(QChar c) { return codeOf(c.unicode()); }

QChar charOf(int code) {
    // The cast keeps the low eight bits, so 321 is taken as 65, "A".
    const auto b = static_cast<unsigned char>(code);
    return (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
}

}  // namespace ansi
