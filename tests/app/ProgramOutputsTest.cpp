// The real program's offline outputs besides the recording: the soundtrack
// WAV on the recording's clock (and the music message when there is no
// module), and the contact sheet, whose pictures are the screenshots of the
// same steps and whose labels name the step and the scene.
#include <gtest/gtest.h>

#include "CastFile.h"
#include "ProgramFixture.h"
#include "console/recording/PsfFont.h"

namespace vt {
namespace {

std::int64_t WavFrames(const std::string& bytes) {
  if (bytes.size() < 44) return -1;
  std::uint32_t data = 0;
  for (int i = 3; i >= 0; --i) data = (data << 8) | static_cast<std::uint8_t>(bytes[40 + static_cast<std::size_t>(i)]);
  return bytes.size() - 44 == data ? data / 4 : -1;
}

TEST_F(ProgramFixture, AudioOutWithoutAModuleFailsWithTheMusicMessageAndNoFiles) {
  for (const char* damage : {"missing", "not a module"}) {
    fs::remove(Dir / "show" / "vorthalune.it");
    if (std::string(damage) != "missing") test::WriteText(Dir / "show" / "vorthalune.it", "plain text\n");
    const TRun run = Run("--record ../a.cast --audio-out ../a.wav --screenshots ../shots --steps 60");
    EXPECT_EQ(run.Status, 1) << damage;
    // The console's text screen (the loading lines, the message), then the hint.
    const std::string tail = "\nCould not load the music.\n"
                             "--audio-out: could not load the music from vorthalune.it in the working directory.\n";
    ASSERT_GE(run.Err.size(), tail.size()) << damage;
    EXPECT_EQ(run.Err.substr(run.Err.size() - tail.size()), tail) << damage;
    EXPECT_EQ(run.Err.rfind("Loading...\n", 0), 0u) << damage;
    for (const char* output : {"a.wav", "a.cast", "shots"}) EXPECT_FALSE(fs::exists(Dir / output)) << damage << output;
  }
}

TEST_F(ProgramFixture, AFailureInTheMiddleOfTheRunRemovesWhatItWrote) {
  // The screenshot of step 20 cannot be written: a folder stands in its place.
  fs::create_directories(Dir / "shots" / "step-000020.png");
  const TRun run = Run("--record ../a.cast --audio-out ../a.wav --screenshots ../shots --every 10 --steps 60");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err.rfind("vorthalune: ", 0), 0u) << run.Err;
  for (const char* output : {"a.cast", "a.wav", "shots/step-000010.png"}) {
    EXPECT_FALSE(fs::exists(Dir / output)) << output;
  }
  EXPECT_TRUE(fs::is_directory(Dir / "shots" / "step-000020.png")) << "what was there before stays";
}

TEST_F(ProgramFixture, AudioOutFollowsTheRecordingsClock) {
  const TRun run = Run("--record ../a.cast --audio-out ../a.wav --steps 120 --seed 3");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out + run.Err, "");
  const TCastFile cast = ReadCastFile((Dir / "a.cast").string());
  ASSERT_TRUE(cast.Ok);
  EXPECT_EQ(cast.Events.back().Microseconds, 2'000'000);  // 120 steps at 60 a second
  const std::string wav = test::ReadText(Dir / "a.wav");
  // The music starts with the show (loading takes no recorded time) and
  // lasts as long as the recording.
  EXPECT_EQ(WavFrames(wav), 2 * 44100);
  std::size_t loud = 0;
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) | (static_cast<std::uint8_t>(wav[i + 1]) << 8));
    if (std::abs(static_cast<int>(s)) > 1000) ++loud;
  }
  EXPECT_GT(loud, 10000u) << "the soundtrack is silent";

  const TRun bad = Run("--record ../b.cast --audio-out /nonexistent/dir/b.wav --steps 10");
  EXPECT_EQ(bad.Status, 1);
  EXPECT_EQ(bad.Err, "vorthalune: Could not write sound file /nonexistent/dir/b.wav\n");
}

TEST_F(ProgramFixture, ContactSheetHoldsTheScreenshotsWithTheirLabels) {
  const TRun run = Run("--contact-sheet ../sheet.png --screenshots ../shots --every 60 --steps 180 --seed 7 "
                       "--sheet-columns 2 --colors 16");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TRgbImage sheet = ReadPng(Dir / "sheet.png");
  const int gap = 4, tileW = 640, tileH = 16 + 800;
  ASSERT_EQ(sheet.Width, gap + 2 * (tileW + gap));
  ASSERT_EQ(sheet.Height, gap + 2 * (tileH + gap));  // three pictures in two rows

  const TPsfFont font = TPsfFont::LoadFromFile(TPsfFont::kDefaultPath);
  const TCellPainter painter(font);
  for (int i = 0; i < 3; ++i) {
    const int step = 60 * (i + 1);
    const int x0 = gap + (i % 2) * (tileW + gap), y0 = gap + (i / 2) * (tileH + gap);
    char name[32];
    std::snprintf(name, sizeof name, "step-%06d.png", step);
    const TRgbImage shot = ReadPng(Dir / "shots" / name);
    ASSERT_EQ(shot.Width, tileW) << name;
    bool same = true;
    for (int y = 0; y < 800 && same; ++y) {
      same = std::equal(shot.Row(y), shot.Row(y) + tileW * 3, sheet.Row(y0 + 16 + y) + x0 * 3);
    }
    EXPECT_TRUE(same) << "the sheet's picture of step " << step << " is not its screenshot";
    // The label line: the step and the opening scene, white on black.
    const std::string label = "step " + std::to_string(step) + "  TDemoPartMatrix";
    std::vector<TConsoleCell> cells;
    for (int c = 0; c < 80; ++c) {
      cells.push_back({static_cast<std::uint8_t>(c < static_cast<int>(label.size()) ? label[c] : ' '), 0, 0x0F});
    }
    const TRgbImage expected = painter.Paint(cells, 80, 1);
    bool labelled = true;
    for (int y = 0; y < 16 && labelled; ++y) {
      labelled = std::equal(expected.Row(y), expected.Row(y) + tileW * 3, sheet.Row(y0 + y) + x0 * 3);
    }
    EXPECT_TRUE(labelled) << "label of step " << step;
  }
  EXPECT_FALSE(fs::exists(Dir / "a.cast"));
}

}  // namespace
}  // namespace vt
