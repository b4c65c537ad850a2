#include "encryption/cipher.h"

#include <algorithm>

#include "common/ansi.h"
#include "workspace/module1.h"

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// The text in the code page, byte for byte as ansi::encode gives it, but written
// into one buffer: the per-character appends cost more than the cipher itself.
QByteArray toCodePage(const QString& text) {
    const qsizetype n = text.size();
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    QByteArray out(n, Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *o++ = char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            *o++ = '?';
            ++i;
        } else {
            *o++ = char(ansi::charCode(QChar(u)));
        }
    }
    out.truncate(o - out.constData());
    return out;
}

// The key digits in turn from the first, wrapping after the last.
class KeyWalk {
public:
    explicit KeyWalk(const QByteArray& digits) : d_(digits.constData()), n_(digits.size()) {}
    int next() {
        const int c = static_cast<unsigned char>(d_[k_]);
        if (++k_ == n_) k_ = 0;
        return c;
    }

private:
    const char* d_;
    qsizetype n_;
    qsizetype k_ = 0;
};

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value TextToNumber gives "&H" followed by the group, without building the text.
int hexGroupValue(const char* p, qsizetype len) {
    int v = 0;
    for (qsizetype i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c == ' ' || c == '\t' || c == '\n') continue;
        const int d = hexDigit(c);
        if (d < 0) break;
        v = v * 16 + d;
    }
    return v;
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

void writeBinary(QChar* out, int v) {
    for (int bit = 7; bit >= 0; --bit) *out++ = QChar((v >> bit) & 1 ? u'1' : u'0');
}

// Shared walk of the two decrypting forms: one character per group of `size`.
template <class GroupValue>
QString decrypt(const QString& text, const QString& key, qsizetype size, GroupValue groupValue) {
    const QByteArray digits = Cipher::keyDigits(key);
    if (digits.isEmpty()) return {};
    const QByteArray in = toCodePage(text);
    const qsizetype n = in.size();
    QString out((n + size - 1) / size, Qt::Uninitialized);
    QChar* o = out.data();
    KeyWalk k(digits);
    for (qsizetype i = 0; i < n; i += size) {
        const int c = k.next();
        *o++ = ansi::charOf(c ^ groupValue(in.constData() + i, std::min(size, n - i)));
    }
    return out;
}

}  // namespace

namespace Cipher {

QByteArray keyDigits(const QString& key) {
    QByteArray digits;
    for (const char ch : toCodePage(key)) digits += QByteArray::number(static_cast<unsigned char>(ch));
    return digits;
}

QString encryptHex(const QString& text, const QString& key) {
    const QByteArray digits = keyDigits(key);
    if (digits.isEmpty()) return {};
    const QByteArray in = toCodePage(text);
    QString out(in.size() * 2, Qt::Uninitialized);
    QChar* o = out.data();
    KeyWalk k(digits);
    for (const char ch : in) {
        const int v = k.next() ^ static_cast<unsigned char>(ch);
        *o++ = QChar(kHexDigits[v >> 4]);
        *o++ = QChar(kHexDigits[v & 15]);
    }
    return out;
}

QString decryptHex(const QString& text, const QString& key) { return decrypt(text, key, 2, hexGroupValue); }

QString encryptBinary(const QString& text, const QString& key) {
    const QByteArray digits = keyDigits(key);
    if (digits.isEmpty()) return {};
    const QByteArray in = toCodePage(text);
    QString out(in.size() * 8, Qt::Uninitialized);
    QChar* o = out.data();
    KeyWalk k(digits);
    for (const char ch : in) {
        writeBinary(o, k.next() ^ static_cast<unsigned char>(ch));
        o += 8;
    }
    return out;
}

QString decryptBinary(const QString& text, const QString& key) {
    return decrypt(text, key, 8, binaryValue<char>);
}

}  // namespace Cipher

namespace Module1 {

QString ByteToBinary(int value) {
    QString out(8, Qt::Uninitialized);
    writeBinary(out.data(), value > 255 ? 255 : value < 0 ? 0 : value);
    return out;
}

int BinaryToByte(const QString& digits) {
    return binaryValue(reinterpret_cast<const char16_t*>(digits.utf16()), digits.size());
}

}  // namespace Module1
