// The sixteen standard colours as graphics-library values: red in bits 0-7,
// green in 8-15, blue in 16-23, top byte 0. Text colours, tints and the
// console attribute mapping are written with these.
#pragma once

#include <cstdint>

namespace vt {

using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor{r} | (TColor{g} << 8) | (TColor{b} << 16);
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clOlive = RGB(128, 128, 0);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clWhite = RGB(255, 255, 255);

}  // namespace vt
