// The show's module rendered as the sound device and the offline
// soundtrack both take it: opened with OpenShowModule, played once, as
// interleaved stereo floats at 44100 Hz. A library exception ends the
// module as its last frame does.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

namespace openmpt {
class module;
}

namespace vt {

class TModuleRenderer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  TModuleRenderer();
  ~TModuleRenderer();
  TModuleRenderer(const TModuleRenderer&) = delete;
  TModuleRenderer& operator=(const TModuleRenderer&) = delete;

  // Opens `fileName` in place of any loaded module; false when
  // OpenShowModule gives none.
  bool Load(std::string_view fileName);
  void Unload();
  bool Loaded() const { return Module_ != nullptr; }
  // The loaded module's playing time in seconds (0 without one).
  double Seconds() const;
  // True once the module has played to its end or failed.
  bool Ended() const { return Ended_; }
  // Moves playback to `seconds` from the module's start (a position past
  // its end ends it), as a copy opened afresh from the file and moved
  // there: the sound from then on is the module's from `seconds`, whatever
  // played before. A module that had ended plays again from there. Never
  // throws.
  void SetPositionSeconds(double seconds) noexcept;

  // Fills `out` with the next out.size() / kChannels frames and returns how
  // many it wrote: all of them until the module ends, fewer (down to 0)
  // when it ends; 0 without a module. Never throws (the sound device's
  // thread calls it).
  std::size_t Render(std::span<float> out) noexcept;

 private:
  // The library's messages go here rather than to the terminal; it must
  // live as long as the module.
  std::ostringstream Log_;
  std::string FileName_;  // reopened for a move
  std::unique_ptr<openmpt::module> Module_;
  bool Ended_ = false;
};

}  // namespace vt
