// The soundtrack player: checks the player library's version, opens the
// sound device, loads "vorthalune.it" from the show's data folder and plays
// it once. Decoding is libopenmpt's; the output is an SDL audio callback
// that renders on SDL's own thread, untouched by the program after start.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vt {

class TWinConsole;

// smSilent (the --no-sound option): Start succeeds without touching the
// library, the device or the module, and nothing plays.
enum class TSoundMode { smDevice, smSilent };

inline constexpr std::string_view kMusicFileName = "vorthalune.it";
inline constexpr std::string_view kWrongVersionMessage = "bassmod.dll version 2.0 is required to run this demo.";
inline constexpr std::string_view kNoDeviceMessage = "Failed to initialize sound device";
inline constexpr std::string_view kNoMusicMessage = "Could not load the music.";
// The line printed on standard error after a failed start, once the
// terminal is restored.
inline constexpr std::string_view kNoSoundHint = "Start with --no-sound to play the show without sound.";

// Versions as the player library encodes them: major << 24 | minor << 16 | patch.
std::uint32_t PlayerLibraryVersion();  // the library loaded now
std::uint32_t PlayerBuiltVersion();    // the library the program was built against
// The same major version and at least the minor version built against.
bool IsPlayerVersionSupported(std::uint32_t found, std::uint32_t builtAgainst);

using TVersionQuery = std::uint32_t (*)();

class TMusicSystem {
 public:
  // Create: Playing is false; no library call. version answers the version
  // check (tests hand in a wrong one).
  explicit TMusicSystem(TSoundMode mode = TSoundMode::smDevice, TVersionQuery version = &PlayerLibraryVersion);
  // Closes the device and releases the audio subsystem and the module,
  // whether Start succeeded, failed or never ran.
  ~TMusicSystem();
  TMusicSystem(const TMusicSystem&) = delete;
  TMusicSystem& operator=(const TMusicSystem&) = delete;

  // True when the module plays. On a failure writes one line on the console
  // (kWrongVersionMessage, kNoDeviceMessage or kNoMusicMessage) and returns
  // false; later steps are skipped.
  bool Start(TWinConsole& console);
  // Loads the module file and starts playback on the open device; false
  // when there is no device or the file is missing or not a module.
  bool LoadAndPlay();

  bool Playing() const;
  // While paused the device writes nothing and the module stays where it
  // is. Nothing happens when the module does not play.
  void SetPaused(bool paused);
  // Moves the playing module to `seconds` from its start, between two of
  // the device's buffers. Nothing happens when the module does not play.
  void SetPositionSeconds(double seconds);
  // The open output device's id while the module plays, 0 otherwise.
  std::uint32_t MusicHandle() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl_;
};

}  // namespace vt
