// A console cell as one 32-bit word, the way the encoder compares and
// sends cells: the CP437 character in the low byte, the attribute's low
// byte (the colours a terminal shows) in bits 16-23.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "console/ConsoleHost.h"

namespace vt::terminal {

inline std::uint32_t Word(const TConsoleCell& c) {
  std::uint32_t w;
  std::memcpy(&w, &c, sizeof w);
  return w;
}
inline constexpr std::uint32_t kShownBits = 0x00FF00FFu;
inline std::uint32_t CharOf(std::uint32_t w) { return w & 0xFFu; }
inline std::uint32_t AttrOf(std::uint32_t w) { return (w >> 16) & 0xFFu; }

// Per CP437 character, which colour of a solid cell shows (IsSolid): 1
// the background (a space), 2 the foreground (the full block), 0 not
// solid.
extern const std::array<std::uint8_t, 256> kSolidShows;
// The solid characters (their vector tests list them).
inline constexpr std::uint8_t kSpaceCodes[] = {0x00, 0x20};
inline constexpr std::uint8_t kFullBlockCode = 0xDB;

// The one colour a solid cell shows (kSolidShows[CharOf(w)] != 0).
inline std::uint32_t SolidColour(std::uint32_t w) {
  return kSolidShows[CharOf(w)] == 1 ? AttrOf(w) >> 4 : AttrOf(w) & 15;
}

}  // namespace vt::terminal
