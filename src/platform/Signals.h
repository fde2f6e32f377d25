// Leaving the terminal on every way out of the program. While armed:
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals write the leave
// bytes, restore the keyboard mode and stderr, then end the process through
// the signal's default action; SIGTSTP does the same, stops, and on
// continuing sets the keyboard mode again, writes the enter bytes and
// reports seContinued; SIGWINCH reports seResized. exit() and an uncaught
// exception call the full leave routine (before the runtime's report).
#pragma once

#include <string_view>

namespace vt {

struct TRestoreHooks {
  int Fd = -1;                     // where the bytes go
  std::string_view LeaveBytes;     // fixed bytes that restore the screen (at most 255)
  std::string_view EnterBytes;     // fixed bytes that set up the screen again (at most 255)
  void (*FullLeave)() = nullptr;   // the ordinary leave, outside signal handlers
};

enum class TSignalEvent { seResized, seContinued };

// Installs the handlers (signals the program ignores stay ignored).
void ArmTerminalRestore(const TRestoreHooks& hooks);
// Puts the previous handlers back.
void DisarmTerminalRestore();
// True once after each event since the last call.
bool TakeSignalEvent(TSignalEvent event);

}  // namespace vt
