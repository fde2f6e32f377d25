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

// Every signal whose default action ends the process (signal(7)), but
// SIGKILL. The interrupts and the crash signals are taken over whatever
// handler they have; the others only from their default action, so a
// handler installed before (a profiler's SIGPROF) stays.
constexpr int kOwnSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS,
                               SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kDefaultSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGIO
                                   SIGIO,
#endif
#ifdef SIGPWR
                                   SIGPWR,
#endif
#ifdef SIGSTKFLT
                                   SIGSTKFLT,
#endif
};

// The bytes to the terminal on the way out take at most this long: a
// paused terminal must not keep a signal from ending the program.
constexpr int kLeaveTimeoutMs = 1000;

// Plain data only: read by handlers at any moment.
struct TRestoreState {
  int Fd;
  char Leave[256];
  std::size_t LeaveLength;
  char Enter[256];
  std::size_t EnterLength;
  void (*FullLeave)();
  bool Taken[NSIG];                // our handler is installed on the signal
  struct sigaction Previous[NSIG];  // what it had before
  std::terminate_handler PreviousTerminate;
};
TRestoreState gState{};
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
bool gAtExitRegistered = false;

void LeaveFromHandler() {
  WriteWithin(gState.Fd, gState.Leave, gState.LeaveLength, kLeaveTimeoutMs);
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
// A continue after a stop the program could not see (SIGSTOP): the shell
// has put its own keyboard mode back meanwhile.
void OnContinue(int) {
  const int saved = errno;
  if (gArmed) ReapplyInputMode();
  gContinued = 1;
  errno = saved;
}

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

enum class TTake { tkAnyHandler, tkDefaultOnly };

// Installs handler on sig; a signal the program was started with ignored
// (SIGHUP under nohup) stays ignored.
void Install(int sig, void (*handler)(int), int flags, TTake take) {
  struct sigaction& previous = gState.Previous[sig];
  gState.Taken[sig] = false;
  if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
  if (take == TTake::tkDefaultOnly && ((previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  gState.Taken[sig] = sigaction(sig, &sa, nullptr) == 0;
}

// Puts the previous action back unless someone replaced ours meanwhile.
void Uninstall(int sig) {
  if (!gState.Taken[sig]) return;
  gState.Taken[sig] = false;
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)) return;
  if (current.sa_handler == OnEndSignal || current.sa_handler == OnStop || current.sa_handler == OnResize ||
      current.sa_handler == OnContinue)
    sigaction(sig, &gState.Previous[sig], nullptr);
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
  for (int sig : kOwnSignals) Install(sig, OnEndSignal, 0, TTake::tkAnyHandler);
  for (int sig : kDefaultSignals) Install(sig, OnEndSignal, 0, TTake::tkDefaultOnly);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig, OnEndSignal, 0, TTake::tkDefaultOnly);
  Install(SIGTSTP, OnStop, SA_RESTART, TTake::tkAnyHandler);
  Install(SIGWINCH, OnResize, SA_RESTART, TTake::tkAnyHandler);
  Install(SIGCONT, OnContinue, SA_RESTART, TTake::tkAnyHandler);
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
  for (int sig = 1; sig < NSIG; ++sig) Uninstall(sig);
  std::set_terminate(gState.PreviousTerminate);
}

int EndBySignal(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  return 128 + sig;
}

bool TakeSignalEvent(TSignalEvent event) {
  volatile sig_atomic_t& flag = event == TSignalEvent::seResized ? gResized : gContinued;
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace vt
