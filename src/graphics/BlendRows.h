// The pixel rows of the rectangle draws, a vector of pixels at a time where
// the processor has one. Pixels are raw 32-bit values ($AARRGGBB); every
// result has alpha 0.
//
// The blend of the draws is, per colour byte, m + floor((d - m) w / 256)
// with w = 255 - a: the source byte m (after its multiplier) moved towards
// the destination byte d. Written as floor((m (a + 1) + d (255 - a)) / 256)
// the same integer needs no sign and no lane wider than 16 bits: both
// products and their sum stay below 65,536.
#pragma once

#include <array>
#include <cstdint>

namespace vt::blend {

// Multipliers 0..256 for the blue, green, red and alpha bytes of a source
// pixel: byte k becomes (byte k x multiplier k) >> 8, so 256 keeps it.
using TMultipliers = std::array<std::uint16_t, 4>;

// A tint colour ($AARRGGBB) as multipliers: its bytes as they are.
TMultipliers TintMultipliers(std::uint32_t pixelOrder);
// An opacity 0..255 as multipliers: the colour kept, alpha times opacity.
TMultipliers AlphaMultipliers(std::uint8_t opacity);

// One pixel: the source scaled by k, then blended with its scaled alpha.
std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, const TMultipliers& k);
// Saturating add of the source's colour times (its alpha x opacity) >> 8.
std::uint32_t AddPixel(std::uint32_t s, std::uint32_t d, std::uint8_t opacity);

// d[i] := BlendPixel(s[i], d[i], k) for i < n.
void BlendRow(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, const TMultipliers& k);
// d[i] := AddPixel(s[i], d[i], opacity) for i < n.
void AddRow(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, std::uint8_t opacity);

// The same rows on the plain integer path, for the tests that hold the
// vector paths to it.
void BlendRowScalar(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, const TMultipliers& k);
void AddRowScalar(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, std::uint8_t opacity);

}  // namespace vt::blend
