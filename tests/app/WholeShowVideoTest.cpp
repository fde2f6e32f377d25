// The whole show as a video beside its screenshots and soundtrack from the
// same run: the frames of steps 600, 4,800, 12,000 and 17,000 are the
// screenshots enlarged twice (PSNR of at least 30 dB), the sound is the
// WAV in time (the best match within 1 ms) and at its level (within
// 0.5 dB), and both streams last the show's 310.55 s.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "VideoRead.h"

namespace vt {
namespace {

TEST_F(ProgramFixture, TheWholeShowsVideoIsItsScreenshotsAndSoundtrack) {
  const TRun run = Run("--record ../a.cast --audio-out ../a.wav --screenshots ../shots --every 200 --video ../a.mp4 "
                       "--seed 1");
  ASSERT_EQ(run.Status, 0) << run.Err;
  constexpr std::int64_t kSteps[] = {600, 4800, 12000, 17000};
  std::vector<std::int64_t> frames;
  for (const std::int64_t step : kSteps) frames.push_back(step - 1);
  const test::TReadVideo v = test::ReadVideo(Dir / "a.mp4", frames);
  ASSERT_EQ(v.Error, "");
  EXPECT_EQ(v.Pts.size(), 18633u);
  EXPECT_NEAR(v.VideoSeconds, 310.55, 1.0 / 60);
  EXPECT_NEAR(v.AudioSeconds, 310.55, 1.0 / 60);
  for (const std::int64_t step : kSteps) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%06lld.png", static_cast<long long>(step));
    const TRgbImage shot = ReadPng(Dir / "shots" / name);
    ASSERT_EQ(shot.Width, 640) << name;
    EXPECT_GE(test::Psnr(v.Pictures.at(step - 1), test::Enlarged(shot, 2)), 30.0) << name;
  }
  const std::string bytes = test::ReadText(Dir / "a.wav");
  std::vector<float> wav;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    wav.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8)) / 32768.0f);
  }
  // The WAV ends with the module, a little before the show; the video's
  // sound goes on in silence to its last frame. Compared where both play.
  const std::size_t both = std::min(wav.size(), v.Sound.size());
  const std::span<const float> sound = std::span<const float>(v.Sound).first(both);
  const std::span<const float> written = std::span<const float>(wav).first(both);
  EXPECT_LE(std::abs(test::BestLag(written, sound, 88)), 44) << "more than 1 ms apart";
  EXPECT_NEAR(test::LevelDb(sound), test::LevelDb(written), 0.5);
}

}  // namespace
}  // namespace vt
