#include "music/ModuleRenderer.h"

#include <libopenmpt/libopenmpt.hpp>

#include "music/ShowModule.h"

namespace vt {

TModuleRenderer::TModuleRenderer() = default;
TModuleRenderer::~TModuleRenderer() = default;

bool TModuleRenderer::Load(std::string_view fileName) {
  FileName_ = std::string(fileName);
  Module_ = OpenShowModule(fileName, Log_);
  Ended_ = false;
  return Module_ != nullptr;
}

void TModuleRenderer::Unload() { Module_.reset(); }

double TModuleRenderer::Seconds() const { return Module_ ? Module_->get_duration_seconds() : 0.0; }

void TModuleRenderer::SetPositionSeconds(double seconds) noexcept {
  if (!Module_) return;
  try {
    // A module moved while it plays keeps its sounding notes and ramps them
    // out, so what follows depends on what played before; a fresh copy
    // moved there sounds as the module played from that moment. Where the
    // file cannot be opened, the playing copy is moved.
    if (std::unique_ptr<openmpt::module> fresh = OpenShowModule(FileName_, Log_)) Module_ = std::move(fresh);
    Module_->set_position_seconds(seconds);
    Ended_ = seconds >= Module_->get_duration_seconds();
  } catch (...) {
    Ended_ = true;
  }
}

std::size_t TModuleRenderer::Render(std::span<float> out) noexcept {
  const std::size_t frames = out.size() / kChannels;
  std::size_t done = 0;
  try {
    while (Module_ && !Ended_ && done < frames) {
      const std::size_t got = Module_->read_interleaved_stereo(kSampleRate, frames - done, out.data() + kChannels * done);
      if (got == 0) Ended_ = true;  // played once: nothing follows
      done += got;
    }
  } catch (...) {
    Ended_ = true;  // a module the library cannot go on with has ended
  }
  return done;
}

}  // namespace vt
