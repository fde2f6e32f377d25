// Writes a WAV file of 16-bit PCM samples: the RIFF header with the sizes
// left open, the samples as they come, and the sizes filled in at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/recording/OutputFile.h"
#include "console/recording/PcmSink.h"

namespace vt {

class TWavWriter final : public TPcmSink {
 public:
  // Starts the file in a temporary file beside `path` (TOutputFile) and
  // writes the header. Raises vt::Exception("Could not write sound file
  // <path>"), here and at the first write that fails.
  TWavWriter(const std::string& path, int sampleRate, int channels);
  // A file not closed (the run failed) is removed; an old file stays.
  ~TWavWriter() override;
  TWavWriter(const TWavWriter&) = delete;
  TWavWriter& operator=(const TWavWriter&) = delete;

  // Interleaved samples, a whole number of frames.
  void Write(std::span<const std::int16_t> samples) override;
  void WriteSilence(std::int64_t frames) override;
  std::int64_t Frames() const override { return Frames_; }
  int SampleRate() const { return SampleRate_; }
  int Channels() const { return Channels_; }

  // Fills in the sizes, closes and renames the file over `path`; raises as
  // above when anything could not be written. Data beyond the format's
  // 4 GB raises at once. Later calls do nothing.
  void Close();

 private:
  void WriteHeader(TOutputFile& out, std::uint32_t dataBytes) const;
  void Put(const void* data, std::size_t bytes);

  std::string Error_;
  std::unique_ptr<TOutputFile> Out_;  // null once closed
  std::int64_t DataBytes_ = 0;
  int SampleRate_;
  int Channels_;
  std::int64_t Frames_ = 0;
  bool Failed_ = false;
  std::vector<std::uint8_t> Bytes_;  // reused for each block
};

}  // namespace vt
