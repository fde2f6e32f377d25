// Every part's checkpoint against its own uninterrupted run, with the show's
// real pictures: a part plays from Restart as the sequencer drives it (one
// Process and the frame's renders a step) through its span and the half
// transition after it, saving its state and the generator's seed at five
// moments. Once it has played to the end, each moment is restored, latest
// first, and played on: every picture must equal the uninterrupted run's.
// A field a part changes but does not visit shows as a different picture.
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

constexpr std::int32_t kWindow = 90;   // steps compared after each moment
constexpr std::int32_t kTail = 60;     // steps a part plays after its Duration

std::uint64_t PictureDigest(const TBitmapEx& image) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    for (std::uint8_t byte : image.Row(y)) hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
}

void PlayStep(TDemoPart& part) {
  part.Process();
  part.RenderForFrame();
}

struct TMoment {
  std::int32_t Step = 0;  // steps played before the save
  std::vector<std::uint8_t> State;
  std::uint32_t Seed = 0;
  std::int32_t Counter = 0;
  std::vector<std::uint64_t> Pictures;  // the uninterrupted run's, from Step on
};

class PartState : public test::TShowFolderTest, public ::testing::WithParamInterface<int> {};

TEST_P(PartState, RestoredMomentsPlayOnAsTheUninterruptedRun) {
  InitDemoFx();
  RandSeed() = 20261220;
  std::vector<std::unique_ptr<TDemoPart>> parts = CreateShowParts();
  ASSERT_EQ(parts.size(), 12u);
  TDemoPart& part = *parts[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(part.ClassName());

  part.Restart();
  part.Restart();
  const std::int32_t span = part.Duration() + kTail;
  // Before the first step, after it, and spread over the span.
  std::vector<TMoment> moments(5);
  const std::int32_t at[] = {0, 1, span / 3, 2 * span / 3, span - kWindow};
  for (std::size_t i = 0; i < moments.size(); ++i) moments[i].Step = at[i];

  for (std::int32_t step = 0; step < span; ++step) {
    for (TMoment& m : moments) {
      if (m.Step == step) {
        TStateWriter writer(m.State);
        part.VisitState(writer);
        m.Seed = RandSeed();
        m.Counter = part.Counter();
      }
    }
    PlayStep(part);
    // The picture after this step, as the sequencer would show it.
    const std::uint64_t picture = PictureDigest(part.Image());
    for (TMoment& m : moments) {
      if (step >= m.Step && step < m.Step + kWindow) m.Pictures.push_back(picture);
    }
  }

  for (auto m = moments.rbegin(); m != moments.rend(); ++m) {
    TStateReader reader(m->State);
    part.VisitState(reader);
    EXPECT_EQ(reader.Remaining(), 0u) << "at step " << m->Step;
    RandSeed() = m->Seed;
    EXPECT_EQ(part.Counter(), m->Counter);
    for (std::int32_t k = 0; k < kWindow; ++k) {
      PlayStep(part);
      const std::uint64_t picture = PictureDigest(part.Image());
      if (picture != m->Pictures[static_cast<std::size_t>(k)]) {
        ADD_FAILURE() << "restored at step " << m->Step << ": the picture after "
                      << k + 1 << " steps differs from the uninterrupted run's";
        break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPart, PartState, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "Part" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace vt
