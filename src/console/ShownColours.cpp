// The attribute bits that show, by code page 437 character.
#include "console/ShownColours.h"

#include "console/Cp437.h"

namespace vt {

static std::array<std::uint8_t, 256> MakeShownAttrBits() {
  std::array<std::uint8_t, 256> bits{};
  for (int code = 0; code < 256; ++code) {
    const TShownColours shown = ShownColours(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    bits[code] = static_cast<std::uint8_t>((shown.Fore ? 0x0F : 0) | (shown.Back ? 0xF0 : 0));
  }
  return bits;
}

const std::array<std::uint8_t, 256> kShownAttrBits = MakeShownAttrBits();

}  // namespace vt
