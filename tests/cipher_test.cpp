// The document cipher and the binary digits of Module1.
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

#include "common/ansi.h"
#include "common/numbers.h"
#include "encryption/cipher.h"
#include "workspace/document_table.h"

namespace {

QString allCodes() {
    QString t;
    for (int i = 0; i < 256; ++i) t += ansi::charOf(i);
    return t;
}

TEST(CipherKeyDigits, DecimalCodesOfTheKeyOneAfterAnother) {
    const struct {
        QString key;
        QByteArray digits;
    } cases[] = {
        {"A", "65"},
        {"Key", "75101121"},
        {QString(QChar(0)), "0"},
        {QString::fromUtf8("\u20ac\u00e9"), "128233"},  // Windows-1252 codes, not Unicode ones
        {QString::fromUtf8("\u03a9"), "63"},            // outside the code page: "?"
        {QString::fromUtf8("\U0001F600"), "63"},        // one "?" for the pair, as when saved
    };
    for (const auto& c : cases) EXPECT_EQ(Cipher::keyDigits(c.key), c.digits) << c.key.toStdString();
}

// Worked by hand: 'H' 0x48 XOR '6' 0x36 = 0x7E, 'i' 0x69 XOR '5' 0x35 = 0x5C, ...
TEST(Cipher, FixedOutputsInBothForms) {
    const struct {
        QString text, key, hex, binary;
    } cases[] = {
        {"Hi", "A", "7E5C", "0111111001011100"},
        {"abc", "A", "575755", "010101110101011101010101"},  // "65" used again from its first digit
        {"Hello", "Key", "7F505D5C5E", "0111111101010000010111010101110001011110"},
        {"a\r\nb", "z", "503F3853", "01010000001111110011100001010011"},
        {QString::fromUtf8("\u20ac\u00e9"), "ab", "B9DE", "1011100111011110"},
        {"65", "A", "0000", "0000000000000000"},  // each character equal to its key digit
        {"", "A", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.key.toStdString());
        EXPECT_EQ(Cipher::encryptHex(c.text, c.key), c.hex);
        EXPECT_EQ(Cipher::encryptBinary(c.text, c.key), c.binary);
        EXPECT_EQ(Cipher::decryptHex(c.hex, c.key), c.text);
        EXPECT_EQ(Cipher::decryptBinary(c.binary, c.key), c.text);
    }
}

TEST(Cipher, EveryCodeComesBackWithEveryKeyInBothForms) {
    const QString text = allCodes() + "\r\n" + allCodes();
    const QString keys[] = {
        "A", "0", "Key", QString::fromUtf8("\u20ac\u00e9\u00ff"), QString(QChar(0)),
        QString(300, QChar(0xE9)),  // digit string longer than the text
    };
    const QRegularExpression hexForm("^[0-9A-F]*$"), binaryForm("^[01]*$");
    for (const QString& key : keys) {
        SCOPED_TRACE(Cipher::keyDigits(key).left(20).toStdString());
        const QString hex = Cipher::encryptHex(text, key);
        const QString binary = Cipher::encryptBinary(text, key);
        EXPECT_EQ(hex.size(), 2 * text.size());
        EXPECT_EQ(binary.size(), 8 * text.size());
        EXPECT_TRUE(hexForm.match(hex).hasMatch());  // one line, upper case
        EXPECT_TRUE(binaryForm.match(binary).hasMatch());
        EXPECT_EQ(Cipher::decryptHex(hex, key), text);
        EXPECT_EQ(Cipher::decryptHex(hex.toLower(), key), text);
        EXPECT_EQ(Cipher::decryptBinary(binary, key), text);
    }
}

TEST(Cipher, KeyDigitStringBeyondSixteenBitsWrapsAtItsOwnEnd) {
    // 16383 "A"s give 32766 digits, "\u00e9" three more: "...65" "233", then "6" again.
    const QString key = QString(16383, u'A') + QChar(0xE9);
    ASSERT_EQ(Cipher::keyDigits(key).size(), 32769);
    const QString text(32770, u'a');
    const QString hex = Cipher::encryptHex(text, key);
    // 'a' 0x61 XOR '5' 0x35, '2' 0x32, '3' 0x33, '3', then '6' 0x36 from the start.
    EXPECT_EQ(hex.right(10), "5453525257");
    EXPECT_EQ(Cipher::decryptHex(hex, key), text);
    EXPECT_EQ(Cipher::decryptBinary(Cipher::encryptBinary(text, key), key), text);
}

TEST(Cipher, CharactersOutsideTheCodePageEncipherAsQuestionMark) {
    // "?" 63 XOR '6' 54 = 9; a surrogate pair is one character of the code page.
    EXPECT_EQ(Cipher::encryptHex(QString::fromUtf8("\u03a9"), "A"), "09");
    EXPECT_EQ(Cipher::encryptHex(QString::fromUtf8("\U0001F600x"), "A"), "094D");
    EXPECT_EQ(Cipher::decryptHex("09", "A"), "?");
}

TEST(Cipher, EveryUtf16UnitGoesThroughTheCodePageAsASavedFileDoes) {
    QString text;
    for (int u = 0; u <= 0xFFFF; ++u) text += QChar(char16_t(u));  // lone surrogates too
    text += QString::fromUtf8("\U0001F600\U00010348");
    text += QChar(0xD83D);  // a high surrogate at the very end
    const QByteArray saved = ansi::encode(text);
    const QString hex = Cipher::encryptHex(text, "Key");
    EXPECT_EQ(hex.size(), 2 * saved.size());
    EXPECT_EQ(Cipher::decryptHex(hex, "Key"), ansi::decode(saved));
    EXPECT_EQ(Cipher::decryptBinary(Cipher::encryptBinary(text, "Key"), "Key"), ansi::decode(saved));
}

// Key "A": digits "65", codes 54 and 53.
TEST(CipherDecrypt, HexGroupsAsTheNumberReaderReadsThem) {
    const struct {
        QString text, plain;
    } cases[] = {
        {"7e5c", "Hi"},  // lower case
        {"7E5", "H0"},   // odd length: last group "5", 5 XOR 53 = 48
        {"zz", "6"},     // no hexadecimal digit: the key digit itself
        {"4z", "2"},     // one digit, then another character: that digit
        {"z4", "6"},     // reading stops at the first other character
        {" 4", "2"},     // blanks, tabs and line feeds are skipped
        {"4\t", "2"},
        {"\r4", "6"},  // a carriage return is not
        {"Hello", "656"},  // never enciphered: one character per group, no fault
        {"Be ef", QString(ansi::charOf(0xBE ^ 54)) + ";9"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cipher::decryptHex(c.text, "A"), c.plain) << c.text.toStdString();
}

TEST(CipherDecrypt, EveryHexGroupOfTheCodePageMatchesTextToNumber) {
    for (int a = 0; a < 256; ++a) {
        const QChar first = ansi::charOf(a);
        ASSERT_EQ(Cipher::decryptHex(QString(first), "A"),
                  QString(ansi::charOf(54 ^ int(TextToNumber(QString("&H") + first)))));
        for (int b = 0; b < 256; ++b) {
            const QString group = QString(first) + ansi::charOf(b);
            const int d = int(TextToNumber("&H" + group));
            ASSERT_EQ(Cipher::decryptHex(group, "A"), QString(ansi::charOf(54 ^ d))) << a << " " << b;
        }
    }
}

TEST(CipherDecrypt, BinaryGroupsCountOnlyOnes) {
    const struct {
        QString text, plain;
    } cases[] = {
        {"0111111001", QString("H") + QChar(64 ^ 53)},  // short last group filled with "0"s
        {"2111111x", "H"},                              // every character but "1" is "0"
        {"1", QString(ansi::charOf(128 ^ 54))},
        {"Hello", "6"},  // never enciphered: one character per group, no fault
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Cipher::decryptBinary(c.text, "A"), c.plain) << c.text.toStdString();
}

// The four forms written out as plainly as they are described, to hold the fast
// walks to: the code page bytes of key and text, one key digit per group.
namespace reference {

QByteArray digits(const QString& key) {
    QByteArray d;
    for (const char ch : ansi::encode(key)) d += QByteArray::number(static_cast<unsigned char>(ch));
    return d;
}

QString encrypt(const QString& text, const QString& key, bool binary) {
    const QByteArray d = digits(key);
    QString out;
    qsizetype k = 0;
    for (const char ch : ansi::encode(text)) {
        const int v = static_cast<unsigned char>(d[k]) ^ static_cast<unsigned char>(ch);
        k = (k + 1) % d.size();
        out += binary ? QString::number(v, 2).rightJustified(8, u'0')
                      : QString::number(v, 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

QString decrypt(const QString& text, const QString& key, bool binary) {
    const QByteArray d = digits(key);
    const QString bytes = ansi::decode(ansi::encode(text));
    const qsizetype size = binary ? 8 : 2;
    QString out;
    qsizetype k = 0;
    for (qsizetype i = 0; i < bytes.size(); i += size) {
        const QString group = bytes.mid(i, size);
        int value = 0;
        if (binary) {
            for (qsizetype j = 0; j < group.size(); ++j)
                if (group[j] == u'1') value += 128 >> j;
        } else {
            value = int(TextToNumber("&H" + group));
        }
        out += ansi::charOf(static_cast<unsigned char>(d[k]) ^ value);
        k = (k + 1) % d.size();
    }
    return out;
}

}  // namespace reference

// Texts over small alphabets, so that the digits, the blanks of the number reader,
// characters outside the code page and surrogates (paired and lone) all meet every
// place of a group; keys whose digit strings are short, long, and of odd lengths.
TEST(Cipher, EveryFormMatchesThePlainReference) {
    const QString alphabets[] = {
        "01",
        "0123456789abcdefABCDEFxyz \t\n\r",
        QString::fromUtf8("01 Az\u00e9\u00ff\u20ac\u0081\u0080\u03a9\u2014\U0001F600\U00010348"),
        QString("01f") + QChar(0xD800) + QChar(0xDC00) + QChar(0xDBFF) + QChar(0xDFFF) + QChar(0xFFFF),
    };
    const QString keys[] = {"A", "Key", QString::fromUtf8("\u20ac\u00e9\u00ff"), QString(QChar(0)),
                            QString(87, u'z'), QString(91, QChar(0xE9)), QString::fromUtf8("k\U0001F600")};
    std::mt19937 rng(7);
    for (const QString& alphabet : alphabets) {
        for (const qsizetype length : {1, 7, 8, 9, 64, 257, 2000, 5003}) {
            std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
            QString text;
            while (text.size() < length) text += alphabet[pick(rng)];
            for (const QString& key : keys) {
                SCOPED_TRACE(text.left(40).toStdString() + " (" + std::to_string(length) + ") / " +
                             reference::digits(key).left(20).toStdString());
                ASSERT_EQ(Cipher::keyDigits(key), reference::digits(key));
                ASSERT_EQ(Cipher::encryptHex(text, key), reference::encrypt(text, key, false));
                ASSERT_EQ(Cipher::encryptBinary(text, key), reference::encrypt(text, key, true));
                ASSERT_EQ(Cipher::decryptHex(text, key), reference::decrypt(text, key, false));
                ASSERT_EQ(Cipher::decryptBinary(text, key), reference::decrypt(text, key, true));
            }
        }
    }
}

// Long enough that the enciphering is shared out in parts; surrogate pairs on every
// possible place, so that some pair stands where a part would end.
TEST(Cipher, LongTextsMatchThePlainReference) {
    const QString face = QString::fromUtf8("\U0001F600");
    std::mt19937 rng(11);
    const QString pieces[] = {"a", "1", face, QString::fromUtf8("\u00e9"), QString::fromUtf8("\u20ac"),
                              QString(QChar(0xDC00))};
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    QString mixed;
    while (mixed.size() < 600000) mixed += pieces[pick(rng)];
    const QString texts[] = {face.repeated(300000), "a" + face.repeated(300000), mixed};
    const QString key = QStringLiteral("seven k");  // 20 digits
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(4).toStdString());
        const QString binary = Cipher::encryptBinary(text, key);
        ASSERT_EQ(binary, reference::encrypt(text, key, true));
        ASSERT_EQ(Cipher::encryptHex(text, key), reference::encrypt(text, key, false));
        EXPECT_EQ(Cipher::decryptBinary(binary, key), ansi::decode(ansi::encode(text)));
    }
}

TEST(Cipher, EmptyKeyGivesEmptyText) {
    EXPECT_EQ(Cipher::encryptHex("abc", ""), "");
    EXPECT_EQ(Cipher::decryptHex("616263", ""), "");
    EXPECT_EQ(Cipher::encryptBinary("abc", ""), "");
    EXPECT_EQ(Cipher::decryptBinary("01100001", ""), "");
}

TEST(Module1Binary, ByteToBinary) {
    const struct {
        int value;
        const char* digits;
    } cases[] = {
        {0, "00000000"},     {1, "00000001"},     {5, "00000101"},      {128, "10000000"},
        {170, "10101010"},   {255, "11111111"},   {256, "11111111"},    {32767, "11111111"},
        {-1, "00000000"},    {-32768, "00000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Module1::ByteToBinary(c.value), c.digits) << c.value;
}

TEST(Module1Binary, BinaryToByteReadsTheFirstEightPlaces) {
    const struct {
        const char* digits;
        int value;
    } cases[] = {
        {"", 0},           {"1", 128},         {"11", 192},         {"1x1", 160},
        {"00000001", 1},   {"11111111", 255},  {"111111111", 255},  {"000000001111", 0},
        {"1111111 ", 254}, {"O1", 64},
    };
    for (const auto& c : cases) EXPECT_EQ(Module1::BinaryToByte(c.digits), c.value) << c.digits;
}

TEST(Module1Binary, EveryByteComesBackAndMatchesTheCipher) {
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(Module1::BinaryToByte(Module1::ByteToBinary(v)), v);
        // Key "A" serves the first character with '6' (54).
        EXPECT_EQ(Cipher::encryptBinary(QString(ansi::charOf(v)), "A"), Module1::ByteToBinary(v ^ 54));
    }
}

}  // namespace
