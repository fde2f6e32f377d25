// Each way start-up can fail, in each mode the program runs in: on the
// terminal and offline (a recording, screenshots, a contact sheet, a
// recording with its soundtrack). A failure exits with status 1, its
// message readable after the end (on the terminal's screen; offline, with
// no terminal, on standard error; a missing archive with the line naming
// it and the show's folder), and no output file is left. Where a mode
// does not need what is missing (offline runs need no sound device; of them
// only the soundtrack reads the module) the run plays and writes its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>

#include "HardeningKit.h"
#include "common/StartReports.h"
#include "common/VtermScreen.h"

namespace vt::test {
namespace {

constexpr const char* kNoSoundHint = "Start with --no-sound to play the show without sound.";
enum class TFailure { fNoArchive, fNoSoundDevice, fDamagedModule };
enum class TMode { mTerminal, mRecord, mScreenshots, mContactSheet, mSoundtrack };

// Stand-ins in the expected lines for the lines that name the scratch's
// show folder.
constexpr const char* kArchiveReport = "ARCHIVE-REPORT";
constexpr const char* kAudioOutHint = "AUDIO-OUT-HINT";

// The expected lines with the stand-ins put in, as the mode shows them:
// on the terminal in rows of 80 characters.
std::vector<std::string> Expected(const std::vector<std::string>& lines, const fs::path& show, TMode mode) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line == kArchiveReport) {
      out.push_back(MissingFileReport("gfx/vorthalune.gfx", show));
    } else if (line == kAudioOutHint) {
      out.push_back(AudioOutMusicHint(show));
    } else {
      out.push_back(line);
    }
  }
  return mode == TMode::mTerminal ? TerminalRows(out) : out;
}

struct TFailedStart {
  const char* Name;
  TFailure Failure;
  TMode Mode;
  int Status;
  std::vector<std::string> Message;  // the last lines after the end; empty when the show plays
};
void PrintTo(const TFailedStart& c, std::ostream* os) { *os << c.Name; }

// What the mode writes, in the scratch folder.
std::vector<std::string> Outputs(TMode mode) {
  switch (mode) {
    case TMode::mTerminal: return {};
    case TMode::mRecord: return {"out.cast"};
    case TMode::mScreenshots: return {"shots"};
    case TMode::mContactSheet: return {"sheet.png"};
    case TMode::mSoundtrack: return {"out.cast", "out.wav"};
  }
  return {};
}

std::vector<std::string> Arguments(TMode mode, const fs::path& root) {
  const auto in = [&](const char* file) { return (root / file).string(); };
  switch (mode) {
    case TMode::mTerminal: return {"--steps", "30"};
    case TMode::mRecord: return {"--steps", "30", "--record", in("out.cast")};
    case TMode::mScreenshots: return {"--steps", "30", "--every", "10", "--screenshots", in("shots")};
    case TMode::mContactSheet: return {"--steps", "30", "--every", "10", "--contact-sheet", in("sheet.png")};
    case TMode::mSoundtrack: return {"--steps", "30", "--record", in("out.cast"), "--audio-out", in("out.wav")};
  }
  return {};
}

// The lines of a text, empty ones left out.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(text)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

class FailedStart : public ::testing::TestWithParam<TFailedStart> {};

