// The real program, run as a user would: the command line's exit statuses,
// the error without a terminal, and offline recordings that replay in a
// terminal emulator, match their pictures and repeat byte for byte.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CastFile.h"
#include "ProgramFixture.h"
#include "common/StartReports.h"
#include "common/VtermScreen.h"
#include "console/recording/CellPainter.h"

namespace vt {
namespace {

using test::TVtermScreen;

TEST_F(ProgramFixture, CommandLineStatuses) {
  const TRun help = Run("--help");
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: vorthalune", 0), 0u);
  const TRun version = Run("--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("vorthalune ", 0), 0u);
  const TRun bad = Run("--bogus");
  EXPECT_EQ(bad.Status, 2);
  EXPECT_EQ(bad.Err, "vorthalune: unknown option '--bogus' (try --help)\n");
  EXPECT_EQ(bad.Out, "");
  EXPECT_EQ(Run("--steps 0").Status, 2);
}

TEST_F(ProgramFixture, WithoutATerminalSaysSoAndFails) {
  const TRun run = Run("--steps 1");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "vorthalune: Vorthalune needs a terminal: standard output is not a tty\n");
}

TEST_F(ProgramFixture, MissingGfxFolderFailsWithTheMessageNamingTheFolderAndNoRecording) {
  // Started from another folder: the show's folder is the program's.
  fs::remove_all(Dir / "show" / "gfx");
  fs::create_directory(Dir / "empty");
  const TRun run = Run("--record ../stop.cast --steps 60", Dir / "empty");
  EXPECT_EQ(run.Status, 1);
  // No terminal to leave the text screen on: it goes to standard error,
  // then the line that says where the archive was looked for.
  EXPECT_EQ(run.Err, "Loading...\nCould not load vorthalune.gfx!\n" +
                         test::MissingFileReport("gfx/vorthalune.gfx", Dir / "show") + "\n");
  EXPECT_EQ(run.Out, "");
  EXPECT_FALSE(fs::exists(Dir / "stop.cast")) << "a failed run leaves no recording";
  EXPECT_TRUE(fs::is_empty(Dir / "empty"));
  EXPECT_FALSE(fs::exists(Dir / "show" / "gfx"));
}

TEST_F(ProgramFixture, ErrorDuringLoadingReportsAndLeavesTheOldRecording) {
  // A picture the first part needs is missing: its loader raises.
  for (const auto& entry : fs::directory_iterator(Dir / "show" / "gfx")) {
    if (entry.path().extension() == ".tga") fs::remove(entry.path());
  }
  test::WriteText(Dir / "error.cast", "an older recording");
  const TRun run = Run("--record ../error.cast --steps 10");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err.rfind("vorthalune: ", 0), 0u) << run.Err;
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);
  EXPECT_NE(run.Err.find(" (reading gfx/"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(".tga in " + test::ProgramPath(Dir / "show") + ")\n"), std::string::npos) << run.Err;
  EXPECT_EQ(test::ReadText(Dir / "error.cast"), "an older recording") << "the half-written recording replaces it";
  for (const auto& entry : fs::directory_iterator(Dir)) {
    EXPECT_EQ(entry.path().filename().string().rfind("error.cast.", 0), std::string::npos) << "left " << entry.path();
  }
}

TEST_F(ProgramFixture, RecordingsRepeatAndMatchTheirPictures) {
  const std::string options = " --steps 120 --seed 7 --every 60 --colors truecolor";
  const TRun first = Run("--record ../a.cast --screenshots ../shots-a" + options);
  ASSERT_EQ(first.Status, 0) << first.Err;
  const TRun second = Run("--record ../b.cast --screenshots ../shots-b" + options);
  ASSERT_EQ(second.Status, 0) << second.Err;
  EXPECT_EQ(first.Out + first.Err, "");  // nothing besides the files

  const std::string a = test::ReadText(Dir / "a.cast");
  EXPECT_TRUE(a == test::ReadText(Dir / "b.cast")) << "two recordings with one seed differ";
  for (const char* name : {"step-000060.png", "step-000120.png"}) {
    EXPECT_TRUE(test::ReadText(Dir / "shots-a" / name) == test::ReadText(Dir / "shots-b" / name)) << name;
  }
  EXPECT_FALSE(fs::exists(Dir / "shots-a" / "step-000001.png"));

  const TCastFile cast = ReadCastFile((Dir / "a.cast").string());
  ASSERT_TRUE(cast.Ok);
  EXPECT_EQ(HeaderNumber(cast.Header, "version"), 2);
  EXPECT_EQ(HeaderNumber(cast.Header, "width"), 80);
  EXPECT_EQ(HeaderNumber(cast.Header, "height"), 50);
  EXPECT_NE(cast.Header.find("\"title\": \"Vorthalune\""), std::string::npos);

  // Replay: "Loading..." is shown first; the terminal at step 120 is what
  // the step-120 picture shows.
  TVtermScreen vterm(80, 50);
  bool loadingShown = false;
  const TPsfFont font = TPsfFont::LoadPictureFont();
  const TCellPainter painter(font);
  const std::int64_t step120 = 120 * 1'000'000 / 60;
  for (const TCastEvent& event : cast.Events) {
    if (event.Microseconds > step120 || event.Bytes.find("\x1b[?1049l") != std::string::npos) break;
    vterm.Feed(event.Bytes);
    if (vterm.RowText(0).rfind("Loading...", 0) == 0) loadingShown = true;
  }
  EXPECT_TRUE(loadingShown);
  std::vector<TConsoleCell> cells;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) cells.push_back(vterm.Cell(x, y));
  }
  const TRgbImage replayed = painter.Paint(cells, 80, 50);
  const TRgbImage picture = ReadPng(Dir / "shots-a" / "step-000120.png");
  EXPECT_EQ(picture.Width, 640);
  EXPECT_EQ(picture.Height, 400);  // square cells of 8 by 8 pixels
  EXPECT_TRUE(picture.Pixels == replayed.Pixels) << "the picture is not what the terminal shows";
}

}  // namespace
}  // namespace vt
