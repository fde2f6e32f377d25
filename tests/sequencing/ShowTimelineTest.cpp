// The show's timeline worked out from the parts' timings, against the
// sequencer itself: where each part's picture first shows and where the
// show reports Finished, for parts counting every step or every second.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Exception.h"
#include "sequencing/DemoMain.h"
#include "sequencing/ShowTimeline.h"

namespace vt {
namespace {

class TTimedPart final : public TDemoPart {
 public:
  explicit TTimedPart(TPartTiming timing) : Timing_(timing) {}
  std::int32_t Duration() override { return Timing_.Duration; }
  std::int32_t StepsPerCount() const override { return Timing_.StepsPerCount; }
  void Process() override {
    if (++Calls_ % Timing_.StepsPerCount == 0) TDemoPart::Process();
  }
  const char* ClassName() const override { return "TTimedPart"; }

 private:
  TPartTiming Timing_;
  std::int32_t Calls_ = 0;
};

TEST(ShowTimeline, MatchesTheSequencersRun) {
  const std::vector<std::vector<TPartTiming>> shows = {
      {{150, 1}, {200, 1}, {260, 1}},
      {{760, 2}, {300, 1}, {190, 2}, {181, 1}},
      {{61, 1}},
  };
  for (const auto& timings : shows) {
    TDemoMain show([&timings] {
      TPartList parts;
      for (const TPartTiming& t : timings) parts.push_back(std::make_unique<TTimedPart>(t));
      return parts;
    });
    show.Initialize();
    const TShowTimeline timeline = ShowTimelineOf(show);
    std::vector<std::int64_t> shown(timings.size(), -1);
    std::int64_t steps = 0;
    while (!show.Finished() && steps < 100000) {
      const std::int32_t last = show.InTransition() && show.Current() + 1 < show.PartCount() ? show.Current() + 1
                                                                                           : show.Current();
      for (std::int32_t k = 1; k <= last && k < show.PartCount(); ++k) {
        if (shown[static_cast<std::size_t>(k)] < 0) shown[static_cast<std::size_t>(k)] = steps + 1;
      }
      show.DoProcess();
      ++steps;
    }
    shown[0] = 0;
    EXPECT_EQ(timeline.Length, steps) << timings.size() << " parts";
    EXPECT_EQ(timeline.SceneStarts, shown) << timings.size() << " parts";
  }
}

TEST(ShowTimeline, RefusesAHandOverThatNeverComes) {
  // The last part's Counter is past 70 by the time the transition in ends.
  const std::vector<TPartTiming> parts = {{150, 1}, {200, 1}, {130, 1}};
  EXPECT_THROW(ShowTimelineOf(parts, 120), Exception);
  const std::vector<TPartTiming> none = {{100, 0}};
  EXPECT_THROW(ShowTimelineOf(none, 120), Exception);
}

}  // namespace
}  // namespace vt
