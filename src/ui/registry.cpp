#include "ui/registry.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "common/ansi.h"

namespace ui::registry {
namespace {

struct Value {
    DWORD type = REG_NONE;
    QByteArray data;  // as the ANSI calls hand it out
};

// One root's sections by lower-case path ("" for the root itself); each key's values by
// lower-case name. The keys are the sections and every key above one.
struct Hive {
    std::set<QString> sections;
    QHash<QString, QHash<QString, Value>> values;
};

struct OpenKey {
    QString path;
    DWORD rights = 0;
    QHash<QString, Value> values;
};

QString g_hivePath;
std::map<HKEY, OpenKey> g_open;
HKEY g_nextHandle = 0x1000;

constexpr DWORD kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC |
                               WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// A .reg file is UTF-16 with a byte-order mark when the registry editor wrote it,
// UTF-8 from most text editors, and ANSI in the old REGEDIT4 form.
QString decodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return ansi::decode(bytes);
}

// Reads a quoted name or text at pos (on the opening quote); pos ends after the closing quote.
bool readQuoted(const QString& line, qsizetype& pos, QString& out) {
    if (pos >= line.size() || line[pos] != u'"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        // Only a backslash or a quote is escaped; any other backslash stands for itself.
        if (c == u'\\' && pos + 1 < line.size() && (line[pos + 1] == u'\\' || line[pos + 1] == u'"')) ++pos;
        out += line[pos];
    }
    return false;
}

bool parseHexBytes(const QString& text, QByteArray& out) {
    out.clear();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return true;
    for (const QString& part : trimmed.split(u',')) {
        bool ok = false;
        const QString digits = part.trimmed();
        const uint b = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 2) return false;
        out.append(char(b));
    }
    return true;
}

QByteArray ansiText(const QString& text) {
    QByteArray bytes = ansi::encode(text);
    bytes.append('\0');
    return bytes;
}

// The value text after "=". False for a line the format does not allow.
bool parseData(const QString& data, bool unicodeFile, Value& value) {
    qsizetype pos = 0;
    if (data.startsWith(u'"')) {
        QString text;
        if (!readQuoted(data, pos, text) || !data.mid(pos).trimmed().isEmpty()) return false;
        value = {REG_SZ, ansiText(text)};
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const uint n = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8) return false;
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = char((n >> (8 * i)) & 0xFF);
        value = {REG_DWORD, bytes};
        return true;
    }
    if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        DWORD type = REG_BINARY;
        qsizetype colon = data.indexOf(u':');
        if (colon < 0) return false;
        const QString kind = data.mid(3, colon - 3);
        if (!kind.isEmpty()) {
            if (!kind.startsWith(u'(') || !kind.endsWith(u')')) return false;
            bool ok = false;
            type = kind.mid(1, kind.size() - 2).toUInt(&ok, 16);
            if (!ok) return false;
        }
        QByteArray bytes;
        if (!parseHexBytes(data.mid(colon + 1), bytes)) return false;
        // Texts written as bytes are UTF-16 in a version 5 file; the ANSI call hands them out in ANSI.
        const bool textType = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
        if (unicodeFile && textType && bytes.size() % 2 == 0) {
            QString text(bytes.size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i)
                text[i] = QChar(char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
            bytes = ansi::encode(text);
        }
        value = {type, bytes};
        return true;
    }
    return false;
}

// The key path of a section's root-relative name, or nullopt for a section of another root.
std::optional<QString> localMachinePath(const QString& name) {
    static const QString root = QStringLiteral("hkey_local_machine");
    const QString lower = name.toLower();
    if (lower == root) return QString();
    if (lower.startsWith(root + u'\\')) return lower.mid(root.size() + 1);
    return std::nullopt;
}

// Levels below the root; the root itself is level 0.
qsizetype depthOf(const QString& path) { return path.isEmpty() ? 0 : path.count(u'\\') + 1; }

// Looked up among the sections rather than kept for every level, so that a deep key
// costs the length of its path, not its square.
bool hasKey(const Hive& hive, const QString& path) {
    if (hive.sections.empty()) return false;
    if (path.isEmpty() || hive.sections.count(path)) return true;
    const QString below = path + u'\\';
    auto it = hive.sections.lower_bound(below);
    return it != hive.sections.end() && it->startsWith(below);
}

