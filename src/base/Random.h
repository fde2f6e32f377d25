// The show's one pseudo-random generator. Every effect draws from it, so
// the order of draws is part of each scene's behaviour: a fixed seed gives
// the same show, frame for frame.
#pragma once

#include <cstdint>

namespace vt {

// The generator's whole state: one 32-bit seed, one per thread.
std::uint32_t& RandSeed();

// Advances the seed (seed := seed * 134775813 + 1 mod 2^32) and returns an
// integer in 0 .. n - 1: the high 32 bits of seed * n. n <= 0 gives 0.
std::int32_t RandomInt(std::int32_t n);

// Advances the seed and returns a real in [0, 1): seed / 2^32.
double RandomReal();

// Seeds from the low 32 bits of the high-resolution clock.
void Randomize();

}  // namespace vt
