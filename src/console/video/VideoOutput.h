// The video writer as the program sees it. FFmpeg's libraries (about a
// hundred shared libraries, some 20 MB resident and 10^8 instructions of
// loading) live in a library of their own, libVorthaluneVideo.so beside the
// codec library, which only a run that writes a video loads (VideoLibrary in
// the program); this header is all the two share.
#pragma once

#include <cstdint>
#include <string>

#include "console/recording/CellPainter.h"
#include "console/recording/PcmSink.h"

namespace vt {

struct TVideoSettings {
  int PictureWidth = 640;  // of the pictures given
  int PictureHeight = 400;
  int Scale = 2;           // the video's size in pictures' pixels
  int SampleRate = 44100;  // of the samples given
  int Channels = 2;
};

// Pictures at this rate: one a process step.
inline constexpr int kVideoFramesPerSecond = 60;

class TVideoOutput : public TPcmSink {
 public:
  // The next frame: a picture of the settings' size, enlarged.
  virtual void WritePicture(const TRgbImage& picture) = 0;
  virtual std::int64_t Pictures() const = 0;
  // Ends both streams, writes the trailer and renames the file over the
  // path; raises vt::Exception ("Could not write video <path>"). Later calls
  // do nothing. An output destroyed before it removes its file.
  virtual void Close() = 0;
};

// The video library's one export: a new writer for `path` (the caller owns
// it), or the writer's vt::Exception.
inline constexpr const char* kVideoLibraryFile = "libVorthaluneVideo.so";
inline constexpr const char* kOpenVideoOutputSymbol = "VtOpenVideoOutput";
using TOpenVideoOutput = TVideoOutput* (*)(const std::string& path, const TVideoSettings& settings);

}  // namespace vt
