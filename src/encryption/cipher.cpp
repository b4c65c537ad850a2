#include "encryption/cipher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/ansi.h"
#include "workspace/document_table.h"

namespace {

// Every table is built once; the walks below then cost a lookup or two per character.
struct Tables {
    std::array<char16_t, 256> charOf{};         // code page byte -> character
    std::array<unsigned char, 65536> code{};   // UTF-16 unit -> code page byte ("?" outside it)
    std::array<std::array<char16_t, 2>, 256> hex{};
    std::array<std::array<char16_t, 8>, 256> binary{};
    std::array<unsigned char, 256> reversed{};  // the eight bits in the other order
    // What a character counts as inside a hexadecimal group: 0 to 15 a digit,
    // kSkipped for the blanks the number reader passes over, kOther for the rest.
    std::array<unsigned char, 256> hexClass{};
    // The value of a group of two from the classes of its characters.
    std::array<std::array<unsigned char, 18>, 18> hexPair{};
};

constexpr unsigned char kSkipped = 16;
constexpr unsigned char kOther = 17;

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value TextToNumber gives "&H" followed by characters of these classes.
int hexValueOfClasses(const unsigned char* classes, qsizetype len) {
    int v = 0;
    for (qsizetype i = 0; i < len; ++i) {
        if (classes[i] == kSkipped) continue;
        if (classes[i] == kOther) break;
        v = v * 16 + classes[i];
    }
    return v;
}

const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        for (int b = 0; b < 256; ++b) {
            t.charOf[size_t(b)] = ansi::charOf(b).unicode();
            const char16_t digits[] = u"0123456789ABCDEF";
            t.hex[size_t(b)] = {digits[b >> 4], digits[b & 15]};
            for (int bit = 0; bit < 8; ++bit) {
                t.binary[size_t(b)][size_t(bit)] = (b >> (7 - bit)) & 1 ? u'1' : u'0';
                if (b & (1 << bit)) t.reversed[size_t(b)] |= static_cast<unsigned char>(0x80 >> bit);
            }
            const int d = hexDigit(static_cast<unsigned char>(b));
            t.hexClass[size_t(b)] = d >= 0                            ? static_cast<unsigned char>(d)
                                    : (b == ' ' || b == '\t' || b == '\n') ? kSkipped
                                                                           : kOther;
        }
        // Outside the code page every unit is "?", as ansi::encode writes it.
        t.code.fill('?');
        for (int b = 0; b < 256; ++b) t.code[t.charOf[size_t(b)]] = static_cast<unsigned char>(b);
        for (unsigned char a = 0; a < 18; ++a)
            for (unsigned char b = 0; b < 18; ++b) {
                const unsigned char pair[] = {a, b};
                t.hexPair[a][b] = static_cast<unsigned char>(hexValueOfClasses(pair, 2));
            }
        return t;
    }();
    return t;
}

inline bool isSurrogate(char16_t u) { return (u & 0xF800) == 0xD800; }

// The text in the code page, byte for byte as ansi::encode gives it: a surrogate
// pair is one "?".
QByteArray toCodePage(QStringView text) {
    const Tables& t = tables();
    const qsizetype n = text.size();
    const char16_t* p = text.utf16();
    QByteArray out(n, Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            *o++ = '?';
            ++i;
        } else {
            *o++ = char(t.code[u]);
        }
    }
    out.truncate(o - out.constData());
    return out;
}

// The key digit string repeated to a length that lets the walks take whole runs of
// it without looking for its end at every character.
class Key {
public:
    // Starting at the digit that serves character `from` (counted from 0).
    explicit Key(const QByteArray& digits, qsizetype from = 0) : period_(digits.size()) {
        if (period_ == 0) return;
        const qsizetype copies = std::max<qsizetype>(1, (kMinRun + period_ - 1) / period_);
        run_ = digits.repeated(copies);
        k_ = from % period_;
    }
    bool empty() const { return period_ == 0; }
    // The digit codes from the current position on, and how many of them run on
    // before the end of the repeated string.
    const unsigned char* here() const { return reinterpret_cast<const unsigned char*>(run_.constData()) + k_; }
    qsizetype left() const { return run_.size() - k_; }
    void advance(qsizetype by) {
        k_ += by;
        if (k_ == run_.size()) k_ = 0;
    }

private:
    static constexpr qsizetype kMinRun = 256;
    qsizetype period_;
    QByteArray run_;
    qsizetype k_ = 0;
};

