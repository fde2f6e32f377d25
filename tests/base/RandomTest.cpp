#include "base/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vt {
namespace {

struct SeedGuard {
  std::uint32_t saved = RandSeed();
  ~SeedGuard() { RandSeed() = saved; }
};

TEST(Random, FirstDrawsFromSeedZero) {
  SeedGuard guard;
  RandSeed() = 0;
  // seed 1, then 134775814, then ...
  EXPECT_EQ(RandomInt(100), 0);  // (1 * 100) >> 32
  EXPECT_EQ(RandSeed(), 1u);
  const std::uint32_t s2 = 134775813u * 1u + 1u;
  EXPECT_EQ(RandomInt(1000), static_cast<std::int32_t>((std::uint64_t{s2} * 1000) >> 32));
  EXPECT_EQ(RandSeed(), s2);
}

TEST(Random, KnownSequenceFromSeed669) {
  SeedGuard guard;
  RandSeed() = 669;
  std::uint32_t s = 669;
  for (int i = 0; i < 5; ++i) {
    s = s * 134775813u + 1u;
    EXPECT_EQ(RandomInt(80), static_cast<std::int32_t>((std::uint64_t{s} * 80) >> 32));
  }
  s = s * 134775813u + 1u;
  EXPECT_DOUBLE_EQ(RandomReal(), s / 4294967296.0);
}

TEST(Random, DrawsStayInRange) {
  SeedGuard guard;
  RandSeed() = 12345;
  for (int i = 0; i < 10000; ++i) {
    const auto v = RandomInt(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    const double r = RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  EXPECT_EQ(RandomInt(0), 0);
}

// The checkpoint builder plays a copy of the show on its own thread: its
// draws must neither see nor move the player's generator.
TEST(Random, EachThreadDrawsFromItsOwnSeed) {
  SeedGuard guard;
  RandSeed() = 669;
  const std::int32_t first = RandomInt(1000);
  const std::uint32_t afterFirst = RandSeed();
  std::vector<std::int32_t> other;
  std::thread builder([&other] {
    RandSeed() = 669;
    for (int i = 0; i < 3; ++i) other.push_back(RandomInt(1000));
  });
  builder.join();
  // The same seed gives the other thread the same draws ...
  EXPECT_EQ(other.front(), first);
  // ... and its three draws left this thread's seed where it was.
  EXPECT_EQ(RandSeed(), afterFirst);
}

}  // namespace
}  // namespace vt