TEST_P(FailedStart, ExitsWithOneTheMessageReadableAndNoOutput) {
  const TFailedStart& c = GetParam();
  TScratch scratch(c.Name);
  std::vector<std::string> extra;
  switch (c.Failure) {
    case TFailure::fNoArchive: fs::remove_all(scratch.Show / "gfx"); break;
    case TFailure::fNoSoundDevice: extra.push_back("SDL_AUDIODRIVER=no-such-driver"); break;
    case TFailure::fDamagedModule: {
      std::string noise(4096, '\0');
      std::mt19937 random(3);
      for (char& ch : noise) ch = static_cast<char>(random());
      WriteText(scratch.Show / "vorthalune.it", noise);
      break;
    }
  }
  std::vector<std::string> argv = {(scratch.Show / "vorthalune").string()};
  for (const std::string& a : Arguments(c.Mode, scratch.Root)) argv.push_back(a);
  const std::vector<std::string> env = ShowEnvironment(scratch, extra);

  int status = -1;
  std::vector<std::string> after;  // what the user reads once the program has ended
  if (c.Mode == TMode::mTerminal) {
    const TPtyRun run = RunInPty(argv, scratch.Show, env);
    ASSERT_FALSE(run.TimedOut);
    status = ShellStatus(run.WaitStatus);
    TVtermScreen screen(80, 52);
    screen.Feed(run.Output);
    for (int y = 0; y < 52; ++y) {
      if (!screen.RowText(y).empty()) after.push_back(screen.RowText(y));
    }
  } else {
    const TPlainRun run = RunPlain(argv, scratch.Show, env);
    ASSERT_FALSE(run.TimedOut);
    status = ShellStatus(run.WaitStatus);
    EXPECT_EQ(run.Out, "");
    after = TextLines(run.Err);
  }
  EXPECT_EQ(status, c.Status);

  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(scratch.Root)) {
    const std::string name = entry.path().filename().string();
    if (name != "show" && name != "home") written.push_back(name);
  }
  std::sort(written.begin(), written.end());
  if (c.Message.empty()) {
    EXPECT_EQ(after, std::vector<std::string>{}) << "the show played: nothing to read afterwards";
    EXPECT_EQ(written, Outputs(c.Mode));
    return;
  }
  EXPECT_EQ(written, std::vector<std::string>{}) << "a failed start leaves no output";
  const std::vector<std::string> message = Expected(c.Message, scratch.Show, c.Mode);
  ASSERT_GE(after.size(), message.size()) << ::testing::PrintToString(after);
  EXPECT_EQ(std::vector<std::string>(after.end() - static_cast<std::ptrdiff_t>(message.size()), after.end()), message);
}

const std::vector<std::string> kArchiveLines = {"Loading...", "Could not load vorthalune.gfx!", kArchiveReport};

INSTANTIATE_TEST_SUITE_P(
    Hardening, FailedStart,
    ::testing::Values(
        TFailedStart{"NoArchiveTerminal", TFailure::fNoArchive, TMode::mTerminal, 1, kArchiveLines},
        TFailedStart{"NoArchiveRecord", TFailure::fNoArchive, TMode::mRecord, 1, kArchiveLines},
        TFailedStart{"NoArchiveScreenshots", TFailure::fNoArchive, TMode::mScreenshots, 1, kArchiveLines},
        TFailedStart{"NoArchiveContactSheet", TFailure::fNoArchive, TMode::mContactSheet, 1, kArchiveLines},
        TFailedStart{"NoArchiveSoundtrack", TFailure::fNoArchive, TMode::mSoundtrack, 1, kArchiveLines},
        TFailedStart{"NoSoundDeviceTerminal", TFailure::fNoSoundDevice, TMode::mTerminal, 1,
                     {"Failed to initialize sound device", kNoSoundHint}},
        TFailedStart{"NoSoundDeviceRecord", TFailure::fNoSoundDevice, TMode::mRecord, 0, {}},
        TFailedStart{"NoSoundDeviceScreenshots", TFailure::fNoSoundDevice, TMode::mScreenshots, 0, {}},
        TFailedStart{"NoSoundDeviceContactSheet", TFailure::fNoSoundDevice, TMode::mContactSheet, 0, {}},
        TFailedStart{"NoSoundDeviceSoundtrack", TFailure::fNoSoundDevice, TMode::mSoundtrack, 0, {}},
        TFailedStart{"DamagedModuleTerminal", TFailure::fDamagedModule, TMode::mTerminal, 1,
                     {"Could not load the music.", kNoSoundHint}},
        TFailedStart{"DamagedModuleRecord", TFailure::fDamagedModule, TMode::mRecord, 0, {}},
        TFailedStart{"DamagedModuleScreenshots", TFailure::fDamagedModule, TMode::mScreenshots, 0, {}},
        TFailedStart{"DamagedModuleContactSheet", TFailure::fDamagedModule, TMode::mContactSheet, 0, {}},
        TFailedStart{"DamagedModuleSoundtrack", TFailure::fDamagedModule, TMode::mSoundtrack, 1,
                     {"Could not load the music.", kAudioOutHint}}),
    [](const ::testing::TestParamInfo<TFailedStart>& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace vt::test
