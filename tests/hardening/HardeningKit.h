// What the hardening tests share: a scratch copy of the show folder, a
// snapshot of a whole folder to prove that nothing was written, the
// program run in a pseudo-terminal or with plain pipes, and tmux sessions.
#pragma once

#include <sys/resource.h>
#include <termios.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt::test {

namespace fs = std::filesystem;

// Polls `done` every 50 ms for up to `seconds`.
bool WaitFor(const std::function<bool()>& done, double seconds = 60);
// Runs a shell command and returns what it printed on stdout.
std::string Shell(const std::string& command);

// A scratch folder for one test: Root/show is a copy of the build's show
// folder, Root/home stands in for HOME and TMPDIR. Removed afterwards.
class TScratch {
 public:
  explicit TScratch(const std::string& name);

 private:
  TTempDir Dir_;  // before Root, which is its path

 public:
  const fs::path Root, Show, Home;
};

// Every file and folder under a root, with its bytes, mode and change time:
// a rewrite with the same bytes counts as a change too.
struct TEntryState {
  bool Directory = false;
  std::string Bytes;
  fs::perms Mode{};
  std::int64_t ModifiedNs = 0;
  friend bool operator==(const TEntryState&, const TEntryState&) = default;
};
using TTreeState = std::map<std::string, TEntryState>;
TTreeState SnapshotTree(const fs::path& root);
// One line per created, removed or changed entry; empty when equal.
std::vector<std::string> TreeChanges(const TTreeState& before, const TTreeState& after);

// The environment the program gets in these tests: a terminal type, HOME
// and TMPDIR in the scratch folder, the dummy sound driver, then `extra`
// ("NAME=value"; "NAME=" alone removes NAME).
std::vector<std::string> ShowEnvironment(const TScratch& scratch, const std::vector<std::string>& extra = {});

// Exit status as a shell reports it: the code, or 128 + the signal.
int ShellStatus(int waitStatus);

struct TPtyRun {
  int WaitStatus = -1;
  bool TimedOut = false;
  std::string Output;       // everything the program wrote on the terminal
  termios Before{}, After{};  // the terminal's modes before and after
  rusage Usage{};             // of the program (ru_maxrss: its peak resident size in KiB)
};
// Runs argv in `cwd` on a new pseudo-terminal of cols x rows (stdin,
// stdout and stderr on it, the terminal as controlling terminal), reading
// its output until it exits; killed after `timeoutSeconds`.
TPtyRun RunInPty(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
                 int cols = 80, int rows = 52, int timeoutSeconds = 120);
// The terminal modes that a program could leave changed.
bool SameModes(const termios& a, const termios& b);

struct TPlainRun {
  int WaitStatus = -1;
  bool TimedOut = false;
  std::string Out, Err;
  rusage Usage{};  // of the program (ru_maxrss: its peak resident size in KiB)
};
// Runs argv with stdin from /dev/null and stdout and stderr into pipes.
TPlainRun RunPlain(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
                   int timeoutSeconds = 300);

// A detached tmux session on a server of its own, cols x rows, running
// `command`; escape-time 10 ms so Escape arrives at once.
class TTmux {
 public:
  TTmux(const std::string& command, int cols, int rows);
  ~TTmux();
  TTmux(const TTmux&) = delete;
  TTmux& operator=(const TTmux&) = delete;
  std::string Run(const std::string& args) const;
  // The pane's text; with escapes the colours are included (capture-pane -e).
  std::string Capture(bool escapes = false) const;
  std::string Display(const std::string& format) const;
  void Keys(const std::string& keys) const;
  void Resize(int cols, int rows) const;

 private:
  std::string Name_;
};

bool HaveTmux();

// The lines of a screen capture, trailing spaces and empty last lines dropped.
std::vector<std::string> Lines(const std::string& text);

// The title the user's terminal has before the program starts.
inline constexpr const char* kUserTitle = "user title";

// The program run from a script in a tmux pane of its own (HOME in the
// scratch folder, TERM=screen, the dummy sound driver): the script sets the
// user's title, prints BEFORE-MARK, records `stty -a` in before.txt, runs
// the program (its process id in pid.txt), then writes the exit status to
// rc.txt, the modes to after.txt and prints DONE-MARK. With job control on
// (for Ctrl-Z) the program gets a process group of its own as in an
// interactive shell; once stopped the script records stopped-rc.txt and
// stopped.txt, puts the user's modes back (as an interactive shell does),
// prints STOPPED-MARK and continues it with fg when the file "go" appears.
class TShowSession {
 public:
  explicit TShowSession(const std::string& name) : Scratch(name) {}
  // `program` is copied into the show folder when it is not the show's own.
  // `command` is the shell text run for the program; "PROGRAM" in it stands
  // for ./ and the program's name.
  void Start(const fs::path& program, const std::string& command, bool jobControl = false,
             const std::string& env = "", int cols = 80, int rows = 52);
  // The show's picture is up (alternate screen, frame rate in the title).
  bool Showing() const;
  bool Has(const char* file) const { return fs::exists(Scratch.Root / file); }
  std::string File(const char* file) const;
  pid_t Pid() const;
  // Modes (as in `stopModes`), screen, cursor, title and keyboard flags are
  // as the user had them (gtest expectations).
  void ExpectRestored(const char* stopModes = "after.txt") const;
  // The normal screen's lines; expects the marks after the end to be in the
  // default colours.
  std::vector<std::string> ScreenAfter() const;

  TScratch Scratch;
  std::optional<TTmux> Tmux;
};

// The show's program in the build's show folder.
fs::path ShowProgram();

// Per cell of a `capture-pane -e` screen: true where the program painted a
// background colour of its own (the show paints every cell of its picture;
// cells it never drew keep the terminal's default). Rows of cols cells.
std::vector<std::vector<bool>> PaintedCells(const std::string& captureWithEscapes, int cols, int rows);

// The test build of the program with the crash trigger, or nullopt.
std::optional<fs::path> CrashTestProgram();

}  // namespace vt::test
