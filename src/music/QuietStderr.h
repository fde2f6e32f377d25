// Keeps the sound libraries off the terminal. SDL and ALSA print lines on
// standard error while they probe devices; during the show the terminal
// shows frames and must not be written by anyone else.
#pragma once

namespace vt {

// Points file descriptor 2 at /dev/null while it lives and then restores
// it, so whatever the libraries print during device set-up and release is
// dropped, whichever of their many layers prints it. Does nothing when the
// redirection cannot be made.
class TQuietStderr {
 public:
  TQuietStderr();
  ~TQuietStderr();
  TQuietStderr(const TQuietStderr&) = delete;
  TQuietStderr& operator=(const TQuietStderr&) = delete;

 private:
  int Saved_ = -1;
};

// For what the libraries may print later, from the audio thread: ALSA's
// error handler and SDL's log output are replaced by ones that drop the
// text. Idempotent; call before the audio subsystem starts.
void SilenceSoundLibraryLogs();

}  // namespace vt