// Calls f(i, keyDigitCode) for every i of [0, n), key digits in turn.
template <class F>
void withKey(Key& key, qsizetype n, F f) {
    for (qsizetype i = 0; i < n;) {
        const qsizetype m = std::min(key.left(), n - i);
        const unsigned char* c = key.here();
        for (qsizetype j = 0; j < m; ++j) f(i + j, c[j]);
        key.advance(m);
        i += m;
    }
}

// Runs f(0) to f(parts - 1), each on a thread of its own but the first (or on this
// one when no thread can be had).
template <class F>
void forEachPart(int parts, F f) {
    std::vector<std::thread> threads;
    for (int p = 1; p < parts; ++p) {
        try {
            threads.emplace_back(f, p);
        } catch (const std::system_error&) {
            f(p);
        }
    }
    f(0);
    for (std::thread& t : threads) t.join();
}

// A large result is written by several threads: most of its cost is the system
// handing out its fresh pages, and that goes on in parallel.
int partsFor(qsizetype units) {
    constexpr qsizetype kMinPart = qsizetype(1) << 20;
    const int cores = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    return int(std::clamp<qsizetype>(units / kMinPart, 1, cores));
}

// Enciphers with `Width` output characters per character of the code page. Each
// part of the text is read in the code page on its own (a surrogate pair is one
// character, so no part ends inside one) and written where the parts before it end.
template <size_t Width>
QString encrypt(const QString& text, const QString& key,
                const std::array<std::array<char16_t, Width>, 256>& form) {
    const QByteArray digits = Cipher::keyDigits(key);
    if (digits.isEmpty()) return {};
    const qsizetype n = text.size();
    const int parts = partsFor(n * qsizetype(Width));
    std::vector<qsizetype> bounds(size_t(parts) + 1, n);
    for (int p = 0; p < parts; ++p) {
        qsizetype b = n / parts * p;
        if (b > 0 && text[b - 1].isHighSurrogate() && text[b].isLowSurrogate()) ++b;
        bounds[size_t(p)] = b;
    }
    std::vector<QByteArray> bytes(static_cast<size_t>(parts));
    forEachPart(parts, [&](int p) {
        bytes[size_t(p)] = toCodePage(QStringView(text).mid(bounds[size_t(p)], bounds[size_t(p) + 1] - bounds[size_t(p)]));
    });
    std::vector<qsizetype> starts(size_t(parts) + 1, 0);
    for (int p = 0; p < parts; ++p) starts[size_t(p) + 1] = starts[size_t(p)] + bytes[size_t(p)].size();

    QString out(starts.back() * qsizetype(Width), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    forEachPart(parts, [&](int p) {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes[size_t(p)].constData());
        char16_t* at = o + starts[size_t(p)] * qsizetype(Width);
        Key k(digits, starts[size_t(p)]);
        withKey(k, bytes[size_t(p)].size(), [&](qsizetype i, unsigned char c) {
            std::memcpy(at + i * qsizetype(Width), form[c ^ in[i]].data(), sizeof form[0]);
        });
    });
    return out;
}

// The decrypting forms read the text unit by unit while no surrogate stands in a
// group (every unit is then one character of the code page); from a group that
// holds one on, they read the rest in the code page.
template <qsizetype Size, class FastGroups, class ByteGroup>
QString decrypt(const QString& text, const QString& key, FastGroups fastGroups, ByteGroup byteGroup) {
    Key k(Cipher::keyDigits(key));
    if (k.empty()) return {};
    const Tables& t = tables();
    const qsizetype n = text.size();
    QString out((n + Size - 1) / Size, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());

    // Whole groups of plain units.
    qsizetype groups = 0;
    for (bool stopped = false; !stopped && groups < n / Size;) {
        const qsizetype m = std::min(k.left(), n / Size - groups);
        const qsizetype done = fastGroups(in + groups * Size, m, k.here(), o + groups);
        k.advance(done);
        groups += done;
        stopped = done < m;
    }
    // The rest, a short last group or text from a surrogate on.
    const QByteArray rest = toCodePage(QStringView(text).mid(groups * Size));
    const auto* b = reinterpret_cast<const unsigned char*>(rest.constData());
    const qsizetype restGroups = (rest.size() + Size - 1) / Size;
    withKey(k, restGroups, [&](qsizetype g, unsigned char c) {
        const qsizetype at = g * Size;
        o[groups + g] = t.charOf[c ^ byteGroup(b + at, std::min(Size, rest.size() - at))];
    });
    out.truncate(groups + restGroups);
    return out;
}

