// The whole show recorded offline with a fixed seed, twice: it ends by
// itself at 18,633 steps (310.55 s), every line of the recording passes our
// asciicast check, the two runs give the same bytes (recording, soundtrack,
// contact sheet), the soundtrack has sound all through and ends with the
// module, which ends with the recording, and the contact sheet has one
// labelled picture every 120 steps from the first scene to the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "CastCheck.h"
#include "ProgramFixture.h"
#include "SheetLabel.h"
#include "app/OfflineSoundtrack.h"

namespace vt {
namespace {

constexpr std::int64_t kShowSteps = 18633;
constexpr std::int64_t kShowMicroseconds = kShowSteps * 1'000'000 / 60;  // 310.55 s

bool SameFiles(const fs::path& a, const fs::path& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  std::vector<char> ba(1 << 20), bb(1 << 20);
  for (;;) {
    fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
    fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
    if (fa.gcount() != fb.gcount()) return false;
    if (!std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
    if (fa.gcount() == 0) return true;
  }
}

TEST_F(ProgramFixture, WholeShowRecordsTheSameValidFilesTwice) {
  for (const char* n : {"a", "b"}) {
    const std::string name(n);
    const TRun run = Run("--record ../" + name + ".cast --audio-out ../" + name + ".wav --contact-sheet ../" + name +
                         ".png --every 120 --seed 1");
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Out + run.Err, "");
  }

  const TCastCheck cast = CheckCastFile((Dir / "a.cast").string());
  ASSERT_TRUE(cast.Ok()) << cast.Error;
  EXPECT_EQ(cast.Width, 80);
  EXPECT_EQ(cast.Height, 50);
  EXPECT_EQ(cast.Title, "Vorthalune");
  EXPECT_GT(cast.Events, kShowSteps / 2);  // frames that change nothing write nothing
  EXPECT_DOUBLE_EQ(cast.LastTime, 310.55);
  EXPECT_EQ(std::round(cast.LastTime * 10) / 10, 310.6);
  for (const char* ext : {".cast", ".wav", ".png"}) {
    EXPECT_TRUE(SameFiles(Dir / ("a" + std::string(ext)), Dir / ("b" + std::string(ext)))) << ext << " differs";
  }

  // The soundtrack: 16-bit stereo from the start of the show; the show ended
  // by itself, so the file runs on to the module's own end. The song ends
  // with the show (its last chord faded out by then), so that is within half
  // a second of the recording's end.
  TOfflineSoundtrack module;
  ASSERT_TRUE(module.Load((Dir / "show" / "vorthalune.it").string()));
  const std::int64_t recorded = TOfflineSoundtrack::FramesAt(kShowMicroseconds);
  const auto moduleFrames = static_cast<std::int64_t>(module.ModuleSeconds() * 44100);
  const std::string wav = test::ReadText(Dir / "a.wav");
  ASSERT_GE(wav.size(), 44u);
  const std::int64_t frames = static_cast<std::int64_t>(wav.size() - 44) / 4;
  // (The library's reported duration runs about a quarter second past the
  // last rendered frame.)
  EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(moduleFrames), 0.5 * 44100);
  EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(recorded), 0.5 * 44100);
  // Sound in every second of the show, the last chord's fade included.
  const auto* samples = reinterpret_cast<const std::uint8_t*>(wav.data() + 44);
  for (std::int64_t second = 0; second + 1 <= std::min(frames, recorded) / 44100; ++second) {
    double sum = 0;
    for (std::int64_t i = second * 88200; i < (second + 1) * 88200; ++i) {
      const auto s = static_cast<std::int16_t>(samples[2 * i] | (samples[2 * i + 1] << 8));
      sum += static_cast<double>(s) * s;
    }
    const double dbfs = 10 * std::log10(sum / 88200 / (32768.0 * 32768.0) + 1e-12);
    ASSERT_GT(dbfs, -40.0) << "silence in second " << second;
  }

  // The sheet: a picture every 120 steps, eight to a row.
  const TRgbImage sheet = ReadPng(Dir / "a.png");
  const int tiles = static_cast<int>(kShowSteps / 120), rows = (tiles + 7) / 8;
  ASSERT_EQ(sheet.Width, 4 + 8 * (640 + 4));
  ASSERT_EQ(sheet.Height, 4 + rows * (408 + 4));
  EXPECT_TRUE(LabelReads(sheet, 4, 4, "step 120  TDemoPartMatrix"));
  const int last = tiles - 1;
  EXPECT_TRUE(LabelReads(sheet, 4 + (last % 8) * 644, 4 + (last / 8) * 412,
                         "step " + std::to_string(120 * tiles) + "  TDemoPartGreetz"));
}

}  // namespace
}  // namespace vt
