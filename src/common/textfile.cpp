#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "common/ansi.h"

namespace textfile {

QString joinLinesCrLf(const QString& content) {
    QString out;
    out.reserve(content.size() + content.size() / 16 + 2);
    const qsizetype n = content.size();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (content[i] != u'\r') continue;
        out.append(QStringView(content).mid(lineStart, i - lineStart));
        out.append(u"\r\n");
        if (i + 1 < n && content[i + 1] == u'\n') ++i;
        lineStart = i + 1;
    }
    if (lineStart < n) {
        out.append(QStringView(content).mid(lineStart));
        out.append(u"\r\n");
    }
    return out;
}

ReadResult readDocumentFileWithin(const QString& path, QString& content, qint64 largest) {
    QFileInfo info(path);
    if (!info.isFile()) return ReadResult::Failed;
    if (info.size() > largest) return ReadResult::TooLarge;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return ReadResult::Failed;
    // The reported size is only a hint (files under /proc report none): read to the
    // end in whole pieces (some such files take no other size), and stop past the limit.
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(info.size(), largest) + kPiece));
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(kPiece));
        const qint64 got = f.read(bytes.data() + at, kPiece);
        if (got < 0) return ReadResult::Failed;
        bytes.resize(at + qsizetype(got));
        if (bytes.size() > largest) return ReadResult::TooLarge;
        if (got == 0) break;
    }
    f.close();
    content = joinLinesCrLf(ansi::decode(bytes));
    return ReadResult::Read;
}

bool readDocumentFile(const QString& path, QString& content) {
    return readDocumentFileWithin(path, content) == ReadResult::Read;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // QSaveFile would replace a read-only file through its folder; refuse as a plain write would.
    // A file without any write permission is read-only for the superuser too.
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isFile() || !info.isWritable() || !(info.permissions() & anyWrite))) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace textfile
