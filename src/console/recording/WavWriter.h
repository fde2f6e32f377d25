// Writes a WAV file of 16-bit PCM samples: the RIFF header with the sizes
// left open, the samples as they come, and the sizes filled in at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace vt {

class TWavWriter {
 public:
  // Creates (truncates) `path` and writes the header. Raises
  // vt::Exception("Could not write sound file <path>").
  TWavWriter(const std::string& path, int sampleRate, int channels);
  // Completes the header of a file that was not closed (after an error
  // elsewhere), so what was written stays playable.
  ~TWavWriter();
  TWavWriter(const TWavWriter&) = delete;
  TWavWriter& operator=(const TWavWriter&) = delete;

  // Interleaved samples, a whole number of frames.
  void Write(std::span<const std::int16_t> samples);
  void WriteSilence(std::int64_t frames);
  std::int64_t Frames() const { return Frames_; }
  int SampleRate() const { return SampleRate_; }
  int Channels() const { return Channels_; }

  // Fills in the sizes and closes; raises as above when anything could not
  // be written (or the data outgrew the format's 4 GB). Later calls do
  // nothing.
  void Close();

 private:
  void WriteHeader(std::uint32_t dataBytes);
  void Put(const void* data, std::size_t bytes);

  std::string Path_;
  std::FILE* File_ = nullptr;
  int SampleRate_;
  int Channels_;
  std::int64_t Frames_ = 0;
  bool Failed_ = false;
  std::vector<std::uint8_t> Bytes_;  // reused for each block
};

}  // namespace vt
