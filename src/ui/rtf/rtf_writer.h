#pragma once
#include <string>

#include "ui/rtf/rtf_model.h"

namespace rtf {

// The document as RTF that other word processors read: Windows-1252 with \'hh for its
// upper half and \uN with a "?" fallback for everything else, so the result is ASCII.
std::string serialize(const Document& doc);

}  // namespace rtf
