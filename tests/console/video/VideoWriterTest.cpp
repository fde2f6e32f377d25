// The video writer: the container the extension names with its two
// encoders, 60 frames a second in closed groups of at most 2 s, BT.709
// limited-range colour in the stream and in the conversion, the index
// before the data in MP4, pictures enlarged pixel by pixel, the sound
// in time and at its level; and no file at all when the writer fails or
// is not closed.
#include "console/video/VideoWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "VideoRead.h"
#include "base/Exception.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"
#include "console/recording/PsfFont.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Text-like pictures: cells of the pictures' font in changing colours, as
// the show paints them, 40 by 25 cells (320 by 200 pixels).
class VideoWriterTest : public ::testing::Test {
 protected:
  static constexpr int kCols = 40, kRows = 25;

  // `grey`: black, grey, silver and white only, so that no colour
  // detail is finer than the video's half-resolution colour planes.
  TRgbImage Cells(int frame, bool grey = false) const {
    constexpr std::uint16_t kGreys[] = {0x00, 0x07, 0x08, 0x0F, 0x70, 0x78, 0x80, 0x87, 0xF0, 0xF8};
    std::vector<TConsoleCell> cells(kCols * kRows);
    for (int i = 0; i < kCols * kRows; ++i) {
      const int k = i / 7 + frame / 30;
      cells[static_cast<std::size_t>(i)].Char = static_cast<std::uint8_t>('A' + (i + frame / 10) % 50);
      cells[static_cast<std::size_t>(i)].Attr = grey ? kGreys[k % 10] : static_cast<std::uint16_t>(k % 256);
    }
    return Painter_.Paint(cells, kCols, kRows);
  }

  // A 440 Hz tone at half scale, `frames` long, 44.1 kHz stereo.
  static std::vector<std::int16_t> Tone(std::int64_t frames) {
    std::vector<std::int16_t> samples;
    for (std::int64_t i = 0; i < frames; ++i) {
      const auto s = static_cast<std::int16_t>(std::lrint(16000.0 * std::sin(2 * kPi * 440.0 * static_cast<double>(i) / 44100)));
      samples.push_back(s);
      samples.push_back(s);
    }
    return samples;
  }

  // `frames` pictures (the first all red when `red`) and the tone beside them.
  void Write(const fs::path& path, int frames, int scale, bool red = false, bool grey = false) const {
    TVideoSettings settings;
    settings.PictureWidth = kCols * 8;
    settings.PictureHeight = kRows * 8;
    settings.Scale = scale;
    TVideoWriter writer(path.string(), settings);
    const std::vector<std::int16_t> tone = Tone(frames * 44100 / 60);
    for (int f = 0; f < frames; ++f) {
      TRgbImage picture = Cells(f, grey);
      if (red && f == 0) {
        for (std::size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = i % 3 == 0 ? 255 : 0;
      }
      writer.WritePicture(picture);
      const std::size_t from = static_cast<std::size_t>(f) * 44100 / 60 * 2, to = static_cast<std::size_t>(f + 1) * 44100 / 60 * 2;
      writer.Write(std::span<const std::int16_t>(tone).subspan(from, to - from));
    }
    writer.Close();
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(Dir_.Path()))) names.push_back(entry.path().filename().string());
    return names;
  }

  test::TTempDir Dir_{"video"};
  TPsfFont Font_ = TPsfFont::LoadPictureFont();
  TCellPainter Painter_{Font_};
};

// The top-level boxes of an MP4 file, in order.
std::vector<std::string> Boxes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> names;
  unsigned char head[8];
  while (in.read(reinterpret_cast<char*>(head), 8)) {
    std::uint64_t size = (std::uint64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    names.emplace_back(reinterpret_cast<char*>(head + 4), 4);
    if (size == 1) {
      unsigned char big[8];
      in.read(reinterpret_cast<char*>(big), 8);
      size = 0;
      for (unsigned char b : big) size = (size << 8) | b;
      size -= 8;
    }
    if (size < 8) break;
    in.seekg(static_cast<std::streamoff>(size - 8), std::ios::cur);
  }
  return names;
}