Hive readHive() {
    Hive hive;
    QFile file(hivePath());
    if (!file.open(QIODevice::ReadOnly)) return hive;
    const QByteArray bytes = file.readAll();
    file.close();
    const QStringList lines = decodeFile(bytes).split(u'\n');

    qsizetype i = 0;
    auto nextLine = [&](QString& line) {
        while (i < lines.size()) {
            line = lines[i++].trimmed();
            if (!line.isEmpty() && !line.startsWith(u';')) return true;
        }
        return false;
    };

    QString line;
    if (!nextLine(line)) return hive;
    bool unicodeFile;
    if (line == QLatin1String("Windows Registry Editor Version 5.00"))
        unicodeFile = true;
    else if (line == QLatin1String("REGEDIT4"))
        unicodeFile = false;
    else
        return hive;  // not a hive

    std::optional<QString> section;  // nullopt: outside any key of ours
    while (nextLine(line)) {
        if (line.startsWith(u'[')) {
            section.reset();
            if (!line.endsWith(u']') || line.size() > kMaxLineLength) continue;
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.startsWith(u'-')) continue;  // a deletion; nothing to delete in a hive we only read
            section = localMachinePath(name);
            if (section && depthOf(*section) > kMaxKeyDepth) section.reset();
            if (section) hive.sections.insert(*section);
            continue;
        }
        if (!section) continue;

        QString name;
        qsizetype pos = 0;
        if (line.startsWith(u'@'))
            pos = 1;
        else if (!readQuoted(line, pos, name))
            continue;
        while (pos < line.size() && line[pos].isSpace()) ++pos;
        if (pos >= line.size() || line[pos] != u'=') continue;
        QString data = line.mid(pos + 1).trimmed();
        // Long byte lists go on over several lines, each but the last ending in a backslash.
        // Together they are one line, and as long as the lines allow.
        bool tooLong = line.size() > kMaxLineLength;
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            while (data.endsWith(u'\\') && i < lines.size()) {
                data.chop(1);
                const QString more = lines[i++].trimmed();
                tooLong = tooLong || data.size() + more.size() > kMaxLineLength;
                if (!tooLong) data += more;
            }
        }
        if (tooLong) continue;
        QHash<QString, Value>& values = hive.values[*section];
        if (data == u'-') {
            values.remove(name.toLower());
            continue;
        }
        Value value;
        if (parseData(data, unicodeFile, value)) values.insert(name.toLower(), value);
    }
    return hive;
}

QString fromAnsi(const char* text) { return text ? ansi::decode(QByteArray(text)) : QString(); }

// The path of an open key, or nullopt for a handle that is not open.
std::optional<QString> pathOf(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE) return QString();
    auto it = g_open.find(key);
    if (it == g_open.end()) return std::nullopt;
    return it->second.path;
}

DWORD grantedRights(DWORD asked) {
    DWORD rights = asked & ~(GENERIC_READ | GENERIC_EXECUTE);
    if (asked & (GENERIC_READ | GENERIC_EXECUTE)) rights |= KEY_READ;
    return rights;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, DWORD samDesired, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    const std::optional<QString> base = pathOf(key);
    if (!base) return ERROR_INVALID_HANDLE;
    const QString sub = fromAnsi(subKey).toLower();
    QString path = *base;
    if (!sub.isEmpty()) path = path.isEmpty() ? sub : path + u'\\' + sub;

    const Hive hive = readHive();
    if (!hasKey(hive, path)) return ERROR_FILE_NOT_FOUND;
    if (samDesired & kWriteRights) return ERROR_ACCESS_DENIED;

    const HKEY handle = g_nextHandle;
    g_nextHandle += 4;
    g_open[handle] = OpenKey{path, grantedRights(samDesired), hive.values.value(path)};
    *result = handle;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, unsigned char* data,
                      DWORD* dataSize) {
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    QHash<QString, Value> rootValues;
    const QHash<QString, Value>* values = nullptr;
    if (key == HKEY_LOCAL_MACHINE) {
        rootValues = readHive().values.value(QString());
        values = &rootValues;
    } else {
        auto it = g_open.find(key);
        if (it == g_open.end()) return ERROR_INVALID_HANDLE;
        if (!(it->second.rights & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
        values = &it->second.values;
    }
    auto found = values->constFind(fromAnsi(valueName).toLower());
    if (found == values->constEnd()) return ERROR_FILE_NOT_FOUND;

    const Value& value = *found;
    if (type) *type = value.type;
    const auto size = DWORD(value.data.size());
    if (!dataSize) return ERROR_SUCCESS;
    if (!data) {
        *dataSize = size;
        return ERROR_SUCCESS;
    }
    if (*dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(data, value.data.constData(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    return g_open.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

QString hivePath() { return g_hivePath.isEmpty() ? QString::fromLatin1(kSystemHive) : g_hivePath; }

void setHivePath(const QString& path) { g_hivePath = path; }

int openKeyCount() { return int(g_open.size()); }

}  // namespace ui::registry
