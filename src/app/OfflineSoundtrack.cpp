// Offline rendering of the soundtrack. The module renders as the player
// renders it (TModuleRenderer: the same file checks, render settings and
// float output, as the sound device gets it), converted to 16-bit here, so
// the file sounds like the show and two runs give the same bytes.
#include "app/OfflineSoundtrack.h"

#include <algorithm>
#include <cmath>

#include "base/Numeric.h"

namespace vt {

namespace {
constexpr std::size_t kBlockFrames = 4096;

std::int16_t ToPcm16(float sample) {
  const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
  return static_cast<std::int16_t>(std::lrint(scaled));
}
}  // namespace

TOfflineSoundtrack::TOfflineSoundtrack() = default;
TOfflineSoundtrack::~TOfflineSoundtrack() = default;

std::int64_t TOfflineSoundtrack::FramesAt(std::int64_t microseconds) {
  if (microseconds <= 0) return 0;
  return MulDiv64(microseconds, kSampleRate, 1'000'000);
}

bool TOfflineSoundtrack::Load(const std::string& moduleFile) { return Music_.Load(moduleFile); }

double TOfflineSoundtrack::ModuleSeconds() const { return Music_.Seconds(); }

std::int64_t TOfflineSoundtrack::Frames() const { return Sink_ ? Sink_->Frames() : 0; }

void TOfflineSoundtrack::Start(const std::string& wavPath, std::int64_t startMicroseconds) {
  if (!Music_.Loaded() || Sink_) return;
  Wav_ = std::make_unique<TWavWriter>(wavPath, kSampleRate, kChannels);
  Start(*Wav_, startMicroseconds);
}

void TOfflineSoundtrack::Start(TPcmSink& sink, std::int64_t startMicroseconds) {
  if (!Music_.Loaded() || Sink_) return;
  Sink_ = &sink;
  Sink_->WriteSilence(FramesAt(startMicroseconds));
  Float_.resize(kBlockFrames * kChannels);
  Pcm_.resize(kBlockFrames * kChannels);
}

void TOfflineSoundtrack::RenderUntil(std::int64_t microseconds) {
  if (!Sink_ || Finished_) return;
  const std::int64_t target = FramesAt(microseconds);
  while (!Music_.Ended() && Sink_->Frames() < target) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(target - Sink_->Frames(), kBlockFrames));
    const std::size_t got = Music_.Render(std::span<float>(Float_.data(), want * kChannels));
    if (got == 0) break;
    std::transform(Float_.begin(), Float_.begin() + static_cast<std::ptrdiff_t>(got * kChannels), Pcm_.begin(), ToPcm16);
    Sink_->Write(std::span<const std::int16_t>(Pcm_.data(), got * kChannels));
  }
}

void TOfflineSoundtrack::Finish(std::int64_t endMicroseconds, TSoundEnd end) {
  if (!Sink_ || Finished_) return;
  RenderUntil(endMicroseconds);
  if (end == TSoundEnd::seModuleEnd) {
    // A module plays once, so it ends; the bound only guards against a
    // library that never reports the end.
    const auto limit = endMicroseconds + static_cast<std::int64_t>((ModuleSeconds() + 60.0) * 1e6);
    for (std::int64_t us = endMicroseconds; !Music_.Ended() && us < limit;) {
      us += 1'000'000;
      RenderUntil(us);
    }
  }
  Finished_ = true;
  if (Wav_) Wav_->Close();
}

}  // namespace vt
