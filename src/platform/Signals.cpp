// Signal, exit and terminate handlers that put the terminal back.
#include "platform/Signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/Terminal.h"

namespace vt {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS,
                               SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kEndCount = sizeof kEndSignals / sizeof kEndSignals[0];

// Plain data only: read by handlers at any moment.
struct TRestoreState {
  int Fd;
  char Leave[256];
  std::size_t LeaveLength;
  char Enter[256];
  std::size_t EnterLength;
  void (*FullLeave)();
  struct sigaction Previous[kEndCount];
  struct sigaction PreviousTstp, PreviousWinch, PreviousCont;
  std::terminate_handler PreviousTerminate;
};
TRestoreState gState{};
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
bool gAtExitRegistered = false;

void LeaveFromHandler() {
  WriteAll(gState.Fd, gState.Leave, gState.LeaveLength);
  LeaveInputMode();
  RestoreStderr();
}

void OnEndSignal(int sig) {
  const int saved = errno;
  if (gArmed) {
    gArmed = 0;
    LeaveFromHandler();
  }
  // Default action once this handler returns (the signal is blocked until
  // then): the process ends the way it would have without us.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
  errno = saved;
}

void OnStop(int) {
  const int saved = errno;
  if (gArmed) LeaveFromHandler();
  // Stop for real: default action, unblocked, then our handler again.
  struct sigaction dfl {}, ours {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  // Continued.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  if (gArmed) {
    ReapplyInputMode();
    WriteAll(gState.Fd, gState.Enter, gState.EnterLength);
    gContinued = 1;
  }
  errno = saved;
}

void OnResize(int) { gResized = 1; }
void OnContinue(int) { gContinued = 1; }

void OnExit() {
  if (gArmed && gState.FullLeave) gState.FullLeave();
}

void OnTerminate() {
  // Restore first so the runtime's report lands on a normal screen.
  if (gArmed && gState.FullLeave) gState.FullLeave();
  std::terminate_handler previous = gState.PreviousTerminate;
  if (previous) previous();
  std::abort();
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, nullptr, previous);
  if (previous->sa_handler == SIG_IGN) return;  // e.g. SIGHUP under nohup
  sigaction(sig, &sa, nullptr);
}

void CopyBytes(std::string_view from, char* to, std::size_t& length) {
  length = from.size() < 255 ? from.size() : 255;
  std::memcpy(to, from.data(), length);
}

}  // namespace

void ArmTerminalRestore(const TRestoreHooks& hooks) {
  if (gArmed) DisarmTerminalRestore();
  gState.Fd = hooks.Fd;
  CopyBytes(hooks.LeaveBytes, gState.Leave, gState.LeaveLength);
  CopyBytes(hooks.EnterBytes, gState.Enter, gState.EnterLength);
  gState.FullLeave = hooks.FullLeave;
  for (int i = 0; i < kEndCount; ++i) Install(kEndSignals[i], OnEndSignal, 0, &gState.Previous[i]);
  Install(SIGTSTP, OnStop, SA_RESTART, &gState.PreviousTstp);
  Install(SIGWINCH, OnResize, SA_RESTART, &gState.PreviousWinch);
  Install(SIGCONT, OnContinue, SA_RESTART, &gState.PreviousCont);
  gState.PreviousTerminate = std::set_terminate(OnTerminate);
  if (!gAtExitRegistered) {
    std::atexit(OnExit);
    gAtExitRegistered = true;
  }
  gArmed = 1;
}

void DisarmTerminalRestore() {
  if (!gArmed) return;
  gArmed = 0;
  for (int i = 0; i < kEndCount; ++i) sigaction(kEndSignals[i], &gState.Previous[i], nullptr);
  sigaction(SIGTSTP, &gState.PreviousTstp, nullptr);
  sigaction(SIGWINCH, &gState.PreviousWinch, nullptr);
  sigaction(SIGCONT, &gState.PreviousCont, nullptr);
  std::set_terminate(gState.PreviousTerminate);
}

bool TakeSignalEvent(TSignalEvent event) {
  volatile sig_atomic_t& flag = event == TSignalEvent::seResized ? gResized : gContinued;
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace vt
