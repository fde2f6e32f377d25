// Reads a video file back through FFmpeg's decoders, for the tests: what
// its streams say, which frames are key frames, chosen frames as RGB
// (converted back with BT.709 limited range, as written) and the sound as
// interleaved floats; and the measures the tests compare them with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "console/recording/CellPainter.h"

namespace vt::test {

struct TReadVideo {
  std::string Error;  // empty when the file was read to its end
  std::string Container;  // libavformat's name ("mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm")
  std::string VideoCodec, AudioCodec;
  int Width = 0, Height = 0;
  int FrameRateNum = 0, FrameRateDen = 0;  // the stream's average frame rate
  std::string PixelFormat, ColorRange, ColorSpace, ColorPrimaries, ColorTransfer;
  std::vector<std::int64_t> Pts;        // of every decoded frame in order, in frames of 1/60 s
  std::vector<std::int64_t> KeyFrames;  // indexes of the key frames
  double VideoSeconds = 0, AudioSeconds = 0, FileSeconds = 0;  // as the container says
  int SampleRate = 0, Channels = 0;
  std::vector<float> Sound;  // interleaved, at SampleRate
  std::map<std::int64_t, TRgbImage> Pictures;  // the frames asked for, by index
  std::vector<std::uint8_t> FirstLuma;  // the first frame's Y plane, Width by Height
  std::vector<std::uint8_t> FirstChroma;  // the first frame's U then V plane, each Width/2 by Height/2
};

TReadVideo ReadVideo(const std::filesystem::path& path, std::span<const std::int64_t> pictures = {});

// Peak signal to noise ratio of two pictures of one size, in dB (99 for
// equal pictures).
double Psnr(const TRgbImage& a, const TRgbImage& b);

// `from` enlarged `factor` times, pixel by pixel.
TRgbImage Enlarged(const TRgbImage& from, int factor);

// The lag in samples (within +-maxLag) at which `b` matches `a` best, by
// cross-correlation of one channel of interleaved stereo.
int BestLag(std::span<const float> a, std::span<const float> b, int maxLag);
// Root mean square level of interleaved samples, in dB of full scale.
double LevelDb(std::span<const float> samples);

}  // namespace vt::test
