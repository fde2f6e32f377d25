// The soundtrack player on libopenmpt and SDL audio.
//
// Threads: Start runs on the main thread; once the device is unpaused the
// module belongs to SDL's audio thread (the callback), and the main thread
// only touches it under the device's lock (a seek) or after
// SDL_CloseAudioDevice has stopped that thread.
#include "music/MusicSystem.h"

#include <SDL.h>

#include <algorithm>
#include <libopenmpt/libopenmpt.hpp>
#include <span>

#include "console/WinConsole.h"
#include "music/ModuleRenderer.h"
#include "music/QuietStderr.h"

namespace vt {
namespace {

constexpr int kOutputRate = TModuleRenderer::kSampleRate;
constexpr int kOutputChannels = TModuleRenderer::kChannels;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms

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
  TModuleRenderer Music;  // the audio thread's once the device plays

  // After the module's end (or a failure) the show goes on in silence.
  static void Render(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<TImpl*>(user);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (kOutputChannels * sizeof(float));
    const std::span<float> out(reinterpret_cast<float*>(stream), kOutputChannels * frames);
    const std::size_t done = self->Music.Render(out);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(kOutputChannels * done), out.end(), 0.0f);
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
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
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
    Music.Unload();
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
    console.WriteLn(kWrongVersionMessage);
    return false;
  }
  if (!Impl_->OpenDevice()) {
    console.WriteLn(kNoDeviceMessage);
    return false;
  }
  if (!LoadAndPlay()) {
    console.WriteLn(kNoMusicMessage);
    return false;
  }
  return true;
}

bool TMusicSystem::LoadAndPlay() {
  if (Impl_->Device == 0 || Impl_->Playing) return false;
  if (!Impl_->Music.Load(kMusicFileName)) return false;
  Impl_->Playing = true;
  SDL_PauseAudioDevice(Impl_->Device, 0);  // from here on the module is the audio thread's
  return true;
}

bool TMusicSystem::Playing() const { return Impl_->Playing; }

void TMusicSystem::SetPaused(bool paused) {
  if (Impl_->Playing) SDL_PauseAudioDevice(Impl_->Device, paused ? 1 : 0);
}

void TMusicSystem::SetPositionSeconds(double seconds) {
  if (!Impl_->Playing) return;
  // The lock keeps the callback out while the module moves.
  SDL_LockAudioDevice(Impl_->Device);
  Impl_->Music.SetPositionSeconds(seconds);
  SDL_UnlockAudioDevice(Impl_->Device);
}

std::uint32_t TMusicSystem::MusicHandle() const { return Impl_->Playing ? Impl_->Device : 0; }

}  // namespace vt
