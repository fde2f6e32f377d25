// The two streams of a video file: the pictures (RGB enlarged and
// converted to BT.709 limited-range YUV 4:2:0 by libswscale, a closed group of pictures at
// least every two seconds at 60 a second) and the sound (16-bit
// interleaved samples converted and resampled by libswresample to what the
// encoder takes, in the encoder's frame size).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/recording/CellPainter.h"
#include "console/video/VideoOutput.h"
#include "console/video/FfmpegHandles.h"
#include "console/video/VideoMuxer.h"

namespace vt {

// The first encoder of `names` the library has; raises as the muxer.
const AVCodec& FindEncoder(const TVideoMuxer& muxer, std::span<const char* const> names);

class TPictureEncoder {
 public:
  static constexpr int kFramesPerSecond = kVideoFramesPerSecond;
  static constexpr int kGroupFrames = 120;  // a key frame at least every 2 s

  // Pictures of width by height, in the video `scale` times as large.
  TPictureEncoder(TVideoMuxer& muxer, const TVideoFormat& format, int width, int height, int scale);
  // The next picture, shown for one frame.
  void Encode(const TRgbImage& picture);
  void Flush();
  std::int64_t Frames() const { return Next_; }

 private:
  TVideoMuxer& Muxer_;
  int Width_, Height_;  // of the pictures
  ffmpeg::TCodec Codec_;
  AVStream* Stream_ = nullptr;
  ffmpeg::TScaler Scaler_;
  TRgbImage Enlarged_;  // odd scales: the picture enlarged before the conversion
  ffmpeg::TFrame Frame_;
  std::int64_t Next_ = 0;
};

class TSoundEncoder {
 public:
  TSoundEncoder(TVideoMuxer& muxer, const TVideoFormat& format, int sampleRate, int channels);
  ~TSoundEncoder();
  TSoundEncoder(const TSoundEncoder&) = delete;
  TSoundEncoder& operator=(const TSoundEncoder&) = delete;
  // Interleaved 16-bit samples, a whole number of frames.
  void Encode(std::span<const std::int16_t> samples);
  void EncodeSilence(std::int64_t frames);
  void Flush();
  std::int64_t InputFrames() const { return Input_; }

 private:
  void Convert(const std::int16_t* samples, int frames);
  void Drain(bool last);

  TVideoMuxer& Muxer_;
  ffmpeg::TCodec Codec_;
  AVStream* Stream_ = nullptr;
  ffmpeg::TResampler Resampler_;
  ffmpeg::TFifo Fifo_;
  ffmpeg::TFrame Frame_;
  int Channels_;
  int FrameSize_ = 0;  // samples a channel in each encoder frame
  std::uint8_t** Converted_ = nullptr;  // one block of converted samples
  int ConvertedCapacity_ = 0;
  std::vector<std::int16_t> Silence_;
  std::int64_t Input_ = 0;
  std::int64_t Next_ = 0;  // the next frame's first sample in the codec's rate
};

}  // namespace vt
