// The real program's video: frame k is the screenshot of step k enlarged,
// the sound is the --audio-out soundtrack of the same run, in time and at
// its level, the file ends with the last step; an output that cannot be
// written fails with status 1 and leaves nothing, at the start (a missing
// folder) or in the middle (a full disk).
#include <gtest/gtest.h>

#include <algorithm>

#include "ProgramFixture.h"
#include "VideoRead.h"

namespace vt {
namespace {

std::vector<float> WavSamples(const std::string& bytes) {
  std::vector<float> samples;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                             (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    samples.push_back(s / 32768.0f);
  }
  return samples;
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

TEST_F(ProgramFixture, TheVideoIsTheScreenshotsAndTheSoundtrackOfTheSameRun) {
  const TRun run = Run("--record ../a.cast --audio-out ../a.wav --screenshots ../shots --every 60 --video ../a.mp4 "
                       "--steps 240 --seed 5");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out + run.Err, "");
  // The picture of step k is frame k - 1.
  const std::int64_t frames[] = {59, 119, 179, 239};
  const test::TReadVideo v = test::ReadVideo(Dir / "a.mp4", frames);
  ASSERT_EQ(v.Error, "");
  EXPECT_EQ(v.Width, 1280);
  EXPECT_EQ(v.Height, 800);
  EXPECT_EQ(v.Pts.size(), 240u);
  EXPECT_NEAR(v.VideoSeconds, 4.0, 1e-6);
  EXPECT_NEAR(v.AudioSeconds, 4.0, 1.0 / 60);
  for (const std::int64_t frame : frames) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%06lld.png", static_cast<long long>(frame + 1));
    const TRgbImage shot = ReadPng(Dir / "shots" / name);
    ASSERT_EQ(shot.Width, 640) << name;
    EXPECT_GE(test::Psnr(v.Pictures.at(frame), test::Enlarged(shot, 2)), 30.0) << name;
  }
  const std::vector<float> wav = WavSamples(test::ReadText(Dir / "a.wav"));
  ASSERT_EQ(wav.size(), 4u * 44100 * 2);
  EXPECT_NEAR(static_cast<double>(v.Sound.size()), static_cast<double>(wav.size()), 2 * 1024.0);
  EXPECT_LE(std::abs(test::BestLag(wav, v.Sound, 441)), 44) << "more than 1 ms apart";
  EXPECT_NEAR(test::LevelDb(v.Sound), test::LevelDb(wav), 0.5);
}

// --start-at 120s: the video's first frame is the picture of step 7,201 and
// its sound the music from 120 s, as the late soundtrack of the same run.
TEST_F(ProgramFixture, ALateVideoHasThePicturesAndTheMusicOfItsStart) {
  const TRun run = Run("--record ../a.cast --audio-out ../a.wav --screenshots ../shots --every 60 --video ../a.mp4 "
                       "--start-at 120s "
                       "--steps 120 --seed 5");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::int64_t frames[] = {59, 119};
  const test::TReadVideo v = test::ReadVideo(Dir / "a.mp4", frames);
  ASSERT_EQ(v.Error, "");
  EXPECT_EQ(v.Pts.size(), 120u);
  for (const std::int64_t frame : frames) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%06lld.png", static_cast<long long>(7200 + frame + 1));
    const TRgbImage shot = ReadPng(Dir / "shots" / name);
    EXPECT_GE(test::Psnr(v.Pictures.at(frame), test::Enlarged(shot, 2)), 30.0) << name;
  }
  const std::vector<float> wav = WavSamples(test::ReadText(Dir / "a.wav"));
  ASSERT_EQ(wav.size(), 2u * 44100 * 2);
  EXPECT_GT(test::LevelDb(wav), -40.0) << "the music at 120 s plays";
  EXPECT_LE(std::abs(test::BestLag(wav, v.Sound, 441)), 44) << "more than 1 ms apart";
  EXPECT_NEAR(test::LevelDb(v.Sound), test::LevelDb(wav), 0.5);
}

TEST_F(ProgramFixture, VideoScaleAndContainerFollowTheCommandLine) {
  struct TCase {
    const char* Args;
    const char* File;
    int Width, Height;
    const char* Audio;
  };
  const TCase cases[] = {
      {"--video ../a.mp4 --video-scale 1", "a.mp4", 640, 400, "aac"},
      {"--video ../a.mp4 --video-scale 3", "a.mp4", 1920, 1200, "aac"},
      {"--video ../a.webm", "a.webm", 1280, 800, "opus"},
  };
  for (const TCase& c : cases) {
    const TRun run = Run(std::string(c.Args) + " --steps 30");
    ASSERT_EQ(run.Status, 0) << c.Args << run.Err;
    EXPECT_EQ(run.Out + run.Err, "") << c.Args;
    const test::TReadVideo v = test::ReadVideo(Dir / c.File);
    ASSERT_EQ(v.Error, "") << c.Args;
    EXPECT_EQ(v.Width, c.Width) << c.Args;
    EXPECT_EQ(v.Height, c.Height) << c.Args;
    EXPECT_EQ(v.AudioCodec, c.Audio) << c.Args;
    EXPECT_EQ(v.Pts.size(), 30u) << c.Args;
  }
  const TRun bad = Run("--video ../a.avi --steps 30");
  EXPECT_EQ(bad.Status, 2);
  EXPECT_EQ(bad.Err, "vorthalune: invalid value '../a.avi' for --video (expected a file name ending in .mp4, .webm or "
                     ".mkv)\n");
}

TEST_F(ProgramFixture, AVideoThatCannotBeWrittenFailsWithStatusOneAndLeavesNothing) {
  const TRun missing = Run("--video /nonexistent/dir/a.mp4 --steps 600");
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err, "vorthalune: Could not write video /nonexistent/dir/a.mp4\n");

  // A full disk: files may grow to 256 KiB, and the write past that fails
  // (the signal that would kill the program for it is ignored).
  fs::create_directory(Dir / "full");
  const TRun full = Run("--video ../full/a.mp4 --steps 600", Dir / "show", "trap '' XFSZ; ulimit -f 256; ");
  EXPECT_EQ(full.Status, 1);
  EXPECT_EQ(full.Err, "vorthalune: Could not write video ../full/a.mp4\n");
  EXPECT_EQ(Entries(Dir / "full"), std::vector<std::string>{});
}

// FFmpeg comes in through the video library, loaded by --video alone: a
// copy of the show without it plays and records, and a video run says which
// library it missed.
TEST_F(ProgramFixture, WithoutTheVideoLibraryOnlyTheVideoFails) {
  const fs::path library = Dir / "show" / "libVorthaluneVideo.so";
  ASSERT_TRUE(fs::remove(library));
  EXPECT_EQ(Run("--record ../a.cast --steps 60").Status, 0);
  const TRun video = Run("--video ../a.mp4 --steps 60");
  EXPECT_EQ(video.Status, 1);
  EXPECT_EQ(video.Err.rfind("vorthalune: Could not write video ../a.mp4: " + fs::canonical(Dir / "show").string() +
                                "/libVorthaluneVideo.so did not load (",
                            0),
            0u)
      << video.Err;
  EXPECT_FALSE(fs::exists(Dir / "a.mp4"));
}

}  // namespace
}  // namespace vt
