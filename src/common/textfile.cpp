#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool readDocumentFile(const QString& path, QString& content) {
    QFileInfo info(path);
    if (!info.isFile()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    f.close();
    content = joinLinesCrLf(ansi::decode(bytes));
    return true;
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
