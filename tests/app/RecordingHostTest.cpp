// The recording host against a real terminal emulator: the recording's
// output events, replayed into libvterm up to each step, show exactly the
// cells the memory host holds after the same calls at that step, as each
// presentation mode maps them; the terminal host writes the same bytes.
#include "console/recording/RecordingHost.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "CastFile.h"
#include "app/MainLoop.h"
#include "common/ModeShown.h"
#include "common/TestFolders.h"
#include "common/VtermScreen.h"
#include "console/MemoryHost.h"
#include "console/TerminalHost.h"
#include "console/WinConsole.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using test::Shown;
using test::TVtermScreen;

constexpr std::int64_t kSteps = 150;

// The same console calls for either host: loading text, the switch to
// frames at 80 by 50, then frames of random cells of which about a fifth
// change from one frame to the next, with a text frame now and then.
void PlayScript(TWinConsole& console, TVirtualClock& clock, std::function<void(std::int64_t)> afterUpdate) {
  console.WriteLn("Loading...");
  console.Write("Building tables ");
  for (int i = 0; i < 3; ++i) console.Write("\xdb\xb1");
  console.WriteLn("");
  console.SetAutoFlush(false);
  console.SetMoveCursor(false);
  console.SetWidth(80);
  console.SetHeight(50);

  std::mt19937 random(2024);
  TPowerTimer timer(clock);
  timer.SetMayRender(true);
  timer.SetMayProcess(true);
  std::int64_t frame = 0;
  timer.SetOnRender([&](TPowerTimer&) {
    auto cells = console.Cells();
    const bool full = frame++ % 50 == 0;
    for (TConsoleCell& cell : cells) {
      if (full || random() % 5 == 0) {
        cell.Char = static_cast<std::uint8_t>(random());
        cell.Attr = static_cast<std::uint16_t>(random() & 0xFF);
      }
    }
    if (frame % 37 == 0) console.PutText("Greetings \x01\x02\x03\xfe", 0x1E, {70, 49});  // wraps and scrolls
    console.Flush();
  });
  TMainLoop loop(timer, console, "Vorthalune");
  loop.SetStepClock(&clock);
  loop.SetStepLimit(kSteps);
  TStepFunction observer(std::move(afterUpdate));
  loop.AddObserver(observer);
  loop.Run();
}

struct TRecorded {
  TColorMode Colors;
  TCellMode Cells;
};

// The terminal of the 80 by 50 console in the mode's cells.
TCoord RecordedTerminal(const TRecorded& r) { return ModeSize(r.Cells, {80, 50}); }

// Plays the script through a recording host writing a file in `mode` and
// returns the recording as read back.
TCastFile RecordScript(const TRecorded& mode) {
  const test::TTempDir dir("recording");
  const std::string path = dir.File("script.cast");
  {
    TVirtualClock clock;
    TRecordingHostSettings settings;
    settings.ColorMode = mode.Colors;
    settings.Cells = mode.Cells;
    settings.RecordFile = path;
    auto owned = std::make_unique<TRecordingHost>(clock, settings);
    TRecordingHost* recorder = owned.get();
    TWinConsole console(std::move(owned));
    PlayScript(console, clock, {});
    recorder->Close();
  }
  return ReadCastFile(path);
}

class RecordingVersusMemory : public ::testing::TestWithParam<TRecorded> {};

TEST_P(RecordingVersusMemory, ReplayShowsTheMemoryHostsCellsAtEveryStep) {
  // Memory host: the cells at each step, as the mode shows them.
  const TRecorded mode = GetParam();
  const TCoord terminal = RecordedTerminal(mode);
  std::vector<std::vector<TVtermScreen::TShown>> expected;
  {
    TVirtualClock clock;
    auto owned = std::make_unique<TMemoryHost>(TMemoryHostSettings{{80, 50}, {80, 50}, "vorthalune", {}});
    TMemoryHost* memory = owned.get();
    TWinConsole console(std::move(owned));
    PlayScript(console, clock, [&](std::int64_t) {
      const test::TModeView view{mode.Cells, mode.Colors, memory->LastContent(), terminal, true};
      expected.push_back(test::ModeShown(memory->Screen(), memory->Size(), view));
    });
  }
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kSteps));

  TCastFile cast = RecordScript(mode);
  ASSERT_TRUE(cast.Ok);
  // The last event gives the terminal back (normal screen): not part of any step.
  ASSERT_FALSE(cast.Events.empty());
  EXPECT_NE(cast.Events.back().Bytes.find("\x1b[?1049l"), std::string::npos);
  cast.Events.pop_back();
  EXPECT_EQ(HeaderNumber(cast.Header, "width"), terminal.X);
  EXPECT_EQ(HeaderNumber(cast.Header, "height"), terminal.Y);

  TVtermScreen vterm(terminal.X, terminal.Y);
  std::size_t next = 0;
  int failed = 0;
  for (std::int64_t step = 1; step <= kSteps; ++step) {
    const std::int64_t until = step * 1'000'000 / 60;  // update `step` happens at step / 60 s
    while (next < cast.Events.size() && cast.Events[next].Microseconds <= until) vterm.Feed(cast.Events[next++].Bytes);
    const std::string difference = test::Difference(vterm, expected[static_cast<std::size_t>(step - 1)]);
    if (!difference.empty() && ++failed <= 3) ADD_FAILURE() << "step " << step << ": " << difference;
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(next, cast.Events.size());
}

