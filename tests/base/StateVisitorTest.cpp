#include "base/StateVisitor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/Exception.h"

namespace vt {
namespace {

// A stand-in for a scene: scalars, an array and a vector of records, all
// visited by one method for both directions.
struct TSample {
  std::int32_t Counter = 0;
  double Phase = 0.0;
  bool Flag = false;
  std::array<std::uint8_t, 3> Bytes{};
  struct TDot {
    float X, Y;
  };
  std::vector<TDot> Dots;

  void Visit(TStateVisitor& state) {
    state.Fields(Counter, Phase, Flag, Bytes);
    state.Vector(Dots);
  }
};

TEST(StateVisitor, RestoresEveryFieldOverDifferentValues) {
  TSample saved{7, 0.25, true, {1, 2, 3}, {{1.5f, 2.5f}, {3.5f, 4.5f}, {-1.f, 0.f}}};
  std::vector<std::uint8_t> bytes;
  TStateWriter writer(bytes);
  saved.Visit(writer);

  // A target with other values everywhere, and a longer vector to shrink.
  TSample target{99, -3.0, false, {9, 9, 9}, std::vector<TSample::TDot>(10, {8.f, 8.f})};
  TStateReader reader(bytes);
  target.Visit(reader);
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(target.Counter, 7);
  EXPECT_EQ(target.Phase, 0.25);
  EXPECT_TRUE(target.Flag);
  EXPECT_EQ(target.Bytes, (std::array<std::uint8_t, 3>{1, 2, 3}));
  ASSERT_EQ(target.Dots.size(), 3u);
  EXPECT_EQ(target.Dots[1].X, 3.5f);
  EXPECT_EQ(target.Dots[2].X, -1.f);

  // An empty vector round-trips to empty.
  TSample empty;
  std::vector<std::uint8_t> emptyBytes;
  TStateWriter emptyWriter(emptyBytes);
  empty.Visit(emptyWriter);
  TStateReader emptyReader(emptyBytes);
  target.Visit(emptyReader);
  EXPECT_TRUE(target.Dots.empty());
}

TEST(StateVisitor, TruncatedOrDamagedDataRaisesBeforeReadingPastTheEnd) {
  TSample saved{1, 2.0, true, {4, 5, 6}, {{1.f, 1.f}}};
  std::vector<std::uint8_t> bytes;
  TStateWriter writer(bytes);
  saved.Visit(writer);

  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() - 1}) {
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    TSample target;
    TStateReader reader(truncated);
    try {
      target.Visit(reader);
      ADD_FAILURE() << "no error for " << cut << " bytes";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Checkpoint data ends early");
    }
  }

  // A vector count far beyond the data is refused before any resize.
  const std::size_t countAt = sizeof(std::int32_t) + sizeof(double) + sizeof(bool) + 3;
  bytes[countAt + 7] = 0x40;
  TSample target;
  TStateReader reader(bytes);
  EXPECT_THROW(target.Visit(reader), Exception);
  EXPECT_TRUE(target.Dots.empty());
}

}  // namespace
}  // namespace vt
