// Leaving the terminal on every way out of the program. While armed: every
// signal whose default action ends the process (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, the crash signals, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, the
// real-time signals...) writes the leave bytes, restores the keyboard mode
// and stderr, then ends the process through the signal's default action;
// SIGTSTP does the same, stops, and on continuing sets the keyboard mode
// again, writes the enter bytes and reports seContinued; SIGCONT after any
// other stop sets the keyboard mode again and reports seContinued; SIGWINCH
// reports seResized. The leave bytes never wait on a terminal that does not
// read (about a second at most). exit() and an uncaught exception call the
// full leave routine (before the runtime's report).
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

// Installs the handlers (signals the program was started with ignored stay
// ignored; see Signals.cpp for the handlers of others that are kept).
void ArmTerminalRestore(const TRestoreHooks& hooks);
// Puts the previous handlers back.
void DisarmTerminalRestore();
// Ends the process through sig's default action (the shell reports
// 128 + sig); returns 128 + sig if that does not end it.
int EndBySignal(int sig);
// True once after each event since the last call.
bool TakeSignalEvent(TSignalEvent event);

}  // namespace vt