const TRecorded kRecorded[] = {
    {TColorMode::cmAnsi16, TCellMode::ceText},   {TColorMode::cmTrueColor, TCellMode::ceText},
    {TColorMode::cmAnsi16, TCellMode::ceWide},   {TColorMode::cmTrueColor, TCellMode::ceWide},
    {TColorMode::cmAnsi16, TCellMode::ceBlocks}, {TColorMode::cmTrueColor, TCellMode::ceBlocks},
};

std::string RecordedName(const ::testing::TestParamInfo<TRecorded>& recorded) {
  const char* cells[] = {"auto", "wide", "text", "blocks"};
  return std::string(cells[static_cast<int>(recorded.param.Cells)]) +
         (recorded.param.Colors == TColorMode::cmAnsi16 ? "16" : "truecolor");
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RecordingVersusMemory, ::testing::ValuesIn(kRecorded), RecordedName);

// Runs the script on the terminal host in a child process whose terminal is
// a pseudo-terminal of the recorded size, and returns every byte the host
// wrote.
std::string TerminalHostBytes(const TRecorded& mode) {
  int master = -1;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(RecordedTerminal(mode).Y);
  size.ws_col = static_cast<unsigned short>(RecordedTerminal(mode).X);
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return "forkpty failed";
  if (pid == 0) {
    // Raw output: the bytes reach the other side exactly as written.
    termios mode_{};
    tcgetattr(STDIN_FILENO, &mode_);
    cfmakeraw(&mode_);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode_);
    setenv("TERM", "xterm-256color", 1);
    try {
      TVirtualClock clock;
      TTerminalHostSettings settings;
      settings.ColorMode = mode.Colors;
      settings.Cells = mode.Cells;
      TWinConsole console(std::make_unique<TTerminalHost>(settings));
      PlayScript(console, clock, {});
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child has gone
    }
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return bytes;
}

TEST_P(RecordingVersusMemory, RecordingHoldsExactlyTheTerminalHostsBytes) {
  const TCastFile cast = RecordScript(GetParam());
  ASSERT_TRUE(cast.Ok);
  std::string recorded;
  for (const TCastEvent& event : cast.Events) recorded += event.Bytes;
  const std::string written = TerminalHostBytes(GetParam());
  ASSERT_GT(written.size(), 1000u) << written;
  EXPECT_TRUE(recorded == written) << "recorded " << recorded.size() << " bytes, the terminal host wrote "
                                   << written.size();
}

TEST(RecordingHost, LoadingTextIsOnTheRecordedScreen) {
  TVirtualClock clock;
  auto owned = std::make_unique<TRecordingHost>(clock, TRecordingHostSettings{});
  TRecordingHost* recorder = owned.get();
  TWinConsole console(std::move(owned));
  EXPECT_EQ(console.Width(), 80);
  EXPECT_EQ(console.Height(), 50);
  console.WriteLn("Loading...");
  const auto cells = recorder->TerminalCells();
  std::string row;
  for (int x = 0; x < 10; ++x) row += static_cast<char>(cells[x].Char);
  EXPECT_EQ(row, "Loading...");
  EXPECT_EQ(cells[0].Attr, 0x07);
  EXPECT_EQ(console.CursorPos(), (TCoord{0, 1}));
}

TEST(RecordingHost, ARunFreedBeforeItsCloseLeavesNoRecording) {
  const test::TTempDir dir("recording");
  for (const bool complete : {true, false}) {
    const std::string path = dir.File(complete ? "complete.cast" : "failed.cast");
    TVirtualClock clock;
    TRecordingHostSettings settings;
    settings.RecordFile = path;
    auto owned = std::make_unique<TRecordingHost>(clock, settings);
    TRecordingHost* recorder = owned.get();
    {
      TWinConsole console(std::move(owned));
      console.WriteLn("Loading...");
      if (complete) recorder->Close();
    }  // the console frees the host
    EXPECT_EQ(fs::exists(path), complete) << path;
  }
}

}  // namespace
}  // namespace vt
