// The layout of the impact sheet. The scene plays cells 0 .. 958 (two
// steps each); 32 x 30 = 960 cells give a 2560 x 1500 picture, a whole
// number of 80 x 50 cells each way and well inside JPEG's 65500-pixel
// sides and the loaders' 16 Mi-pixel limit.
#pragma once

#include <cstdint>

#include "impactgen/JpegWriter.h"

namespace vt::impact {

inline constexpr std::int32_t kSheetColumns = 32;
inline constexpr std::int32_t kSheetRows = 30;
inline constexpr std::int32_t kSheetCells = kSheetColumns * kSheetRows;
// JPEG settings of the sheet: decoding it is most of the show's start-up.
// Quality 90 with 2 x 2 chroma halves the record and a third of start-up;
// the scene looks the same in the console (cells that flip are dithered
// shades near a threshold, with faint colour fringes at the planet's rim).
inline constexpr int kSheetQuality = 90;
inline constexpr TChromaSampling kSheetChroma = TChromaSampling::csHalf;

static_assert(kSheetCells >= 959, "the scene plays cells 0 .. 958 without wrapping");
static_assert(kSheetColumns * 80 <= 65500 && kSheetRows * 50 <= 65500, "JPEG side limit");

}  // namespace vt::impact
