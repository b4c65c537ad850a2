#pragma once
#include <QByteArray>
#include <QString>

// The ANSI code page of every file the program reads or writes: Windows-1252.
// Every byte reads as one character and writes back as the same byte; the five
// bytes the code page leaves undefined read as the C1 controls of the same value.
namespace ansi {

QString decode(const QByteArray& bytes);
// Characters outside Windows-1252 become "?".
QByteArray encode(const QString& text);
// The code of one character: its Windows-1252 byte, or 63 ("?") outside it.
int charCode(QChar c);
// The character of a Windows-1252 byte value 0..255.
QChar charOf(int code);

}  // namespace ansi
