// Where an offline soundtrack's 16-bit samples go: a WAV file, or the
// audio stream of a video.
#pragma once

#include <cstdint>
#include <span>

namespace vt {

class TPcmSink {
 public:
  virtual ~TPcmSink() = default;
  // Interleaved samples, a whole number of frames; raises vt::Exception
  // when they cannot be written.
  virtual void Write(std::span<const std::int16_t> samples) = 0;
  virtual void WriteSilence(std::int64_t frames) = 0;
  // Sample frames taken so far.
  virtual std::int64_t Frames() const = 0;
};

}  // namespace vt
