// WAV output: RIFF "WAVE" with one "fmt " chunk (PCM, 16 bits) and one
// "data" chunk; every number little-endian, whatever the machine.
#include "console/recording/WavWriter.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/Exception.h"

namespace vt {

namespace {
// Streams PCM samples to a file whose length is not known beforehand. The constructor writes a
// header with a data size of zero, Write and WriteSilence send their bytes through Put, which
// keeps the running total, and Close seeks back to write the header again with that total before
// committing. Close also empties Out_, so a later write raises.
constexpr std::size_t kHeaderBytes = 44;
// The RIFF size field holds the data size plus 36, so the limit stays below the 32-bit maximum to
// let that sum fit too.
constexpr std::int64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;

// Writes `bytes` bytes of `value`, lowest first, at `at`.
void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void PutTag(std::uint8_t* at, const char (&tag)[5]) { std::copy_n(tag, 4, at); }
}  // namespace

TWavWriter::TWavWriter(const std::string& path, int sampleRate, int channels)
    : Error_("Could not write sound file " + path), SampleRate_(sampleRate), Channels_(channels) {
  if (sampleRate <= 0 || channels <= 0) throw Exception(Error_);
  Out_ = std::make_unique<TOutputFile>(path, Error_);
  WriteHeader(*Out_, 0);
}

TWavWriter::~TWavWriter() = default;

void TWavWriter::Put(const void* data, std::size_t bytes) {
  if (!Out_) throw Exception(Error_);
  DataBytes_ += static_cast<std::int64_t>(bytes);
  // Tested before the bytes are written, on a 64-bit total that can pass the 32-bit limit without
  // wrapping.
  if (DataBytes_ > kMaxDataBytes) throw Exception(Error_);
  Out_->Write(data, bytes);
}

void TWavWriter::WriteHeader(TOutputFile& out, std::uint32_t dataBytes) const {
  const auto blockAlign = static_cast<std::uint32_t>(Channels_ * 2);
  std::array<std::uint8_t, kHeaderBytes> h{};
  PutTag(&h[0], "RIFF");
  // Counts what follows this field, so the first 8 bytes are left out: 4,000 data bytes give
  // 4,036.
  PutLe(&h[4], dataBytes + static_cast<std::uint32_t>(kHeaderBytes - 8), 4);
  PutTag(&h[8], "WAVE");
  PutTag(&h[12], "fmt ");
  PutLe(&h[16], 16, 4);  // chunk size
  PutLe(&h[20], 1, 2);   // PCM
  PutLe(&h[22], static_cast<std::uint32_t>(Channels_), 2);
  PutLe(&h[24], static_cast<std::uint32_t>(SampleRate_), 4);
  // For 44,100 Hz stereo: 4 bytes a frame, 176,400 a second.
  PutLe(&h[28], static_cast<std::uint32_t>(SampleRate_) * blockAlign, 4);  // bytes per second
  PutLe(&h[32], blockAlign, 2);
  PutLe(&h[34], 16, 2);  // bits per sample
  PutTag(&h[36], "data");
  PutLe(&h[40], dataBytes, 4);
  out.Write(h.data(), h.size());
}

void TWavWriter::Write(std::span<const std::int16_t> samples) {
  Bytes_.resize(samples.size() * 2);
  std::uint8_t* out = Bytes_.data();
  for (const std::int16_t s : samples) {
    // Unsigned, so the shift below brings in no sign bits: -2 becomes 0xFFFE, stored as FE FF.
    const auto u = static_cast<std::uint16_t>(s);
    *out++ = static_cast<std::uint8_t>(u & 0xFF);
    *out++ = static_cast<std::uint8_t>(u >> 8);
  }
  Put(Bytes_.data(), Bytes_.size());
  Frames_ += static_cast<std::int64_t>(samples.size()) / Channels_;
}

void TWavWriter::WriteSilence(std::int64_t frames) {
  constexpr std::int64_t kBlockFrames = 4096;
  // assign, not resize, because the shared buffer may still hold samples from Write. One zeroed
  // block serves every turn: 10,000 frames go out as 4,096, 4,096 and 1,808.
  Bytes_.assign(static_cast<std::size_t>(kBlockFrames * Channels_ * 2), 0);
  for (std::int64_t left = frames; left > 0; left -= kBlockFrames) {
    const std::int64_t n = std::min(left, kBlockFrames);
    Put(Bytes_.data(), static_cast<std::size_t>(n * Channels_ * 2));
    Frames_ += n;
  }
}

void TWavWriter::Close() {
  if (!Out_) return;
  // Ownership moves to a local, so the file object is released on return and also when a step
  // below raises.
  const std::unique_ptr<TOutputFile> out = std::move(Out_);
  if (std::fseek(out->Stream(), 0, SEEK_SET) != 0) throw Exception(Error_);
  WriteHeader(*out, static_cast<std::uint32_t>(DataBytes_));
  out->Commit();
}

}  // namespace vt
