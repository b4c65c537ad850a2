// Opening the deepest key of a registry hive whose one section is a key of the given
// depth, with names of the longest length the registry allows (255 characters), and
// the 200 KB line of 100,000 levels that the reader refuses. Time and memory should
// grow with the line's length, not its square. Prints figures; no pass or fail.
// (No peer: nothing else on this system reads .reg files.)
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "ui/registry.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ui::registry;

QString keyPath(qsizetype levels, qsizetype nameLength) {
    return QStringList(levels, QString(nameLength, u'k')).join(u'\\');
}

void run(const QTemporaryDir& dir, qsizetype levels, qsizetype nameLength) {
    const QString path = keyPath(levels, nameLength);
    QFile f(dir.filePath("hive.reg"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" + path + "]\r\n\"V\"=\"x\"\r\n")
                .toUtf8());
    f.close();
    const QByteArray ansiPath = path.toLatin1();
    const long before = bench::currentMb();
    constexpr int kRuns = 20;
    const auto start = Clock::now();
    int opened = 0;
    for (int i = 0; i < kRuns; ++i) {
        HKEY key = 0;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ansiPath.constData(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            ++opened;
            RegCloseKey(key);
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRuns;
    std::printf("%7lld levels x %3lld chars (%7lld KB line): %8.2f ms per open, %s, peak %ld MB (%ld MB before)\n",
                (long long)levels, (long long)nameLength, (long long)(path.size() / 1024), ms,
                opened ? "found" : "refused", bench::peakMb(), before);
}

}  // namespace

int main() {
    QTemporaryDir dir;
    setHivePath(dir.filePath("hive.reg"));
    for (qsizetype levels : {64, 128, 256, 512}) run(dir, levels, 255);
    run(dir, 100000, 1);
    setHivePath(QString());
    return 0;
}
