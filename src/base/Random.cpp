#include "base/Random.h"

#include <chrono>

namespace vt {

namespace {
// One generator per thread: a second copy of the show (the checkpoint
// builder) draws on its own thread without touching the player's draws.
thread_local std::uint32_t gSeed = 0;

std::uint32_t Advance() {
  gSeed = gSeed * 134775813u + 1u;
  return gSeed;
}
}  // namespace

std::uint32_t& RandSeed() { return gSeed; }

std::int32_t RandomInt(std::int32_t n) {
  const std::uint32_t s = Advance();
  // n is taken as unsigned, like the classic generator; a negative or zero
  // range yields 0 rather than a huge value.
  if (n <= 0) return 0;
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(s) * static_cast<std::uint32_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(Advance()) / 4294967296.0; }

void Randomize() {
  const auto ns = std::chrono::steady_clock::now().time_since_epoch().count();
  gSeed = static_cast<std::uint32_t>(ns);
}

}  // namespace vt
