#include "ui/rtf/rtf_codec.h"

#include <QTextDocument>

// Placeholder codec until the full reader and writer land: plain text in and out.
namespace rtf {

bool isRtf(const QString& content) { return content.startsWith(QLatin1String("{\\rtf")); }

void read(const QString& content, QTextDocument& doc) { doc.setPlainText(content); }

QString write(const QTextDocument& doc) {
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0 ");
    for (QChar c : doc.toPlainText()) {
        if (c == u'\\' || c == u'{' || c == u'}') out += u'\\';
        if (c == u'\n') out += QStringLiteral("\\par ");
        else out += c;
    }
    return out + u'}';
}

}  // namespace rtf
