// How much ink each code page 437 character puts in its cell: the 39
// density classes the converters are built from (every code in exactly
// one class), and each code's ink looked up from them. The blocks
// presentation mixes a cell's two colours by the same weights.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

// One class: its ink coverage in 64ths of the cell and its codes, in the
// order the converters hand them out.
struct TInkClass {
  std::int32_t Weight;
  std::string_view Chars;
};

// Lightest first.
extern const std::array<TInkClass, 39> kInkClasses;

// The ink of a code in 64ths of the cell (0 blank, 64 full block).
std::uint8_t Cp437Ink(std::uint8_t code);

}  // namespace vt
