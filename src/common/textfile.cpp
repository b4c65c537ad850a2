#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Follows symbolic links to the file they name, which need not exist yet.
QString linkTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Writes all of bytes; false on any error (a full disk, the file-size limit).
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

bool syncAndClose(int fd) {
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// A new file beside target, under a name of its own; -1 when none can be made.
int createBeside(const QByteArray& target, const char* infix, mode_t mode, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + infix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes a new file beside target and renames it over target. With old set, the new file
// first gets its owner, group and mode; false without a trace when that cannot be done.
bool replace(const QByteArray& target, const QByteArray& bytes, const struct stat* old, bool& ownerRefused) {
    QByteArray temp;
    // A file that replaces another is readable by nobody else until it has its mode.
    const int fd = createBeside(target, ".", old ? 0600 : 0666, temp);
    if (fd < 0) return false;
    bool ok = true;
    if (old) {
        struct stat now {};
        ok = ::fstat(fd, &now) == 0;
        if (ok && (now.st_uid != old->st_uid || now.st_gid != old->st_gid)) {
            ok = ::fchown(fd, old->st_uid, old->st_gid) == 0;
            ownerRefused = !ok;
        }
        ok = ok && ::fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, bytes);
    ok = syncAndClose(fd) && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) ::unlink(temp.constData());
    return ok;
}

bool writeInPlace(const QByteArray& target, const QByteArray& bytes) {
    const int fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes);
    return syncAndClose(fd) && written;
}

// Keeps the file itself, and with it its other names, owner and group: the old content
// waits in a copy beside it until the new content is written whole.
bool writeWithBackup(const QString& target, const QByteArray& bytes) {
    QFile in(target);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray old = in.readAll();
    if (in.error() != QFileDevice::NoError) return false;
    in.close();
    const QByteArray name = QFile::encodeName(target);
    QByteArray backup;
    const int fd = createBeside(name, ".backup.", 0600, backup);
    if (fd < 0) return false;
    const bool kept = writeAll(fd, old);
    if (!syncAndClose(fd) || !kept) {
        ::unlink(backup.constData());
        return false;
    }
    const bool ok = writeInPlace(name, bytes);
    // A failed write puts the old content back; should even that fail, the copy stays.
    if (ok || writeInPlace(name, old)) ::unlink(backup.constData());
    return ok;
}

}  // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return false;
    const QString target = linkTarget(path);
    const QFileInfo info(target);
    // A replace would go round a read-only file through its folder; refuse as a plain write would.
    // A file without any write permission is read-only for the superuser too.
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isFile() || !info.isWritable() || !(info.permissions() & anyWrite))) return false;
    const QByteArray name = QFile::encodeName(target);
    struct stat old {};
    if (::stat(name.constData(), &old) != 0) {
        if (errno != ENOENT) return false;
        bool unused = false;
        return replace(name, bytes, nullptr, unused);
    }
    // A replace would leave the file's other names with the old content.
    if (old.st_nlink > 1) return writeWithBackup(target, bytes);
    bool ownerRefused = false;
    if (replace(name, bytes, &old, ownerRefused)) return true;
    return ownerRefused && writeWithBackup(target, bytes);
}

}  // namespace textfile
