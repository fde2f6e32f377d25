// The container of a video file, written through libavformat into a
// temporary file beside the target (TOutputFile) and renamed over it once
// the trailer is written and on disk; a muxer not ended removes its file.
#pragma once

#include <filesystem>
#include <string>

#include "console/video/FfmpegHandles.h"
#include "console/recording/OutputFile.h"
#include "console/video/VideoFormat.h"

namespace vt {

class TVideoMuxer {
 public:
  // Makes the temporary file and opens it; raises vt::Exception(error).
  TVideoMuxer(const std::filesystem::path& target, const TVideoFormat& format, std::string error);
  ~TVideoMuxer();
  TVideoMuxer(const TVideoMuxer&) = delete;
  TVideoMuxer& operator=(const TVideoMuxer&) = delete;

  // Flags a codec needs before it is opened (a global header where the
  // container keeps the codec's setup apart from the packets).
  int CodecFlags() const;
  // A stream for an opened codec, in the codec's time base.
  AVStream& AddStream(const AVCodecContext& codec);
  // Writes the header once every stream is added (MP4: with the index
  // moved to the front at the end, "faststart").
  void Begin();
  // Sends `frame` to the codec (null: the codec's end) and writes every
  // packet the codec gives back into `stream`.
  void Encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame);
  // Writes the trailer, closes the file and renames it over the target.
  void End();

  [[noreturn]] void Fail() const;
  const std::string& Error() const { return Error_; }

 private:
  void Check(int result) const {
    if (result < 0) Fail();
  }

  std::string Error_;
  TOutputFile Out_;
  AVFormatContext* Format_ = nullptr;
  ffmpeg::TPacket Packet_;
  bool Mp4_;
  bool Begun_ = false;
};

}  // namespace vt
