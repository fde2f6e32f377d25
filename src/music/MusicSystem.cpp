// The soundtrack player on libopenmpt and SDL audio.
//
// Threads: Start runs on the main thread; once the device is unpaused the
// module belongs to SDL's audio thread (the callback), and the main thread
// only touches it again after SDL_CloseAudioDevice has stopped that thread.
#include "music/MusicSystem.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <vector>

#include "console/WinConsole.h"
#include "music/QuietStderr.h"

namespace vt {
namespace {

constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
constexpr Uint16 BufferFrames = 1024;  // about 23 ms

// Only a regular file can be the module: a folder or a device in its place
// (one that never ends, such as /dev/zero) and read errors count as a
// module that cannot be loaded, not as an exception or an endless read.
std::vector<char> ReadWholeFile(std::string_view name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(name), error)) return {};
  try {
    std::ifstream in{std::string(name), std::ios::binary};
    if (!in) return {};
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::uint32_t PlayerLibraryVersion() { return openmpt::get_library_version(); }

std::uint32_t PlayerBuiltVersion() { return OPENMPT_API_VERSION; }

bool IsPlayerVersionSupported(std::uint32_t found, std::uint32_t builtAgainst) {
  const std::uint32_t major = found >> 24, minor = (found >> 16) & 0xFF;
  return major == (builtAgainst >> 24) && minor >= ((builtAgainst >> 16) & 0xFF);
}

struct TMusicSystem::TImpl {
  TSoundMode Mode = TSoundMode::smDevice;
  TVersionQuery Version = nullptr;
  bool AudioStarted = false;  // SDL's audio subsystem is up
  SDL_AudioDeviceID Device = 0;
  bool Playing = false;
  // The module's messages go here rather than to the terminal; it must live
  // as long as the module.
  std::ostringstream ModuleLog;
  std::unique_ptr<openmpt::module> Module;
  bool Ended = false;  // audio thread only

  static void Render(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<TImpl*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (OutputChannels * sizeof(float));
    std::size_t done = 0;
    try {
      while (self->Module && !self->Ended && done < frames) {
        std::size_t got = self->Module->read_interleaved_stereo(OutputRate, frames - done, out + OutputChannels * done);
        if (got == 0) self->Ended = true;  // played once: silence from now on
        done += got;
      }
    } catch (...) {
      self->Ended = true;  // nothing may leave SDL's thread; the show goes on in silence
    }
    for (std::size_t i = OutputChannels * done; i < OutputChannels * frames; ++i) out[i] = 0.0f;
  }

  bool OpenDevice() {
    SilenceSoundLibraryLogs();
    TQuietStderr quiet;
    // SDL would otherwise take over SIGINT and SIGTERM from the console's
    // terminal restore.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    AudioStarted = true;
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = OutputChannels;
    want.samples = BufferFrames;
    want.callback = &TImpl::Render;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really takes.
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return Device != 0;
  }

  void Release() {
    TQuietStderr quiet;
    if (Device != 0) SDL_CloseAudioDevice(Device);  // waits for the callback to finish
    Device = 0;
    Playing = false;
    Module.reset();
    if (AudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    AudioStarted = false;
  }
};

TMusicSystem::TMusicSystem(TSoundMode mode, TVersionQuery version) : Impl_(std::make_unique<TImpl>()) {
  Impl_->Mode = mode;
  Impl_->Version = version;
}

TMusicSystem::~TMusicSystem() { Impl_->Release(); }

bool TMusicSystem::Start(TWinConsole& console) {
  if (Impl_->Mode == TSoundMode::smSilent) return true;
  if (!IsPlayerVersionSupported(Impl_->Version(), PlayerBuiltVersion())) {
    console.WriteLn(WrongVersionMessage);
    return false;
  }
  if (!Impl_->OpenDevice()) {
    console.WriteLn(NoDeviceMessage);
    return false;
  }
  if (!LoadAndPlay()) {
    console.WriteLn(NoMusicMessage);
    return false;
  }
  return true;
}

bool TMusicSystem::LoadAndPlay() {
  if (Impl_->Device == 0 || Impl_->Playing) return false;
  std::vector<char> data = ReadWholeFile(MusicFileName);
  if (data.empty()) return false;
  try {
    Impl_->Module = std::make_unique<openmpt::module>(data, Impl_->ModuleLog);
    Impl_->Module->set_repeat_count(0);  // once, no loop
    Impl_->Module->ctl_set_text("play.at_end", "stop");
    // -1 is the library's recommended ramping: volume changes and note cuts
    // are smoothed so they do not click.
    Impl_->Module->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, -1);
    Impl_->Module->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 8);
  } catch (const std::exception&) {
    Impl_->Module.reset();
    return false;
  }
  Impl_->Playing = true;
  SDL_PauseAudioDevice(Impl_->Device, 0);  // from here on the module is the audio thread's
  return true;
}

bool TMusicSystem::Playing() const { return Impl_->Playing; }

std::uint32_t TMusicSystem::MusicHandle() const { return Impl_->Playing ? Impl_->Device : 0; }

}  // namespace vt
