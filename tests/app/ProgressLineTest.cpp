// The progress line: its text for steps, times and widths, and the observer
// on a virtual clock: when it redraws, how it ends (done, stopped, cut by an
// error) and that the line is cut to the terminal's width at each redraw.
#include "app/ProgressLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vt {
namespace {

using enum TProgressStage;

TEST(ProgressText, IsTheExactLineForStepsTimesAndWidths) {
  const struct {
    TProgressState State;
    std::int32_t Width;
    const char* Line;
  } cases[] = {
      {{psRunning, 4812, 18633, "TDemoPart3", 42'000}, 200,
       "[#####---------------]  25%  4,812/18,633 steps  TDemoPart3  0:42 elapsed  2:00 left"},
      // Nothing done yet: no estimate.
      {{psRunning, 0, 18633, "TDemoPart1", 900}, 200,
       "[--------------------]   0%  0/18,633 steps  TDemoPart1  0:00 elapsed  -:-- left"},
      // The bar and the percentage round down; no comma below 1,000.
      {{psRunning, 999, 1000, "TDemoPartC", 59'999}, 200,
       "[###################-]  99%  999/1,000 steps  TDemoPartC  0:59 elapsed  0:00 left"},
      // Hours from an hour on, in the time so far and the time left.
      {{psRunning, 1, 3, "TDemoPartE", 3'723'000}, 200,
       "[######--------------]  33%  1/3 steps  TDemoPartE  1:02:03 elapsed  2:04:06 left"},
      {{psDone, 18633, 18633, "(end)", 312'500}, 200,
       "[####################] 100%  18,633/18,633 steps  (end)  5:12 elapsed"},
      {{psDone, 1234567, 1234567, "TDemoPart2", 61'000}, 200,
       "[####################] 100%  1,234,567/1,234,567 steps  TDemoPart2  1:01 elapsed"},
      {{psStopped, 4812, 18633, "TDemoPart3", 42'000}, 200,
       "stopped at step 4,812 of 18,633  TDemoPart3  0:42 elapsed"},
      // Cut to the width less one column; nothing on a terminal of one.
      {{psRunning, 4812, 18633, "TDemoPart3", 42'000}, 30, "[#####---------------]  25%  "},
      {{psStopped, 4812, 18633, "TDemoPart3", 42'000}, 22, "stopped at step 4,812"},
      {{psStopped, 4812, 18633, "TDemoPart3", 42'000}, 1, ""},
      {{psStopped, 4812, 18633, "TDemoPart3", 42'000}, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressText(c.State, c.Width), c.Line) << c.Line;
}

// The observer writing into memory, on a virtual clock in milliseconds,
// over a run of 1,000 steps.
struct ProgressFixture : ::testing::Test {
  ProgressFixture() { Open(); }
  ~ProgressFixture() override { Close(); }
  void Open() { out = open_memstream(&bytes, &size); }
  void Close() {
    std::fclose(out);
    std::free(bytes);
    bytes = nullptr;
  }
  std::unique_ptr<TProgressLine> Make(std::int64_t first = 0) {
    return std::make_unique<TProgressLine>(out, clock, TStepRange{first, first + 1000}, [this] { return std::string_view(scene); },
                                           [this] { return width; });
  }
  std::string Written() {
    std::fflush(out);
    return std::string(bytes, size);
  }
  static std::string Drawn(const TProgressState& state, std::int32_t columns = 200) {
    return "\r" + ProgressText(state, columns) + "\x1b[K";
  }

  TVirtualClock clock{1000};
  const char* scene = "TDemoPart1";  // class names: fixed texts
  std::int32_t width = 200;
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* out = nullptr;
};

TEST_F(ProgressFixture, RedrawsAtTheFirstStepThenEvery200MillisecondsAndEndsDone) {
  auto line = Make();
  clock.Advance(50);
  line->AfterUpdate(1);
  clock.Advance(199);
  line->AfterUpdate(2);  // 199 ms after the last redraw: none
  clock.Advance(1);
  scene = "TDemoPart2";
  line->AfterUpdate(3);
  clock.Advance(100);
  line->AfterUpdate(1000);
  line->Finish(TRunEnd{});
  const std::string expected = Drawn({psRunning, 1, 1000, "TDemoPart1", 50}) +
                               Drawn({psRunning, 3, 1000, "TDemoPart2", 250}) +
                               Drawn({psDone, 1000, 1000, "TDemoPart2", 350}) + "\n";
  EXPECT_EQ(Written(), expected);
  line.reset();
  EXPECT_EQ(Written(), expected) << "a finished line is not drawn again";
}

TEST_F(ProgressFixture, EndsStoppedWhenTheRunEndsBeforeItsTotalUnlessTheShowEnded) {
  for (const bool showEnded : {false, true}) {
    auto line = Make();
    line->AfterUpdate(1);
    clock.Advance(1000);
    line->AfterUpdate(600);  // the show's end, or a signal, ends the loop here
    line->Finish(TRunEnd{showEnded});
    const TProgressStage last = showEnded ? psDone : psStopped;
    EXPECT_EQ(Written(), Drawn({psRunning, 1, 1000, "TDemoPart1", 0}) + Drawn({psRunning, 600, 1000, "TDemoPart1", 1000}) +
                             Drawn({last, 600, 1000, "TDemoPart1", 1000}) + "\n");
    Close();
    Open();
  }
}

// The loop counts the show's steps; a run from a late start counts its own.
TEST_F(ProgressFixture, ALateStartCountsTheRunsStepsFromItsStart) {
  auto line = Make(14490);
  line->AfterUpdate(14491);
  clock.Advance(300);
  line->AfterUpdate(15490);
  line->Finish(TRunEnd{});
  EXPECT_EQ(Written(), Drawn({psRunning, 1, 1000, "TDemoPart1", 0}) + Drawn({psRunning, 1000, 1000, "TDemoPart1", 300}) +
                           Drawn({psDone, 1000, 1000, "TDemoPart1", 300}) + "\n");
}

TEST_F(ProgressFixture, ALineCutByAnErrorSaysWhereItStoppedWithTheLastScene) {
  auto line = Make();
  line->AfterUpdate(1);
  clock.Advance(300);
  line->AfterUpdate(42);
  scene = "gone";  // the show is freed before the line while an error unwinds
  line.reset();
  EXPECT_EQ(Written(), Drawn({psRunning, 1, 1000, "TDemoPart1", 0}) + Drawn({psRunning, 42, 1000, "TDemoPart1", 300}) +
                           Drawn({psStopped, 42, 1000, "TDemoPart1", 300}) + "\n");

  Close();
  Open();
  Make().reset();  // cut before its first step: no line to complete
  EXPECT_EQ(Written(), "");
}

TEST_F(ProgressFixture, TheWidthIsAskedAtEachRedraw) {
  auto line = Make();
  width = 30;
  line->AfterUpdate(1);
  clock.Advance(200);
  width = 12;
  line->AfterUpdate(2);
  line->Finish(TRunEnd{});
  EXPECT_EQ(Written(), "\r[--------------------]   0%  \x1b[K\r[----------\x1b[K\rstopped at \x1b[K\n");
}

}  // namespace
}  // namespace vt
