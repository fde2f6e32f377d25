// The bounded RunTo: it reaches the target of a part however slowly the
// part counts, and a part that stops counting fails the test instead of
// hanging it.
#include "common/RunTo.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace vt::test {
namespace {

// Counts once every `CallsPerStep` Process calls, up to `StopAt`.
struct TFakePart {
  std::int32_t StopAt;
  std::int32_t CallsPerStep = 1;
  std::int32_t Count = 0;
  std::int64_t Calls = 0;
  std::int32_t Counter() const { return Count; }
  void Process() {
    ++Calls;
    if (Count < StopAt && Calls % CallsPerStep == 0) ++Count;
  }
};

TEST(RunTo, StopsAtTheTargetWhateverTheRate) {
  for (const std::int32_t rate : {1, 2, 4}) {
    TFakePart part{1000, rate};
    RunTo(part, 700);
    EXPECT_EQ(part.Counter(), 700) << rate;
    EXPECT_EQ(part.Calls, 700 * rate) << rate;
    RunTo(part, 700);  // already there: no call
    EXPECT_EQ(part.Calls, 700 * rate) << rate;
  }
}

TEST(RunTo, APartThatStopsCountingFailsWithTheCounterItReached) {
  TFakePart part{42};
  EXPECT_NONFATAL_FAILURE(RunTo(part, 50), "RunTo(50): Counter stopped at 42 (from 0)");
  EXPECT_EQ(part.Calls, kRunToCallsPerStep * 50 + kRunToMargin);
  // Later calls start from where the part stopped.
  EXPECT_NONFATAL_FAILURE(RunTo(part, 43), "Counter stopped at 42 (from 42)");
}

}  // namespace
}  // namespace vt::test
