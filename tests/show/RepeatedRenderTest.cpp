// Every part's claim about a repeated Render, with the show's real
// pictures: two copies of a part play its span and the half transition
// after it side by side, one rendering once a step and one twice, each
// with its own run of the shared generator. A part that says a second
// Render changes nothing must keep both copies' states (Image included)
// and generators equal at every step; a part that does not say so must
// show a difference somewhere, so the claim is exact both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ShowFolderTest.h"
#include "base/Random.h"
#include "base/StateVisitor.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoPart.h"

namespace vt {
namespace {

constexpr std::int32_t kTail = 60;  // steps a part plays after its Duration

// One copy of a part with its own generator seed.
struct TCopy {
  std::vector<std::unique_ptr<TDemoPart>> Parts;
  TDemoPart* Part = nullptr;
  std::uint32_t Seed = 0;
  std::vector<std::uint8_t> State;

  void Step(int renders) {
    RandSeed() = Seed;
    Part->Process();
    for (int i = 0; i < renders; ++i) Part->Render();
    Seed = RandSeed();
    State.clear();
    TStateWriter writer(State);
    Part->VisitState(writer);
  }
};

TCopy MakeCopy(int index) {
  TCopy copy;
  RandSeed() = 20261220;
  copy.Parts = CreateShowParts();
  copy.Part = copy.Parts.at(static_cast<std::size_t>(index)).get();
  copy.Part->Restart();
  copy.Part->Restart();
  copy.Seed = RandSeed();
  return copy;
}

class RepeatedRender : public test::TShowFolderTest, public ::testing::WithParamInterface<int> {};

TEST_P(RepeatedRender, ClaimHoldsOverTheWholeSpan) {
  InitDemoFx();
  TCopy once = MakeCopy(GetParam());
  TCopy twice = MakeCopy(GetParam());
  TDemoPart& part = *once.Part;
  SCOPED_TRACE(part.ClassName());
  const std::int32_t span = part.Duration() + kTail;
  std::int32_t firstDifference = -1;
  for (std::int32_t step = 0; step < span && firstDifference < 0; ++step) {
    once.Step(1);
    twice.Step(2);
    if (once.State != twice.State || once.Seed != twice.Seed) firstDifference = step;
  }
  if (part.RepeatedRenderChangesNothing()) {
    EXPECT_EQ(firstDifference, -1) << "a second Render changed the state after step " << firstDifference;
  } else {
    EXPECT_GE(firstDifference, 0) << "a second Render never changed anything: the part may say so";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPart, RepeatedRender, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "Part" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace vt
