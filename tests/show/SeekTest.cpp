// The seeking engine on the show's real parts, one frame per step as the
// main loop runs offline: the timeline against an uninterrupted run, and
// the cells after seeks back and forth (checkpoints from the builder's
// own copy of the show on its thread) against the uninterrupted run's.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ShowFolderTest.h"
#include "app/OutputCheck.h"
#include "app/ShowSeeker.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoMain.h"

namespace vt {
namespace {

constexpr std::uint32_t kSeed = 20261220;

std::uint64_t CellDigest(const TMemoryHost& host) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const TConsoleCell& cell : host.Screen()) {
    for (std::uint32_t v : {std::uint32_t{cell.Char}, std::uint32_t{cell.High}, std::uint32_t{cell.Attr}}) {
      hash = (hash ^ v) * 1099511628211ull;
    }
  }
  return hash;
}

// A show on a memory console, played as the main loop plays it: update n
// composes and shows a frame, then runs step n.
struct TPlayedShow {
  TMemoryHost* Host = nullptr;
  std::unique_ptr<TWinConsole> Console;
  std::unique_ptr<TDemoMain> Show;
  std::int64_t Steps = 0;

  TPlayedShow() {
    TMemoryHostSettings settings;
    settings.Size = {80, 50};
    settings.MaximumWindowSize = {80, 50};
    auto host = std::make_unique<TMemoryHost>(settings);
    Host = host.get();
    Console = std::make_unique<TWinConsole>(std::move(host));
    Show = std::make_unique<TDemoMain>(CreateShowParts);
    Show->SetConsole(Console.get());
    Show->Initialize();
  }
  void Update() {
    Show->DoRender();
    Show->DoProcess();
    ++Steps;
  }
};

class Seek : public test::TShowFolderTest {
 protected:
  void SetUp() override {
    test::TShowFolderTest::SetUp();
    InitDemoFx();
    ASSERT_TRUE(Archive().Active());
    RandSeed() = kSeed;
  }
};

TEST_F(Seek, TimelineMatchesAnUninterruptedRun) {
  TDemoMain show(CreateShowParts);
  show.Initialize();
  const TShowTimeline timeline = ShowTimelineOf(show);
  ASSERT_EQ(timeline.SceneCount(), show.PartCount());

  // The first update whose frame shows each scene, and the step at which
  // the sequencer reports Finished.
  std::vector<std::int64_t> firstShown(static_cast<std::size_t>(show.PartCount()), -1);
  std::int64_t steps = 0;
  while (!show.Finished() && steps < 40000) {
    const std::int32_t shown = show.InTransition() && show.Current() + 1 < show.PartCount() ? show.Current() + 1
                                                                                           : show.Current();
    for (std::int32_t k = 0; k <= shown && k < show.PartCount(); ++k) {
      if (firstShown[static_cast<std::size_t>(k)] < 0) firstShown[static_cast<std::size_t>(k)] = steps + 1;
    }
    show.ComposeFrame();
    show.DoProcess();
    ++steps;
  }
  EXPECT_EQ(timeline.Length, steps);
  // The checks made before the show loads (OutputCheck) take its length
  // from the constant.
  EXPECT_EQ(timeline.Length, kShowSteps);
  firstShown[0] = 0;
  for (std::int32_t k = 0; k < show.PartCount(); ++k) {
    EXPECT_EQ(timeline.SceneStarts[static_cast<std::size_t>(k)], firstShown[static_cast<std::size_t>(k)])
        << timeline.SceneNames[static_cast<std::size_t>(k)];
    EXPECT_EQ(timeline.SceneAt(firstShown[static_cast<std::size_t>(k)]), k);
    if (k > 0) {
      EXPECT_EQ(timeline.SceneAt(firstShown[static_cast<std::size_t>(k)] - 1), k - 1);
    }
  }
  EXPECT_EQ(timeline.SceneNames[8], "TDemoPartNardun");
}

TEST_F(Seek, SeeksBackAndForwardGiveTheUninterruptedRunsCells) {
  const std::int64_t offsets[] = {0, 60, 600};
  const std::int64_t targets[] = {3000, 15000};
  std::map<std::int64_t, std::uint64_t> expected;
  {
    TPlayedShow reference;
    while (reference.Steps < 15600) {
      reference.Update();
      for (std::int64_t t : targets) {
        for (std::int64_t k : offsets) {
          if (reference.Steps == t + k) expected[t + k] = CellDigest(*reference.Host);
        }
      }
    }
  }

  RandSeed() = kSeed;
  TPlayedShow player;
  TShowSeeker seeker(*player.Show, nullptr);
  seeker.SetStepsRun([&player] { return player.Steps; });
  seeker.StartBuilder(CreateShowParts, kSeed, kCheckpointEvery);
  while (player.Steps < 9000) player.Update();

  for (std::int64_t t : targets) {
    seeker.SeekTo(t);
    player.Steps = t;
    for (std::int64_t k : offsets) {
      while (player.Steps < t + k) player.Update();
      EXPECT_EQ(CellDigest(*player.Host), expected[t + k]) << "at step " << t + k << " after the seek to " << t;
    }
  }
}

}  // namespace
}  // namespace vt