TEST(VideoFormat, TheExtensionNamesTheContainer) {
  const std::pair<const char*, std::optional<TVideoContainer>> cases[] = {
      {"a.mp4", TVideoContainer::vcMp4},        {"dir/Show.MP4", TVideoContainer::vcMp4},
      {"a.webm", TVideoContainer::vcWebm},      {"a.mkv", TVideoContainer::vcMatroska},
      {"a.avi", std::nullopt},                  {"mp4", std::nullopt},
      {"a.mp4/show", std::nullopt},             {"a.mp4.part", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [path, container] : cases) EXPECT_EQ(VideoContainerFor(path), container) << path;
}

TEST_F(VideoWriterTest, Mp4IsH264AndAacAtSixtyFramesASecondInClosedGroups) {
  const fs::path path = fs::path(Dir_.Path()) / "a.mp4";
  Write(path, 300, 2, true);
  const std::int64_t wanted[] = {0, 150, 299};
  const test::TReadVideo v = test::ReadVideo(path, wanted);
  ASSERT_EQ(v.Error, "");
  EXPECT_EQ(v.VideoCodec, "h264");
  EXPECT_EQ(v.AudioCodec, "aac");
  EXPECT_EQ(v.Width, 640);
  EXPECT_EQ(v.Height, 400);
  EXPECT_EQ(v.FrameRateNum, 60);
  EXPECT_EQ(v.FrameRateDen, 1);
  EXPECT_EQ(v.PixelFormat, "yuv420p");
  EXPECT_EQ(v.ColorRange, "tv");
  EXPECT_EQ(v.ColorSpace, "bt709");
  EXPECT_EQ(v.ColorPrimaries, "bt709");
  EXPECT_EQ(v.ColorTransfer, "bt709");
  EXPECT_EQ(v.SampleRate, 44100);
  EXPECT_EQ(v.Channels, 2);
  // Constant frame rate: every frame one 60th of a second after the last.
  ASSERT_EQ(v.Pts.size(), 300u);
  for (std::size_t i = 0; i < v.Pts.size(); ++i) ASSERT_EQ(v.Pts[i], static_cast<std::int64_t>(i)) << i;
  EXPECT_NEAR(v.VideoSeconds, 5.0, 1e-6);
  EXPECT_NEAR(v.AudioSeconds, 5.0, 1.0 / 60);
  // A key frame starts the file and at least every 120 frames.
  ASSERT_FALSE(v.KeyFrames.empty());
  EXPECT_EQ(v.KeyFrames[0], 0);
  for (std::size_t i = 1; i <= v.KeyFrames.size(); ++i) {
    const std::int64_t next = i < v.KeyFrames.size() ? v.KeyFrames[i] : 300;
    EXPECT_LE(next - v.KeyFrames[i - 1], 120) << "after key frame " << v.KeyFrames[i - 1];
  }
  EXPECT_EQ(Boxes(path), (std::vector<std::string>{"ftyp", "moov", "free", "mdat"}));
  // Every cell here has colours of its own, harsher than the show, whose
  // frames reach 30 dB (ProgramVideoTest).
  for (const std::int64_t frame : {150, 299}) {
    EXPECT_GE(test::Psnr(v.Pictures.at(frame), test::Enlarged(Cells(static_cast<int>(frame)), 2)), 27.0) << frame;
  }
}

TEST_F(VideoWriterTest, ColoursAreConvertedAsBt709LimitedRange) {
  const fs::path path = fs::path(Dir_.Path()) / "red.mp4";
  Write(path, 2, 2, true);
  const test::TReadVideo v = test::ReadVideo(path);
  ASSERT_EQ(v.Error, "");
  ASSERT_EQ(v.FirstLuma.size(), 640u * 400u);
  // Pure red: Y = 16 + 219 * 0.2126, U = 128 - 224 * 0.1146, V = 240
  // (BT.601 would give Y 81, U 90).
  const auto mean = [](std::span<const std::uint8_t> plane) {
    double sum = 0;
    for (const std::uint8_t p : plane) sum += p;
    return sum / static_cast<double>(plane.size());
  };
  const std::span<const std::uint8_t> chroma(v.FirstChroma);
  EXPECT_NEAR(mean(v.FirstLuma), 62.6, 1.5);
  EXPECT_NEAR(mean(chroma.first(chroma.size() / 2)), 102.3, 1.5);
  EXPECT_NEAR(mean(chroma.last(chroma.size() / 2)), 240.0, 1.5);
}

// Colour text at scale 2 is in the test above; at the odd scales a cell's
// colour edges fall inside the colour planes' samples, so grey text shows
// the pixels' squares.
TEST_F(VideoWriterTest, PicturesAreEnlargedPixelByPixel) {
  for (const int scale : {1, 3}) {
    const fs::path path = fs::path(Dir_.Path()) / ("s" + std::to_string(scale) + ".mp4");
    Write(path, 30, scale, false, true);
    const std::int64_t wanted[] = {29};
    const test::TReadVideo v = test::ReadVideo(path, wanted);
    ASSERT_EQ(v.Error, "") << scale;
    EXPECT_EQ(v.Width, 320 * scale);
    EXPECT_EQ(v.Height, 200 * scale);
    EXPECT_GE(test::Psnr(v.Pictures.at(29), test::Enlarged(Cells(29, true), scale)), 30.0) << scale;
  }
}

TEST_F(VideoWriterTest, TheSoundKeepsItsTimeAndLevel) {
  const fs::path path = fs::path(Dir_.Path()) / "tone.mp4";
  Write(path, 120, 1);
  const test::TReadVideo v = test::ReadVideo(path);
  ASSERT_EQ(v.Error, "");
  const std::vector<std::int16_t> tone = Tone(2 * 44100);
  std::vector<float> written(tone.size());
  std::ranges::transform(tone, written.begin(), [](std::int16_t s) { return s / 32768.0f; });
  EXPECT_NEAR(static_cast<double>(v.Sound.size()), static_cast<double>(written.size()), 2 * 1024.0);
  // A tone repeats every 100 samples or so: lags beyond half a period
  // would match as well, so the search stays within it.
  EXPECT_EQ(test::BestLag(written, v.Sound, 40), 0);
  EXPECT_NEAR(test::LevelDb(v.Sound), test::LevelDb(written), 0.5);
}

TEST_F(VideoWriterTest, WebmAndMkvHoldAv1OrVp9AndOpus) {
  for (const char* name : {"a.webm", "a.mkv"}) {
    const fs::path path = fs::path(Dir_.Path()) / name;
    Write(path, 60, 1);
    const test::TReadVideo v = test::ReadVideo(path);
    ASSERT_EQ(v.Error, "") << name;
    EXPECT_EQ(v.Container, "matroska,webm") << name;
    EXPECT_TRUE(v.VideoCodec == "av1" || v.VideoCodec == "vp9") << v.VideoCodec;
    EXPECT_EQ(v.AudioCodec, "opus") << name;
    EXPECT_EQ(v.SampleRate, 48000) << name;
    EXPECT_EQ(v.Pts.size(), 60u) << name;
    EXPECT_EQ(v.ColorSpace, "bt709") << name;
    EXPECT_NEAR(v.FileSeconds, 1.0, 0.05) << name;
  }
}

TEST_F(VideoWriterTest, AFileThatCannotBeWrittenRaisesAndLeavesNothing) {
  TVideoSettings settings;
  for (const std::string& path : {std::string("/nonexistent/dir/a.mp4"), (fs::path(Dir_.Path()) / "a.avi").string()}) {
    try {
      TVideoWriter writer(path, settings);
      ADD_FAILURE() << path << " opened";
    } catch (const Exception& error) {
      EXPECT_EQ(std::string(error.what()), "Could not write video " + path);
    }
  }
  EXPECT_TRUE(Files().empty());
}

TEST_F(VideoWriterTest, AWriterNotClosedRemovesItsFileAndKeepsTheOldOne) {
  const fs::path path = fs::path(Dir_.Path()) / "old.mp4";
  test::WriteText(path, "old bytes");
  {
    TVideoSettings settings;
    settings.PictureWidth = kCols * 8;
    settings.PictureHeight = kRows * 8;
    TVideoWriter writer(path.string(), settings);
    for (int f = 0; f < 30; ++f) writer.WritePicture(Cells(f));
    EXPECT_EQ(Files().size(), 2u) << "the temporary file beside the old one";
  }
  EXPECT_EQ(test::ReadText(path), "old bytes");
  EXPECT_EQ(Files(), std::vector<std::string>{"old.mp4"});
}

}  // namespace
}  // namespace vt