// Groups of two units into out; stops before a group that holds a unit past 0x7F that
// is a surrogate. Returns the groups done.
qsizetype hexGroups(const char16_t* in, qsizetype groups, const unsigned char* key, char16_t* out) {
    const Tables& t = tables();
    for (qsizetype g = 0; g < groups; ++g) {
        const char16_t a = in[2 * g], b = in[2 * g + 1];
        unsigned char ca, cb;
        if ((a | b) < 0x80) {
            ca = t.hexClass[a];
            cb = t.hexClass[b];
        } else {
            if (isSurrogate(a) || isSurrogate(b)) return g;
            ca = a < 0x80 ? t.hexClass[a] : kOther;
            cb = b < 0x80 ? t.hexClass[b] : kOther;
        }
        out[g] = t.charOf[key[g] ^ t.hexPair[ca][cb]];
    }
    return groups;
}

int hexBytesValue(const unsigned char* p, qsizetype len) {
    const Tables& t = tables();
    unsigned char classes[2];
    for (qsizetype i = 0; i < len; ++i) classes[i] = t.hexClass[p[i]];
    return hexValueOfClasses(classes, len);
}

// The first eight places, weights 128 down to 1; places past the end add nothing.
template <class C>
int binaryValue(const C* p, qsizetype len) {
    int v = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        v <<= 1;
        if (i < len && p[i] == C('1')) v |= 1;
    }
    return v;
}

// Groups of eight units into out, as hexGroups does.
qsizetype binaryGroups(const char16_t* in, qsizetype groups, const unsigned char* key, char16_t* out) {
    const Tables& t = tables();
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi16(u'1');
    const __m128i surrogateMask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    for (qsizetype g = 0; g < groups; ++g) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * g));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, surrogateMask), surrogate))) return g;
        const __m128i ones = _mm_cmpeq_epi16(units, one);
        // One bit per unit, the first unit in the lowest bit.
        const int bits = _mm_movemask_epi8(_mm_packs_epi16(ones, ones)) & 0xFF;
        out[g] = t.charOf[key[g] ^ t.reversed[size_t(bits)]];
    }
#else
    for (qsizetype g = 0; g < groups; ++g) {
        const char16_t* p = in + 8 * g;
        for (int i = 0; i < 8; ++i)
            if (isSurrogate(p[i])) return g;
        out[g] = t.charOf[key[g] ^ binaryValue(p, 8)];
    }
#endif
    return groups;
}

}  // namespace

namespace Cipher {

QByteArray keyDigits(const QString& key) {
    QByteArray digits;
    for (const char ch : toCodePage(key)) digits += QByteArray::number(static_cast<unsigned char>(ch));
    return digits;
}

QString encryptHex(const QString& text, const QString& key) { return encrypt(text, key, tables().hex); }

QString decryptHex(const QString& text, const QString& key) {
    return decrypt<2>(text, key, hexGroups, hexBytesValue);
}

QString encryptBinary(const QString& text, const QString& key) { return encrypt(text, key, tables().binary); }

QString decryptBinary(const QString& text, const QString& key) {
    return decrypt<8>(text, key, binaryGroups, binaryValue<unsigned char>);
}

}  // namespace Cipher

namespace Module1 {

QString ByteToBinary(int value) {
    const auto& digits = tables().binary[size_t(value > 255 ? 255 : value < 0 ? 0 : value)];
    return QString(reinterpret_cast<const QChar*>(digits.data()), qsizetype(digits.size()));
}

int BinaryToByte(const QString& digits) {
    return binaryValue(reinterpret_cast<const char16_t*>(digits.utf16()), digits.size());
}

}  // namespace Module1
