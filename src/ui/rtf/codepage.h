#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QStringDecoder;

// The code pages that RTF text bytes come in: the document's \ansicpg and the fonts'
// \fcharset and \cpg.
namespace rtf {

// The code page a font's \fcharset stands for, or 0 for "the document's own".
int codePageOfCharset(int charset);

// Whether the code page has characters of two bytes.
bool doubleByte(int codePage);

// Whether the character is a letter or digit of any script.
bool letterOrDigit(char16_t c);

// Decodes bytes of one code page. Unknown code pages read as Windows-1252.
class Decoders {
public:
    Decoders();
    ~Decoders();
    Decoders(const Decoders&) = delete;
    Decoders& operator=(const Decoders&) = delete;

    static bool known(int codePage);
    void decode(int codePage, std::string_view bytes, std::u16string& out);

private:
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

}  // namespace rtf
