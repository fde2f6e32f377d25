// A video file with sound: pictures at 60 a second and the soundtrack's
// 16-bit samples, in the container the file's extension names
// (VideoFormat.h), through FFmpeg's libraries. Written into a temporary
// file beside the target and renamed over it by Close; a writer destroyed
// before that (a failed run) removes its file and an old file stays.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/recording/CellPainter.h"
#include "console/recording/PcmSink.h"
#include "console/video/VideoOutput.h"
#include "console/video/VideoEncoders.h"
#include "console/video/VideoFormat.h"
#include "console/video/VideoMuxer.h"

namespace vt {

class TVideoWriter final : public TVideoOutput {
 public:
  // Opens the file and both encoders and writes the header; raises
  // vt::Exception ("Could not write video <path>"), also for an extension
  // that names no container, and later at the first write that fails.
  TVideoWriter(const std::string& path, const TVideoSettings& settings);

  // The next frame: a picture of the settings' size, enlarged.
  void WritePicture(const TRgbImage& picture) override { Pictures_.Encode(picture); }
  std::int64_t Pictures() const override { return Pictures_.Frames(); }

  void Write(std::span<const std::int16_t> samples) override { Sound_.Encode(samples); }
  void WriteSilence(std::int64_t frames) override { Sound_.EncodeSilence(frames); }
  std::int64_t Frames() const override { return Sound_.InputFrames(); }

  // Ends both streams, writes the trailer and renames the file over the
  // path; raises as above. Later calls do nothing.
  void Close() override;

 private:
  std::string Error_;
  const TVideoFormat& Format_;
  TVideoMuxer Muxer_;  // before the encoders, which write through it
  TPictureEncoder Pictures_;
  TSoundEncoder Sound_;
  bool Closed_ = false;
};

}  // namespace vt
