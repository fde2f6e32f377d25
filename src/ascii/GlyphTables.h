// The constant data of the table builders: the five shade characters with
// their ink weights, the four grey levels and the 39 glyph density classes
// (all 256 code page 437 codes, each in exactly one class; the console's
// ink classes, console/Cp437Ink.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ascii/ColorMath.h"

namespace vt {

struct TShadeGlyph {
  std::uint8_t Char;
  std::int32_t Weight64;  // ink weight out of 64 (ShadeMode <> 0)
  std::int32_t Weight96;  // ink weight out of 96 (ShadeMode = 0)
};

inline constexpr std::array<TShadeGlyph, 5> kShadeGlyphs = {{
    {32, 0, 0}, {176, 16, 32}, {177, 32, 48}, {178, 40, 64}, {219, 64, 96},
}};

struct TGrayLevel {
  TColorVec Color;
  std::uint16_t Attr;  // grey foreground on black
};

// Black, silver, grey and white, each in its console colour.
inline constexpr std::array<TGrayLevel, 4> kGrayLevels = {{
    {kConsoleColorVecs[0], 0}, {kConsoleColorVecs[7], 7}, {kConsoleColorVecs[8], 8}, {kConsoleColorVecs[15], 15},
}};

// One density class: its characters in order, a rotating position that
// hands them out in turn, and the ink coverage in 64ths of the cell.
struct TGlyphClass {
  std::int32_t Position = 0;
  std::string Chars;
  std::int32_t Weight = 0;

  // The character at the rotating position; the position then moves on.
  std::uint8_t Next() {
    const auto c = static_cast<std::uint8_t>(Chars[static_cast<std::size_t>(Position)]);
    Position = (Position + 1) % static_cast<std::int32_t>(Chars.size());
    return c;
  }
};

inline constexpr std::size_t kGlyphClassCount = 39;

// The 39 classes in weight order, every position at 0.
std::vector<TGlyphClass> MakeGlyphClasses();

}  // namespace vt
