// Which of a terminal cell's two colours a viewer can see, by its
// character: a space shows only its background, the full block (U+2588)
// only its foreground, every other character both. Only these two: fonts
// differ, so no other glyph is taken to cover nothing or everything. The
// terminal encoder leaves out the colours no one sees; the tests judge a
// terminal's screen by the same rule.
#pragma once

#include <array>
#include <cstdint>

#include "console/ConsoleHost.h"

namespace vt {

struct TShownColours {
  bool Fore = true;
  bool Back = true;
};

constexpr TShownColours ShownColours(char32_t ch) {
  if (ch == U' ') return {false, true};
  if (ch == U'\u2588') return {true, false};
  return {};
}

// The same for the code page 437 characters as attribute bits: the
// bits of an attribute's low byte that show (0xF0 for a space, 0x0F for
// the full block, 0xFF for the rest), by code.
extern const std::array<std::uint8_t, 256> kShownAttrBits;

// The colours (low byte) a cell of character code and attribute attr
// shows as on a terminal whose colours are pen (low byte): the colours
// that show from attr, the rest kept from pen.
inline std::uint32_t ShownAttr(std::uint8_t code, std::uint32_t attr, std::uint32_t pen) {
  const std::uint32_t bits = kShownAttrBits[code];
  return (attr & bits) | (pen & ~bits & 0xFFu);
}

// The colours to write cell in where the terminal's are pen (low bytes),
// next the cell written right after it (nullptr: none or not known): the
// colours it shows; one it does not show is kept from pen, or taken from
// next when the sequence changes colours anyway and next then needs none.
inline std::uint32_t PenFor(const TConsoleCell& cell, std::uint32_t pen, const TConsoleCell* next) {
  const std::uint32_t bits = kShownAttrBits[cell.Char];
  const std::uint32_t attr = (cell.Attr & bits) | (pen & ~bits & 0xFFu);
  if (attr == pen || bits == 0xFF || next == nullptr) return attr;
  const std::uint32_t ahead = (cell.Attr & bits) | (next->Attr & ~bits & 0xFFu);
  const std::uint32_t nextAttr = next->Attr & 0xFFu;
  return ShownAttr(next->Char, nextAttr, ahead) == ahead && ShownAttr(next->Char, nextAttr, attr) != attr ? ahead
                                                                                                          : attr;
}

}  // namespace vt
