// Standard-error redirection and log silencing for the sound libraries.
#include "music/QuietStderr.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#ifdef VT_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace vt {
namespace {

void DropSdlLog(void*, int, SDL_LogPriority, const char*) {}

#ifdef VT_HAVE_ALSA
// SDL loads the same shared libasound, so this handler is the one its ALSA
// back end reports through.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

TQuietStderr::TQuietStderr() {
  std::fflush(stderr);
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  Saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (Saved_ < 0 || ::dup2(null, STDERR_FILENO) < 0) {
    if (Saved_ >= 0) ::close(Saved_);
    Saved_ = -1;
  }
  ::close(null);
}

TQuietStderr::~TQuietStderr() {
  if (Saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(Saved_, STDERR_FILENO);
  ::close(Saved_);
}

void SilenceSoundLibraryLogs() {
  SDL_LogSetOutputFunction(&DropSdlLog, nullptr);
#ifdef VT_HAVE_ALSA
  snd_lib_error_set_handler(&DropAlsaError);
#endif
}

}  // namespace vt
