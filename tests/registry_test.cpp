/*
 * Checks registry calls in the style of the Windows API that read their keys from a text file in
 * .reg format, the hive. Each fixture test points the hive path at a file in its own temporary
 * folder, writes the file, then opens keys, queries values and compares result code, type and raw
 * bytes. The hive path and the count of open keys are shared by the whole program, so each test
 * has to close what it opens and the path is reset afterwards. The file may change between two
 * openings, and the next one has to see it.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

#include "ui/registry.h"

using namespace ui::registry;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { setHivePath(dir.filePath("hive.reg")); }
    void TearDown() override {
        // A handle left open by the test, or by one of its helpers, fails here.
        EXPECT_EQ(openKeyCount(), 0);
        setHivePath(QString());
    }

    void writeBytes(const QByteArray& bytes) {
        QFile f(dir.filePath("hive.reg"));
        // Truncate makes a second call replace the hive instead of adding to it. The file is
        // closed when f goes out of scope, so the content is complete on return.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void writeHive(const QString& body) {
        // Puts the version 5 header in front, without which the hive is taken to have no keys, and
        // stores the text as UTF-8 without a byte-order mark.
        writeBytes(("Windows Registry Editor Version 5.00\r\n\r\n" + body).toUtf8());
    }

    // Opens a key of HKEY_LOCAL_MACHINE for reading; 0 when it does not open.
    static HKEY open(const char* path, DWORD rights = KEY_QUERY_VALUE) {
        HKEY key = 0;
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, rights, &key) == ERROR_SUCCESS ? key : 0;
    }

    struct Read {
        LONG result;
        DWORD type;
        QByteArray data;
    };
    // Reads a value of a key into a buffer of the given size, then closes the key.
    static Read read(const char* path, const char* name, DWORD bufferSize = 1024) {
        HKEY key = open(path);
        // A key that does not open gives the same code as a missing value, so a test that cares
        // which of the two it was opens the key itself.
        if (!key) return {ERROR_FILE_NOT_FOUND, 0, {}};
        // The filler bytes and the odd starting type make it visible when the call reports success
        // without writing them. size goes in as the room in the buffer and comes back as the
        // length of the value.
        QByteArray buffer(qsizetype(bufferSize), '\x7F');
        DWORD type = 0xFFFF, size = bufferSize;
        const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<unsigned char*>(buffer.data()),
                                        &size);
        RegCloseKey(key);
        // After a failure size may hold the length needed, not a length read, so the data is
        // emptied instead.
        buffer.truncate(r == ERROR_SUCCESS ? qsizetype(size) : 0);
        return {r, type, buffer};
    }

    QTemporaryDir dir;
};

// Text comes back in single bytes with a closing NUL, a dword as four bytes with the lowest first,
// so 00000105 gives 05 01 00 00. The number in hex(n) is the type, and its text bytes are UTF-16:
// 41,00,e9,00,00,00 becomes A, E9 and NUL. A backslash at the end of a line carries the bytes on
// to the next.
TEST_F(RegistryTest, ValuesOfEveryFormComeAsTheAnsiCallsHandThemOut) {
    writeHive(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill]\r\n"
        "\"Text\"=\"C:\\\\Tools\\\\x \\\"q\\\"\"\r\n"
        "\"Plain\"=\"/usr/bin/tool\"\r\n"
        "\"Accent\"=\"Informaci\u00f3n\"\r\n"
        "\"Empty\"=\"\"\r\n"
        "\"Number\"=dword:00000105\r\n"
        "\"Bytes\"=hex:01,ff,00,7a\r\n"
        "\"NoBytes\"=hex(1):\r\n"
        "\"Wide\"=hex(2):41,00,e9,00,00,00\r\n"
        "\"Long\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "@=\"default\"\r\n");
    struct Case {
        const char* name;
        DWORD type;
        QByteArray data;
    };
    // Data with NULs inside is given with its length, since QByteArray would otherwise stop at the
    // first one. The default value, written @ in the hive, is reached by an empty name and by a
    // null one.
    const Case cases[] = {
        {"Text", REG_SZ, QByteArray("C:\\Tools\\x \"q\"", 14) + '\0'},
        {"Plain", REG_SZ, QByteArray("/usr/bin/tool") + '\0'},
        {"Accent", REG_SZ, QByteArray("Informaci\xf3n") + '\0'},
        {"Empty", REG_SZ, QByteArray(1, '\0')},
        {"Number", REG_DWORD, QByteArray("\x05\x01\x00\x00", 4)},
        {"Bytes", REG_BINARY, QByteArray("\x01\xff\x00\x7a", 4)},
        {"NoBytes", REG_SZ, QByteArray()},
        {"Wide", REG_EXPAND_SZ, QByteArray("A\xe9\0", 3)},
        {"Long", REG_BINARY, QByteArray("\x01\x02\x03\x04", 4)},
        {"", REG_SZ, QByteArray("default") + '\0'},
        {nullptr, REG_SZ, QByteArray("default") + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        const Read r = read("SOFTWARE\\Quill", c.name);
        ASSERT_EQ(r.result, ERROR_SUCCESS);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.data, c.data);
    }
}

TEST_F(RegistryTest, NamesOfKeysAndValuesIgnoreCase) {
    writeHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n\"Path\"=\"x\"\r\n");
    EXPECT_EQ(read("software\\MICROSOFT\\shared tools\\msinfo", "PATH").result, ERROR_SUCCESS);
    EXPECT_EQ(read("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "path").data, QByteArray("x") + '\0');
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotFound) {
    writeHive(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\r\n\"V\"=\"1\"\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\r\n\"W\"=\"2\"\r\n");
    // The keys on the way to a section exist too.
    for (const char* path : {"SOFTWARE", "SOFTWARE\\A", "SOFTWARE\\A\\B", ""}) {
        SCOPED_TRACE(path);
        // The empty path opens the root key itself.
        HKEY key = open(path);
        ASSERT_NE(key, 0u);
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\C", 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
    // Only HKEY_LOCAL_MACHINE is read from the hive.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
    // W exists, but under HKEY_CURRENT_USER, and V belongs to the subkey B: a value is found just
    // in the key that holds it.
    EXPECT_EQ(read("SOFTWARE\\A\\B", "W").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(read("SOFTWARE\\A", "V").result, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NoHiveMeansNoKeys) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"missing file", [] {}},
        {"folder", [this] { QDir(dir.path()).mkdir("hive.reg"); }},
        {"no header", [this] { writeBytes("[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"V\"=\"1\"\r\n"); }},
        {"empty file", [this] { writeBytes(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, such as the folder named hive.reg, and makes the
        // temporary folder anew because the hive path lies in it.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        c.make();
        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
    }
}

TEST_F(RegistryTest, TheHiveIsReadOnly) {
    writeHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"V\"=\"1\"\r\n");
    // Every right that would change the key is refused, alone or among read rights.
    const DWORD refused[] = {KEY_SET_VALUE,
                             KEY_CREATE_SUB_KEY,
                             KEY_CREATE_LINK,
                             DELETE,
                             WRITE_DAC,
                             WRITE_OWNER,
                             GENERIC_WRITE,
                             GENERIC_ALL,
                             KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS |
                                 KEY_NOTIFY | KEY_CREATE_LINK | READ_CONTROL};
    // The last entry mixes reading and writing rights: one right to write is enough to refuse the
    // whole request, rather than grant the part that reads.
    for (DWORD rights : refused) {
        SCOPED_TRACE(rights);
        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, rights, &key), ERROR_ACCESS_DENIED);
    }
    for (DWORD rights : {KEY_QUERY_VALUE, KEY_READ, GENERIC_READ}) {
        SCOPED_TRACE(rights);
        HKEY key = open("SOFTWARE\\A", rights);
        ASSERT_NE(key, 0u);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        // "1" and its closing NUL.
        EXPECT_EQ(size, 2u);
        RegCloseKey(key);
    }
    // A missing key is missing whatever was asked.
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\B", 0, KEY_SET_VALUE, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AKeyOpenedWithoutTheQueryRightReadsNoValue) {
    writeHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"V\"=\"1\"\r\n");
    // The opening succeeds, as listing subkeys is a reading right. The handle remembers what it
    // was opened for, and the query is what gets refused.
    HKEY key = open("SOFTWARE\\A", KEY_ENUMERATE_SUB_KEYS);
    ASSERT_NE(key, 0u);
    DWORD size = 16;
    unsigned char buffer[16];
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, buffer, &size), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(RegistryTest, SizesAndBuffers) {
    writeHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"V\"=\"abcdef\"\r\n");
    HKEY key = open("SOFTWARE\\A");
    // "abcdef" takes six bytes and a NUL, so 7 is the size the checks below turn on: 6 is too
    // small and 7 just fits.
    ASSERT_NE(key, 0u);

    // Without a buffer: the size needed, closing NUL included.
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(type, REG_SZ);

    // Too small: nothing read, the size needed reported, the type still given.
    unsigned char buffer[8] = {};
    // size is both input and output, so it is set again before a call that relies on it. It goes
    // in as 6 and comes back as 7.
    size = 6;
    type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(type, REG_SZ);

    // Just large enough.
    size = 7;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "abcdef");

    // A buffer without its size, and the reserved argument set, are refused.
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    // Large enough for the value, so the reserved argument is the one reason left to refuse the
    // call.
    size = 8;
    EXPECT_EQ(RegQueryValueExA(key, "V", &reserved, nullptr, buffer, &size), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesOpenRelativeAndCloseOnce) {
    writeHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\r\n\"V\"=\"1\"\r\n");
    HKEY a = open("SOFTWARE\\A");
    ASSERT_NE(a, 0u);
    HKEY b = 0;
    // The path is taken from the open key a, and "b" finds B, as case is ignored here too.
    ASSERT_EQ(RegOpenKeyExA(a, "b", 0, KEY_QUERY_VALUE, &b), ERROR_SUCCESS);
    HKEY again = 0;
    // A null path opens the same key once more under a new handle. Each handle needs its own
    // close, and closing one leaves the other valid.
    ASSERT_EQ(RegOpenKeyExA(b, nullptr, 0, KEY_QUERY_VALUE, &again), ERROR_SUCCESS);
    EXPECT_NE(again, b);
    EXPECT_EQ(openKeyCount(), 3);

    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(again, "V", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(b), ERROR_SUCCESS);
    // A closed handle is dead for each call that takes it: closing, querying and opening a subkey
    // from it.
    EXPECT_EQ(RegCloseKey(b), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(b, "V", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    HKEY c = 0;
    EXPECT_EQ(RegOpenKeyExA(b, "x", 0, KEY_QUERY_VALUE, &c), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(a), ERROR_SUCCESS);
    // The predefined root is never really closed.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    HKEY still = open("SOFTWARE");
    EXPECT_NE(still, 0u);
    RegCloseKey(still);
}

// The second section of the same name adds to the first: V is replaced, the minus sign deletes
// Gone, and Kept stays. A dword of nine digits and hex bytes that are not hex are dropped with
// their own line, without ending the section.
TEST_F(RegistryTest, LaterLinesWinAndBadLinesAreSkipped) {
    writeHive(
        "; a comment\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
        "\"V\"=\"first\"\r\n"
        "\"Gone\"=\"here\"\r\n"
        "\"Bad\"=dword:123456789\r\n"
        "\"Worse\"=hex:1,zz\r\n"
        "nonsense\r\n"
        "\"Kept\"=\"yes\"\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
        "\"V\"=\"second\"\r\n"
        "\"Gone\"=-\r\n");
    EXPECT_EQ(read("SOFTWARE\\A", "V").data, QByteArray("second") + '\0');
    EXPECT_EQ(read("SOFTWARE\\A", "Kept").data, QByteArray("yes") + '\0');
    for (const char* name : {"Gone", "Bad", "Worse"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read("SOFTWARE\\A", name).result, ERROR_FILE_NOT_FOUND);
    }
}

// A deep key or a long line costs memory in proportion to its length; past the bounds it
// is refused as a bad line is, its values go nowhere, and what follows still reads.
TEST_F(RegistryTest, DeepKeysAndLongLinesAreRefusedPastTheirBounds) {
    // Joins the same name level by level, so path(3, "d") is d\d\d.
    const auto path = [](qsizetype levels, const char* name) {
        return QStringList(levels, QString::fromLatin1(name)).join(u'\\');
    };
    const auto section = [](const QString& p) { return "[HKEY_LOCAL_MACHINE\\" + p + "]\r\n"; };
    const auto text = [](const char* name, qsizetype lineLength) {
        // "name"="..." of exactly lineLength characters
        const qsizetype quoted = lineLength - qsizetype(std::strlen(name)) - 5;
        // The 5 taken off above are the four quotes and the equals sign. For Fits, with a name of
        // four letters, that leaves kMaxLineLength - 9 characters of text.
        return QString("\"%1\"=\"%2\"\r\n").arg(QLatin1String(name), QString(quoted, u'x'));
    };
    QString hexLines = "\"Bytes\"=hex:00,\\\r\n";
    const QString hexLine = "  " + QStringList(1000, "00").join(u',') + ",\\\r\n";
    // Spreads one value over so many lines that together they pass kMaxLineLength, to show that
    // the bound holds for the joined line too.
    for (qsizetype n = 0; n * hexLine.size() <= kMaxLineLength; ++n) hexLines += hexLine;
    hexLines += "  00\r\n";
    // One line too long by itself still takes the lines that go on from it.
    hexLines += "\"Wide\"=hex:" + QStringList(kMaxLineLength / 3 + 1, "00").join(u',') + ",\\\r\n"
                "\"Sneaked\"=\"1\"\r\n";

    // Readable sections stand before, between and after the refused ones. Lost follows each
    // refused header and must not slip into the section above it, and Sneaked is swallowed as the
    // continuation of the long Wide line. The header made of x characters is over the bound
    // because its brackets and root name come on top.
    writeHive(section("SOFTWARE\\Before") + "\"V\"=\"before\"\r\n" +
              section(path(100000, "k")) + "\"Lost\"=\"1\"\r\n" +
              section(path(kMaxKeyDepth, "d")) + "\"Deepest\"=\"yes\"\r\n" +
              section(path(kMaxKeyDepth + 1, "e")) + "\"Lost\"=\"1\"\r\n" +
              section("SOFTWARE\\Long") + text("Fits", kMaxLineLength) + text("Text", kMaxLineLength + 1) +
              hexLines + "\"After\"=\"yes\"\r\n" +
              section(QString(kMaxLineLength, u'x')) + "\"Lost\"=\"1\"\r\n" +
              section("SOFTWARE\\After") + "\"V\"=\"after\"\r\n");

    const auto opens = [](const QString& p) {
        HKEY key = open(p.toLatin1().constData());
        // Closed at once, as TearDown counts the keys still open.
        if (key) RegCloseKey(key);
        return key != 0;
    };
    struct Key {
        QString path;
        bool exists;
    };
    // The deepest allowed key also brings the one above it, while a refused path leaves not even
    // its first level, k or e. SOFTWA shows that the beginning of a name does not match.
    const Key keys[] = {
        {path(kMaxKeyDepth, "d"), true},
        {path(kMaxKeyDepth - 1, "d"), true},
        {path(100000, "k"), false},
        {"k", false},
        {path(kMaxKeyDepth + 1, "e"), false},
        {"e", false},
        {QString(kMaxLineLength, u'x').left(10), false},
        {"SOFTWA", false},
    };
    for (const Key& k : keys) EXPECT_EQ(opens(k.path), k.exists) << k.path.left(20).toStdString() << " ... " << k.path.size();

    EXPECT_EQ(read(path(kMaxKeyDepth, "d").toLatin1().constData(), "Deepest").data, QByteArray("yes") + '\0');
    EXPECT_EQ(read("SOFTWARE\\Before", "V").data, QByteArray("before") + '\0');
    // The kMaxLineLength - 9 characters of text plus the closing NUL.
    EXPECT_EQ(read("SOFTWARE\\Long", "Fits", DWORD(kMaxLineLength)).data.size(), kMaxLineLength - 8);
    EXPECT_EQ(read("SOFTWARE\\Long", "After").data, QByteArray("yes") + '\0');
    EXPECT_EQ(read("SOFTWARE\\After", "V").data, QByteArray("after") + '\0');
    // Text, Bytes, Wide and Sneaked stood in Long. Lost is looked for in Long and Before, the
    // sections still open when a refused header came.
    for (const char* name : {"Text", "Bytes", "Wide", "Sneaked", "Lost"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read("SOFTWARE\\Long", name).result, ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(read("SOFTWARE\\Before", name).result, ERROR_FILE_NOT_FOUND);
    }
}

TEST_F(RegistryTest, RegistryEditorFilesOfBothVersions) {
    // Version 5 as the registry editor writes it: UTF-16 with a byte-order mark, text bytes in UTF-16.
    const QString v5 = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
        "\"V\"=\"Informaci\u00f3n\"\r\n"
        "\"W\"=hex(1):41,00,42,00,00,00\r\n");
    QByteArray utf16("\xFF\xFE");
    for (QChar c : v5) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    writeBytes(utf16);
    EXPECT_EQ(read("SOFTWARE\\A", "V").data, QByteArray("Informaci\xf3n") + '\0');
    EXPECT_EQ(read("SOFTWARE\\A", "W").data, QByteArray("AB\0", 3));

    // REGEDIT4: ANSI text, text bytes as they stand.
    writeBytes("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"V\"=\"Informaci\xf3n\"\r\n"
               "\"W\"=hex(1):41,42,00\r\n");
    EXPECT_EQ(read("SOFTWARE\\A", "V").data, QByteArray("Informaci\xf3n") + '\0');
    // The same three bytes as from version 5, where the hive held six: the header decides whether
    // the bytes of hex(1) are read as UTF-16 or as they stand.
    EXPECT_EQ(read("SOFTWARE\\A", "W").data, QByteArray("AB\0", 3));
}

// The file is replaced and then removed between openings, so a copy kept from an earlier one would
// show up as the old value.
TEST_F(RegistryTest, EveryOpeningReadsTheHiveAsItIsNow) {
    writeHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"V\"=\"old\"\r\n");
    EXPECT_EQ(read("SOFTWARE\\A", "V").data, QByteArray("old") + '\0');
    writeHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"V\"=\"new\"\r\n");
    EXPECT_EQ(read("SOFTWARE\\A", "V").data, QByteArray("new") + '\0');
    QFile::remove(dir.filePath("hive.reg"));
    EXPECT_EQ(read("SOFTWARE\\A", "V").result, ERROR_FILE_NOT_FOUND);
}

// Stays outside the fixture, which would set a path of its own, and compares the path without
// opening a key, so the result does not depend on the machine's hive.
TEST(RegistryHive, TheProgramReadsTheSystemHive) {
    setHivePath(QString());
    EXPECT_EQ(hivePath(), QString::fromLatin1(kSystemHive));
}

}  // namespace
