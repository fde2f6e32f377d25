// The video file: the muxer and its two encoders.
#include "console/video/VideoWriter.h"

#include "base/Exception.h"

namespace vt {

namespace {
// Runs in the constructor's initializer list ahead of Muxer_, so an unknown extension throws
// before a temporary file is made.
const TVideoFormat& FormatFor(const std::string& path, const std::string& error) {
  const std::optional<TVideoContainer> container = VideoContainerFor(path);
  if (!container) throw Exception(error);
  return VideoFormatOf(*container);
}
}  // namespace

TVideoWriter::TVideoWriter(const std::string& path, const TVideoSettings& settings)
    : Error_("Could not write video " + path), Format_(FormatFor(path, Error_)), Muxer_(path, Format_, Error_),
      Pictures_(Muxer_, Format_, settings.PictureWidth, settings.PictureHeight, settings.Scale),
      Sound_(Muxer_, Format_, settings.SampleRate, settings.Channels) {
  Muxer_.Begin();
}

void TVideoWriter::Close() {
  if (Closed_) return;
  // Set before the work, so a Close that threw is not tried again by a later call.
  Closed_ = true;
  Pictures_.Flush();
  Sound_.Flush();
  // No packet may follow the trailer, so both encoders are flushed first.
  Muxer_.End();
}

}  // namespace vt
