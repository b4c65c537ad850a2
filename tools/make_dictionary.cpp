// Makes the program's dictionary file from a word list of one word a line (UTF-8):
// every word in Windows-1252, each followed by one blank. Words the code page cannot
// hold are left out, since they could never be matched as written.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "common/ansi.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_dictionary WORDLIST OUTPUT\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_dictionary: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString list = QString::fromUtf8(in.readAll());
    QByteArray out;
    out.reserve(list.size() + list.size() / 8);
    int kept = 0, skipped = 0;
    for (QStringView line : QStringView(list).split(u'\n')) {
        const QString word = line.trimmed().toString();
        if (word.isEmpty()) continue;
        const QByteArray bytes = ansi::encode(word);
        if (ansi::decode(bytes) != word || word.contains(u' ')) {
            ++skipped;
            continue;
        }
        out += bytes;
        out += ' ';
        ++kept;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "make_dictionary: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("make_dictionary: %d words (%d left out)\n", kept, skipped);
    return 0;
}
