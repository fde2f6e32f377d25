// A small program on the terminal host for the tty tests: loading text,
// then an 80 by 50 picture until Escape, or one of the other ways out.
//   console_demo MODE PIDFILE
//   MODE: show (Escape ends it), stop (stop message, then exit), exit
//   (exit() with the console still alive), throw (uncaught exception in
//   the loop), crash (SIGSEGV in the loop). "job-MODE" runs MODE in a
//   child process group of its own, in the terminal's foreground, the way
//   a job-control shell would: only then can a stop signal stop it.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/Exception.h"
#include "console/TerminalHost.h"
#include "console/WinConsole.h"

using namespace vt;

namespace {

// Waits for the child to end (not merely stop) and ends the same way.
int RunAsJob() {
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    setpgid(0, 0);
    return -1;  // the child goes on with the show
  }
  setpgid(child, child);
  tcsetpgrp(STDIN_FILENO, child);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  tcsetpgrp(STDIN_FILENO, getpgrp());
  if (WIFSIGNALED(status)) {
    std::signal(WTERMSIG(status), SIG_DFL);
    std::raise(WTERMSIG(status));
  }
  return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[1];
  if (mode.rfind("job-", 0) == 0) {
    mode = mode.substr(4);
    if (const int rc = RunAsJob(); rc >= 0) return rc;
  }
  const char* colorterm = std::getenv("COLORTERM");
  TTerminalHostSettings settings;
  settings.ColorMode = AutoColorMode(colorterm ? colorterm : "");
  settings.Title = "console demo";
  std::unique_ptr<TWinConsole> console;
  try {
    console = std::make_unique<TWinConsole>(std::make_unique<TTerminalHost>(settings));
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  if (FILE* f = std::fopen(argv[2], "w")) {
    std::fprintf(f, "%d\n", static_cast<int>(getpid()));
    std::fclose(f);
  }
  console->WriteLn("Loading...");
  if (mode == "stop") {
    console->SetAutoFlush(false);
    console->WriteLn("Could not load the music.");
    console->Flush();
    console.reset();
    std::exit(0);
  }
  if (mode == "exit") {
    console->WriteLn("Leaving through exit()");
    std::exit(0);
  }
  console->SetAutoFlush(false);
  console->SetMoveCursor(false);
  console->SetWidth(80);
  console->SetHeight(50);
  console->SetWindowRect({0, 0, 79, 49});
  for (int frame = 0;; ++frame) {
    auto cells = console->Cells();
    for (int y = 0; y < 50; ++y) {
      char label[16];
      std::snprintf(label, sizeof label, "ROW%02d", y);
      for (int x = 0; x < 80; ++x) {
        TConsoleCell& c = cells[y * 80 + x];
        c.Char = x < 5 ? static_cast<std::uint8_t>(label[x])
                       : static_cast<std::uint8_t>(0xB0 + (x + y + frame) % 3);
        c.Attr = static_cast<std::uint16_t>(x < 5 ? 0x0F : ((x + frame) % 16) | (y % 8) << 4);
      }
    }
    console->Flush();
    console->SetTitle("console demo    FPS: " + std::to_string(frame));
    if (frame == 20 && mode == "throw") throw Exception("Demo failure in the loop");
    if (frame == 20 && mode == "crash") std::raise(SIGSEGV);
    if (console->Host().EscapePressed()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  console.reset();
  return 0;
}
