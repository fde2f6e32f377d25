// Offline rendering of the soundtrack. The module is opened as the player
// opens it (OpenShowModule: the same file checks and render settings) and
// the output is float converted here, as the sound device gets it, so the
// file sounds like the show and two runs give the same bytes.
#include "app/OfflineSoundtrack.h"

#include <algorithm>
#include <cmath>
#include <libopenmpt/libopenmpt.hpp>

#include "base/Numeric.h"
#include "music/ShowModule.h"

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

bool TOfflineSoundtrack::Load(const std::string& moduleFile) {
  Module_ = OpenShowModule(moduleFile, Log_);
  return Module_ != nullptr;
}

double TOfflineSoundtrack::ModuleSeconds() const { return Module_ ? Module_->get_duration_seconds() : 0.0; }

std::int64_t TOfflineSoundtrack::Frames() const { return Wav_ ? Wav_->Frames() : 0; }

void TOfflineSoundtrack::Start(const std::string& wavPath, std::int64_t startMicroseconds) {
  if (!Module_ || Wav_) return;
  Wav_ = std::make_unique<TWavWriter>(wavPath, kSampleRate, kChannels);
  Wav_->WriteSilence(FramesAt(startMicroseconds));
  Float_.resize(kBlockFrames * kChannels);
  Pcm_.resize(kBlockFrames * kChannels);
}

void TOfflineSoundtrack::RenderUntil(std::int64_t microseconds) {
  if (!Wav_ || Finished_) return;
  const std::int64_t target = FramesAt(microseconds);
  while (!Ended_ && Wav_->Frames() < target) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(target - Wav_->Frames(), kBlockFrames));
    std::size_t got = 0;
    try {
      got = Module_->read_interleaved_stereo(kSampleRate, want, Float_.data());
    } catch (const std::exception&) {
      got = 0;  // a module the library cannot go on with has ended
    }
    if (got == 0) {
      Ended_ = true;
      break;
    }
    std::transform(Float_.begin(), Float_.begin() + static_cast<std::ptrdiff_t>(got * kChannels), Pcm_.begin(), ToPcm16);
    Wav_->Write(std::span<const std::int16_t>(Pcm_.data(), got * kChannels));
  }
}

void TOfflineSoundtrack::Finish(std::int64_t endMicroseconds, TSoundEnd end) {
  if (!Wav_ || Finished_) return;
  RenderUntil(endMicroseconds);
  if (end == TSoundEnd::seModuleEnd) {
    // A module plays once, so it ends; the bound only guards against a
    // library that never reports the end.
    const auto limit = endMicroseconds + static_cast<std::int64_t>((ModuleSeconds() + 60.0) * 1e6);
    for (std::int64_t us = endMicroseconds; !Ended_ && us < limit;) {
      us += 1'000'000;
      RenderUntil(us);
    }
  }
  Finished_ = true;
  Wav_->Close();
}

}  // namespace vt
