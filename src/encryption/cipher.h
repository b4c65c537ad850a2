#pragma once
#include <QByteArray>
#include <QString>

// The document cipher: a repeating-key XOR of Windows-1252 character codes against
// the key digit string, the decimal codes of the key's characters written one after
// another ("Ab" gives "6598"). The XOR takes the code of each digit (48 to 57), one
// digit per group, starting again from the first digit after the last.
//
// Characters outside Windows-1252 count as "?" (63), as when the text is saved.
// An empty key (which the commands never pass) gives an empty text.
namespace Cipher {

// The key digit string of a key.
QByteArray keyDigits(const QString& key);

// Two upper-case hexadecimal digits per character.
QString encryptHex(const QString& text, const QString& key);
// One character per group of two (the last may be one): the group's hexadecimal
// digits in either case, blanks, tabs and line feeds skipped, up to the first other
// character; a group without one counts as 0.
QString decryptHex(const QString& text, const QString& key);

// Eight "0"/"1" digits per character, the most significant first.
QString encryptBinary(const QString& text, const QString& key);
// One character per group of eight (the last may be shorter, as though filled up
// with "0"s); every character but "1" counts as "0".
QString decryptBinary(const QString& text, const QString& key);

}  // namespace Cipher
