// The host factory: the colour mode from --colors and COLORTERM, the
// offline host with its virtual clock, its stop signals and its close at
// the end, and the presentation mode it records in.
#include "app/ConsoleHostFactory.h"

#include <gtest/gtest.h>

#include <csignal>

#include "CastFile.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

TEST(ConsoleHostFactory, ColorModeIsTheForcedOneOrWhatCOLORTERMSays) {
  struct Case {
    std::optional<TColorMode> forced;
    std::string_view colorterm;
    TColorMode mode;
  };
  const Case cases[] = {
      {std::nullopt, "", TColorMode::cmAnsi16},
      {std::nullopt, "truecolor", TColorMode::cmTrueColor},
      {std::nullopt, "24bit", TColorMode::cmTrueColor},
      {std::nullopt, "256color", TColorMode::cmAnsi16},
      {TColorMode::cmAnsi16, "truecolor", TColorMode::cmAnsi16},
      {TColorMode::cmTrueColor, "", TColorMode::cmTrueColor},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorModeFor(c.forced, c.colorterm), c.mode) << c.colorterm << " " << c.forced.has_value();
  }
}

TEST(ConsoleHostFactory, OfflineHostRecordsOnTheVirtualClockStopsOnASignalAndClosesAtTheEnd) {
  test::TTempDir dir;
  TOptions options;
  options.RecordFile = dir.File("a.cast");
  TProgramHost made = MakeConsoleHost(options, TColorMode::cmTrueColor, "Cast title");
  ASSERT_NE(made.Recorder, nullptr);
  ASSERT_NE(made.StepClock, nullptr);
  EXPECT_EQ(made.Host.get(), made.Recorder);
  EXPECT_EQ(&SystemClock(), made.StepClock);  // the whole program runs on the virtual clock

  // An interrupt ends the run as Escape does, the process goes on to
  // finish its outputs, and the program knows which signal cut the run.
  EXPECT_FALSE(made.Recorder->EscapePressed());
  EXPECT_EQ(OfflineStopSignal(), 0);
  std::raise(SIGINT);
  EXPECT_TRUE(made.Recorder->EscapePressed());
  EXPECT_EQ(OfflineStopSignal(), SIGINT);

  made.StepClock->AdvanceSeconds(1.5);
  ASSERT_EQ(made.Observers.size(), 1u);
  FinishObservers(made.Observers, TRunEnd{});
  const TCastFile cast = ReadCastFile(options.RecordFile);
  ASSERT_TRUE(cast.Ok);
  EXPECT_NE(cast.Header.find("\"title\": \"Cast title\""), std::string::npos) << cast.Header;
  ASSERT_FALSE(cast.Events.empty());
  EXPECT_EQ(cast.Events.back().Microseconds, 1'500'000);
  EXPECT_NE(cast.Events.back().Bytes.find("\x1b[?1049l"), std::string::npos);  // the terminal is left

  SetSystemClock(nullptr);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

// A stop signal the program was started with ignored (SIGHUP under nohup)
// stays ignored; the others get the offline handler.
TEST(ConsoleHostFactory, OfflineHostKeepsIgnoredStopSignalsIgnored) {
  for (int ignored : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(ignored);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, sig == ignored ? SIG_IGN : SIG_DFL);
    test::TTempDir dir;
    TOptions options;
    options.RecordFile = dir.File("a.cast");
    TProgramHost made = MakeConsoleHost(options, TColorMode::cmAnsi16, "");
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction now {};
      sigaction(sig, nullptr, &now);
      if (sig == ignored) {
        EXPECT_EQ(now.sa_handler, SIG_IGN) << sig;
      } else {
        EXPECT_NE(now.sa_handler, SIG_IGN) << sig;
        EXPECT_NE(now.sa_handler, SIG_DFL) << sig;
      }
    }
    FinishObservers(made.Observers, TRunEnd{});
  }
  SetSystemClock(nullptr);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
}

// --cells reaches the recording: its terminal is the 80 by 50 console in
// the mode's cells, text for auto; the pictures stay the console's cells.
TEST(ConsoleHostFactory, RecordingIsMadeInTheCellModeAsked) {
  struct Case {
    TCellMode cells;
    std::int64_t width, height;
  };
  const Case cases[] = {{TCellMode::ceAuto, 80, 50}, {TCellMode::ceWide, 160, 50}, {TCellMode::ceText, 80, 50},
                        {TCellMode::ceBlocks, 80, 25}};
  for (const Case& c : cases) {
    test::TTempDir dir;
    TOptions options;
    options.RecordFile = dir.File("a.cast");
    options.Cells = c.cells;
    TProgramHost made = MakeConsoleHost(options, TColorMode::cmAnsi16, "");
    ASSERT_NE(made.Recorder, nullptr);
    EXPECT_EQ(made.Recorder->Terminal(), (TCoord{80, 50}));
    FinishObservers(made.Observers, TRunEnd{});
    const TCastFile cast = ReadCastFile(options.RecordFile);
    EXPECT_EQ(HeaderNumber(cast.Header, "width"), c.width) << cast.Header;
    EXPECT_EQ(HeaderNumber(cast.Header, "height"), c.height) << cast.Header;
  }
  SetSystemClock(nullptr);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
}

}  // namespace
}  // namespace vt
