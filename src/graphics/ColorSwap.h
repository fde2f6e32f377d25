// Exchange of the red and blue bytes: turns a graphics-library colour
// ($AABBGGRR, red low) into a raw pixel value ($AARRGGBB) and back.
#pragma once

#include <cstdint>

namespace vt {

// Its own inverse; the green and top bytes stay where they are.
constexpr std::uint32_t SwapRedBlue(std::uint32_t value) {
  return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

}  // namespace vt
