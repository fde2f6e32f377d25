// The whole show run headless from start to Finished, the way the main loop
// drives it at one frame per process step: every part becomes current in
// play order, the show ends by itself, and no part shows an all-black frame
// during its own span except where the scene itself fades to black.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ShowFolderTest.h"
#include "base/Random.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoMain.h"

namespace vt {
namespace {

bool AllBlack(const TBitmapEx& frame) {
  for (std::int32_t y = 0; y < frame.Height(); ++y) {
    const std::uint32_t* row = frame.ScanLine32(y);
    for (std::int32_t x = 0; x < frame.Width(); ++x) {
      if ((row[x] & 0x00FFFFFFu) != 0) return false;
    }
  }
  return true;
}

struct TPartSpan {
  std::string Name;
  std::int32_t FirstStep = -1;  // step on which the part became current
  std::vector<std::int32_t> BlackCounters;  // its Counter at all-black frames
};

class WholeShow : public test::TShowFolderTest {};

TEST_F(WholeShow, PlaysEveryPartInOrderAndEndsByItself) {
  InitDemoFx();
  ASSERT_TRUE(Archive().Active());
  RandSeed() = 20261220;

  TMemoryHostSettings settings;
  settings.Size = {80, 50};
  settings.MaximumWindowSize = {80, 50};
  TWinConsole console(std::make_unique<TMemoryHost>(settings));
  TDemoMain show(CreateShowParts);
  show.SetConsole(&console);
  show.Initialize();
  ASSERT_EQ(show.PartCount(), 12);

  std::vector<TPartSpan> spans(12);
  for (std::int32_t i = 0; i < 12; ++i) spans[i].Name = show.Part(i).ClassName();

  std::int32_t steps = 0;
  std::int32_t lastCurrent = 0;
  spans[0].FirstStep = 0;
  while (!show.Finished() && steps < 40000) {
    show.DoRender();
    const std::int32_t current = show.Current();
    // The part's own span: current and not handing over.
    if (current < 12 && !show.InTransition() && AllBlack(show.Frame())) {
      spans[current].BlackCounters.push_back(show.Part(current).Counter());
    }
    show.DoProcess();
    if (show.Current() != lastCurrent && show.Current() < 12) {
      ASSERT_EQ(show.Current(), lastCurrent + 1) << "parts must follow each other in order";
      lastCurrent = show.Current();
      spans[lastCurrent].FirstStep = steps;
    }
    ++steps;
  }
  EXPECT_TRUE(show.Finished());
  EXPECT_EQ(steps, 18633);
  EXPECT_EQ(lastCurrent, 11);

  // Where a scene is black by design: the opening's first frames before
  // any drop has fallen, the fire dying out before its glowing figures,
  // the greetings' empty lines between the last message and the closing
  // words, and the last steps of their fade-out, where the text's opacity
  // has dropped so low that the two halvings round it away. Anything else
  // black is a fault.
  struct TBlackWindow {
    const char* Part;
    std::int32_t From, To;  // Counter range, inclusive
  };
  const TBlackWindow allowed[] = {
      {"TDemoPartMatrix", 0, 0},
      {"TDemoPart3", 1000, 1080},
      {"TDemoPartGreetz", 2460, 2700},
      {"TDemoPartGreetz", 2900, 2940},
  };
  for (const TPartSpan& span : spans) {
    EXPECT_GE(span.FirstStep, 0) << span.Name << " never became current";
    for (std::int32_t counter : span.BlackCounters) {
      bool ok = false;
      for (const TBlackWindow& w : allowed) {
        ok = ok || (span.Name == w.Part && counter >= w.From && counter <= w.To);
      }
      EXPECT_TRUE(ok) << span.Name << " shows an all-black frame at Counter " << counter;
    }
  }
  // Expected starts: the opening counts every second step, so it takes 1400
  // steps to reach its hand-over at 700; each later part takes Duration - 60.
  const std::int32_t expectedStart[12] = {0,     1520,  2500,  4390,  6250,  8340,
                                          10830, 14190, 14490, 14920, 15350, 15810};
  for (std::int32_t i = 0; i < 12; ++i) EXPECT_EQ(spans[i].FirstStep, expectedStart[i]) << spans[i].Name;
}

}  // namespace
}  // namespace vt
