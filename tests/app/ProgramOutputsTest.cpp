// The real program's offline outputs besides the recording: the soundtrack
// WAV on the recording's clock (and the music message when there is no
// module), and the contact sheet, whose pictures are the screenshots of the
// same steps and whose labels name the step and the scene, and the pictures'
// proportions: square cells, so the planet is round.
#include <gtest/gtest.h>

#include "CastFile.h"
#include "ProgramFixture.h"
#include "SheetLabel.h"
#include "common/StartReports.h"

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
    const std::string tail = "\nCould not load the music.\n" + test::AudioOutMusicHint(Dir / "show") + "\n";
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
  const int gap = 4, tileW = 640, tileH = 8 + 400;  // a label line of 8 by 8 cells over the picture
  ASSERT_EQ(sheet.Width, gap + 2 * (tileW + gap));
  ASSERT_EQ(sheet.Height, gap + 2 * (tileH + gap));  // three pictures in two rows

  for (int i = 0; i < 3; ++i) {
    const int step = 60 * (i + 1);
    const int x0 = gap + (i % 2) * (tileW + gap), y0 = gap + (i / 2) * (tileH + gap);
    char name[32];
    std::snprintf(name, sizeof name, "step-%06d.png", step);
    const TRgbImage shot = ReadPng(Dir / "shots" / name);
    ASSERT_EQ(shot.Width, tileW) << name;
    bool same = true;
    for (int y = 0; y < 400 && same; ++y) {
      same = std::equal(shot.Row(y), shot.Row(y) + tileW * 3, sheet.Row(y0 + 8 + y) + x0 * 3);
    }
    EXPECT_TRUE(same) << "the sheet's picture of step " << step << " is not its screenshot";
    // The label line: the step and the opening scene, white on black.
    EXPECT_TRUE(LabelReads(sheet, x0, y0, "step " + std::to_string(step) + "  TDemoPartMatrix")) << step;
  }
  EXPECT_FALSE(fs::exists(Dir / "a.cast"));
}

// The bounding box of the ink in columns [x0, x1), rows [y0, y1) of `image`:
// the first and last rows and columns with at least `minInk` pixels that are
// not black, so that the scattered stars around the planet do not count.
struct TInkBox {
  int Width = 0, Height = 0;
};
TInkBox InkBox(const TRgbImage& image, int x0, int x1, int y0, int y1, int minInk) {
  std::vector<int> rows(static_cast<std::size_t>(y1 - y0)), cols(static_cast<std::size_t>(x1 - x0));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = image.Row(y) + x * 3;
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ++rows[static_cast<std::size_t>(y - y0)];
      ++cols[static_cast<std::size_t>(x - x0)];
    }
  }
  const auto extent = [minInk](const std::vector<int>& counts) {
    const auto inked = [minInk](int n) { return n >= minInk; };
    const auto first = std::ranges::find_if(counts, inked);
    if (first == counts.end()) return 0;
    const auto last = std::ranges::find_if(counts.rbegin(), counts.rend(), inked);
    return static_cast<int>(last.base() - first);
  };
  return {extent(cols), extent(rows)};
}

TEST_F(ProgramFixture, PicturesShowThePlanetRound) {
  // Step 4200 of the first cloud scene: the 46-cell planet whole and lit in
  // the middle of the frame, its cloud shell within columns 14 to 63.
  const TRun run = Run("--screenshots ../shots --contact-sheet ../sheet.png --sheet-scale 2 --every 4200 --steps 4200 "
                       "--seed 1");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TRgbImage shot = ReadPng(Dir / "shots" / "step-004200.png");
  ASSERT_EQ(shot.Width, 640);
  ASSERT_EQ(shot.Height, 400);
  const TRgbImage sheet = ReadPng(Dir / "sheet.png");
  const int gap = 4;
  ASSERT_EQ(sheet.Width, gap + 320 + gap);
  ASSERT_EQ(sheet.Height, gap + 8 + 200 + gap);
  EXPECT_TRUE(LabelReads(sheet, gap, gap, "step 4200  TDemoPart1", 320));

  struct TCase {
    const char* Name;
    const TRgbImage& Image;
    int X0, Y0, Scale;
  };
  for (const TCase& c : {TCase{"screenshot", shot, 0, 0, 1}, TCase{"sheet tile", sheet, gap, gap + 8, 2}}) {
    const TInkBox box = InkBox(c.Image, c.X0 + 14 * 8 / c.Scale, c.X0 + 64 * 8 / c.Scale, c.Y0, c.Y0 + 400 / c.Scale,
                               3 * 8 / c.Scale);
    const double planet = 46.0 * 8 / c.Scale;
    EXPECT_GT(box.Width, 0.85 * planet) << c.Name;
    EXPECT_GT(box.Height, 0.85 * planet) << c.Name;
    EXPECT_NEAR(static_cast<double>(box.Width) / box.Height, 1.0, 0.15)
        << c.Name << ": " << box.Width << " by " << box.Height << " pixels";
  }
}

}  // namespace
}  // namespace vt
