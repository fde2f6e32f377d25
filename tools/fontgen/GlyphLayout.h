// The five glyph pictures of the show and their advance tables: 94 glyphs
// each for the character codes 32 to 125. The scenes keep their own copies
// of these tables; the generator shapes every glyph to its advance so that
// text set with them is evenly spaced.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

inline constexpr int kGlyphCount = 94;
inline constexpr int kFirstGlyphCode = 32;
// Glyph g is pattern cell g, cells numbered row by row: 16 cells a row,
// 6 rows (the last two cells stay empty).
inline constexpr int kGlyphColumns = 16;
inline constexpr int kGlyphRows = 6;

using TAdvanceTable = std::array<std::int32_t, kGlyphCount>;

struct TFontPictureSpec {
  std::string_view FileName;  // name inside gfx/
  std::int32_t CellWidth;
  std::int32_t CellHeight;
  std::int32_t MetricHeight;  // Height of every metric entry
  TAdvanceTable Advances;     // Width of the metric entries, code 32 first
};

inline constexpr TFontPictureSpec kFont0{"font0.tga", 22, 24, 22, {
    6, 6, 11, 15, 13, 9, 15, 7, 8, 8, 9, 13, 6, 8, 6, 10,
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 6, 6, 11, 13, 11, 10,
    17, 13, 13, 9, 13, 10, 9, 13, 13, 6, 9, 13, 9, 16, 13, 13,
    13, 13, 13, 13, 13, 13, 13, 20, 13, 13, 13, 8, 10, 8, 11, 11,
    11, 13, 13, 9, 13, 10, 9, 13, 13, 6, 9, 13, 9, 16, 13, 13,
    13, 13, 13, 13, 13, 13, 13, 20, 13, 13, 13, 9, 11, 9}};

inline constexpr TFontPictureSpec kFont0A{"font0A.tga", 28, 31, 29, {
    8, 7, 14, 19, 17, 12, 20, 8, 11, 11, 11, 17, 7, 10, 7, 13,
    17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 7, 7, 15, 17, 15, 12,
    21, 17, 17, 12, 17, 12, 12, 17, 17, 7, 12, 17, 12, 21, 17, 17,
    17, 17, 17, 17, 16, 17, 17, 26, 17, 17, 17, 11, 13, 11, 15, 15,
    15, 17, 17, 12, 17, 12, 12, 17, 17, 7, 12, 17, 12, 21, 17, 17,
    17, 17, 17, 17, 16, 17, 17, 26, 17, 17, 17, 11, 15, 11}};

inline constexpr TFontPictureSpec kFont1{"Font1.tga", 20, 26, 24, {
    8, 9, 10, 9, 12, 16, 14, 6, 11, 11, 10, 9, 9, 8, 9, 9,
    14, 9, 12, 11, 15, 12, 13, 12, 13, 12, 9, 9, 9, 9, 9, 11,
    9, 15, 13, 13, 16, 12, 12, 14, 16, 8, 12, 15, 10, 18, 15, 15,
    13, 15, 14, 12, 11, 14, 14, 16, 16, 14, 14, 10, 9, 10, 9, 10,
    9, 15, 13, 13, 16, 12, 12, 14, 16, 8, 12, 15, 10, 18, 15, 15,
    13, 15, 14, 12, 11, 14, 14, 16, 16, 14, 14, 9, 9, 9}};

inline constexpr TFontPictureSpec kFont2A{"font2A.tga", 31, 36, 34, {
    11, 11, 11, 14, 18, 17, 25, 8, 10, 9, 10, 14, 10, 16, 9, 16,
    24, 14, 19, 19, 21, 20, 23, 19, 20, 22, 9, 10, 22, 14, 23, 21,
    14, 22, 23, 20, 23, 20, 18, 22, 23, 12, 16, 22, 18, 26, 22, 24,
    21, 25, 22, 19, 20, 23, 20, 27, 20, 19, 21, 11, 16, 11, 14, 18,
    15, 20, 21, 17, 21, 20, 14, 21, 22, 11, 13, 21, 12, 29, 20, 21,
    21, 22, 17, 17, 14, 22, 19, 24, 18, 19, 16, 14, 14, 14}};

inline constexpr TFontPictureSpec kFontOrbit{"FontOrbit.tga", 36, 41, 39, {
    12, 9, 11, 26, 24, 15, 25, 6, 10, 10, 18, 28, 12, 16, 12, 14,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 8, 8, 28, 28, 28, 20,
    34, 25, 24, 24, 24, 19, 18, 24, 25, 9, 21, 23, 20, 27, 24, 24,
    23, 24, 24, 23, 22, 24, 21, 27, 23, 22, 22, 10, 14, 10, 34, 18,
    18, 18, 19, 18, 19, 18, 12, 18, 18, 8, 8, 19, 8, 24, 19, 18,
    18, 18, 15, 18, 12, 19, 17, 23, 17, 18, 17, 18, 18, 18}};

inline constexpr std::array<const TFontPictureSpec*, 5> kAllFonts{&kFont0, &kFont0A, &kFont1, &kFont2A,
                                                              &kFontOrbit};

}  // namespace vt
