#pragma once
#include <string_view>

#include "ui/rtf/rtf_model.h"

namespace rtf {

// Limits that no real document reaches but hostile input does. Past them the reader
// degrades (clamps, skips) and goes on.
struct Limits {
    static constexpr size_t maxDepth = 1000;       // deeper groups share the deepest state
    static constexpr size_t maxFonts = 16384;      // font table entries kept
    static constexpr size_t maxColors = 16384;     // colour table entries kept
    static constexpr size_t maxLists = 16384;      // list and list override entries kept
    static constexpr size_t maxFontName = 256;     // characters of a face name
    static constexpr int32_t maxHalfPoints = 3276; // \fs (1638 points)
    static constexpr int32_t maxOffsetTwips = 32767;
    static constexpr int32_t maxUc = 16;
};

// Reads RTF bytes (normally starting with "{\rtf") into a document. Never fails:
// what cannot be read is skipped. Text outside the outermost group is ignored.
Document parse(std::string_view rtf);

}  // namespace rtf
