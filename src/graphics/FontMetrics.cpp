// Advance widths of the show's five glyph pictures, codes 32 to 125, one
// line of the source per 16 codes. Every entry's Height is the font's
// glyph height.
#include "graphics/BitmapFont.h"

namespace vt {

namespace {

// Pairs each advance width with its font's glyph height and ties the resulting tables to the glyph
// picture they describe. The raw widths are plain arrays indexed by character code minus 32;
// MakeMetrics expands each into a metrics table, and each font asset keeps a pointer to its table
// beside the picture's path. The widths have to match the pictures, so a redrawn glyph needs its
// entry changed as well.
constexpr TFontMetrics MakeMetrics(const std::int32_t (&widths)[kFontGlyphCount],
                                   std::int32_t height) {
  TFontMetrics m{};
  for (std::int32_t i = 0; i < kFontGlyphCount; ++i) m[i] = TGlyphMetric{widths[i], height};
  return m;
}

// Entry i belongs to code 32 + i: 'A' is 65, so entry 33, the second number of the third line, 13.
// A missing number would shift the later codes by one and leave a zero width at the end, without a
// compile error.
constexpr std::int32_t kFont0Widths[kFontGlyphCount] = {
    6, 6, 11, 15, 13, 9, 15, 7, 8, 8, 9, 13, 6, 8, 6, 10,  // 32-47
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 6, 6, 11, 13, 11, 10,  // 48-63
    17, 13, 13, 9, 13, 10, 9, 13, 13, 6, 9, 13, 9, 16, 13, 13,  // 64-79
    13, 13, 13, 13, 13, 13, 13, 20, 13, 13, 13, 8, 10, 8, 11, 11,  // 80-95
    11, 13, 13, 9, 13, 10, 9, 13, 13, 6, 9, 13, 9, 16, 13, 13,  // 96-111
    13, 13, 13, 13, 13, 13, 13, 20, 13, 13, 13, 9, 11, 9  // 112-125
};
constexpr std::int32_t kFont0AWidths[kFontGlyphCount] = {
    8, 7, 14, 19, 17, 12, 20, 8, 11, 11, 11, 17, 7, 10, 7, 13,  // 32-47
    17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 7, 7, 15, 17, 15, 12,  // 48-63
    21, 17, 17, 12, 17, 12, 12, 17, 17, 7, 12, 17, 12, 21, 17, 17,  // 64-79
    17, 17, 17, 17, 16, 17, 17, 26, 17, 17, 17, 11, 13, 11, 15, 15,  // 80-95
    15, 17, 17, 12, 17, 12, 12, 17, 17, 7, 12, 17, 12, 21, 17, 17,  // 96-111
    17, 17, 17, 17, 16, 17, 17, 26, 17, 17, 17, 11, 15, 11  // 112-125
};
// Digits differ in width here, 14 for '0' but 9 for '1', so a changing number changes its length.
// In the two tables above and in kFontOrbitWidths all ten digits are equal.
constexpr std::int32_t kFont1Widths[kFontGlyphCount] = {
    8, 9, 10, 9, 12, 16, 14, 6, 11, 11, 10, 9, 9, 8, 9, 9,  // 32-47
    14, 9, 12, 11, 15, 12, 13, 12, 13, 12, 9, 9, 9, 9, 9, 11,  // 48-63
    9, 15, 13, 13, 16, 12, 12, 14, 16, 8, 12, 15, 10, 18, 15, 15,  // 64-79
    13, 15, 14, 12, 11, 14, 14, 16, 16, 14, 14, 10, 9, 10, 9, 10,  // 80-95
    9, 15, 13, 13, 16, 12, 12, 14, 16, 8, 12, 15, 10, 18, 15, 15,  // 96-111
    13, 15, 14, 12, 11, 14, 14, 16, 16, 14, 14, 9, 9, 9  // 112-125
};
// Capitals and small letters have their own widths from here on ('A' 22, 'a' 20), while the three
// tables above repeat the capitals' widths for the small letters.
constexpr std::int32_t kFont2AWidths[kFontGlyphCount] = {
    11, 11, 11, 14, 18, 17, 25, 8, 10, 9, 10, 14, 10, 16, 9, 16,  // 32-47
    24, 14, 19, 19, 21, 20, 23, 19, 20, 22, 9, 10, 22, 14, 23, 21,  // 48-63
    14, 22, 23, 20, 23, 20, 18, 22, 23, 12, 16, 22, 18, 26, 22, 24,  // 64-79
    21, 25, 22, 19, 20, 23, 20, 27, 20, 19, 21, 11, 16, 11, 14, 18,  // 80-95
    15, 20, 21, 17, 21, 20, 14, 21, 22, 11, 13, 21, 12, 29, 20, 21,  // 96-111
    21, 22, 17, 17, 14, 22, 19, 24, 18, 19, 16, 14, 14, 14  // 112-125
};
constexpr std::int32_t kFontOrbitWidths[kFontGlyphCount] = {
    12, 9, 11, 26, 24, 15, 25, 6, 10, 10, 18, 28, 12, 16, 12, 14,  // 32-47
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 8, 8, 28, 28, 28, 20,  // 48-63
    34, 25, 24, 24, 24, 19, 18, 24, 25, 9, 21, 23, 20, 27, 24, 24,  // 64-79
    23, 24, 24, 23, 22, 24, 21, 27, 23, 22, 22, 10, 14, 10, 34, 18,  // 80-95
    18, 18, 19, 18, 19, 18, 12, 18, 18, 8, 8, 19, 8, 24, 19, 18,  // 96-111
    18, 18, 15, 18, 12, 19, 17, 23, 17, 18, 17, 18, 18, 18  // 112-125
};

}  // namespace

// The height goes into all entries of a table and is a separate number from the two in the font's
// asset: 22 here, 22 and 24 in kFont0, but 29 against 28 and 31 for kFont0A.
const TFontMetrics kFont0Metrics = MakeMetrics(kFont0Widths, 22);
const TFontMetrics kFont0AMetrics = MakeMetrics(kFont0AWidths, 29);
const TFontMetrics kFont1Metrics = MakeMetrics(kFont1Widths, 24);
const TFontMetrics kFont2AMetrics = MakeMetrics(kFont2AWidths, 34);
const TFontMetrics kFontOrbitMetrics = MakeMetrics(kFontOrbitWidths, 39);

// The asset stores the address of its metrics table, not a copy, so both must belong to the same
// font. The doubled backslash is one character in the path.
const TFontAsset kFont0 = {"gfx\\font0.tga", 22, 24, &kFont0Metrics};
const TFontAsset kFont0A = {"gfx\\font0A.tga", 28, 31, &kFont0AMetrics};
const TFontAsset kFont1 = {"gfx\\Font1.tga", 20, 26, &kFont1Metrics};
const TFontAsset kFont2A = {"gfx\\font2A.tga", 31, 36, &kFont2AMetrics};
const TFontAsset kFontOrbit = {"gfx\\FontOrbit.tga", 36, 41, &kFontOrbitMetrics};

}  // namespace vt
