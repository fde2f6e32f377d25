// Scratch folders, folder snapshots, program runs on a pseudo-terminal or
// pipes, and tmux sessions for the hardening tests.
#include "HardeningKit.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace vt::test {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the caller's strings, so `strings` must outlive the result and stay
// unchanged. The closing nullptr is the end mark execve needs for both argv and envp.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// Reads what fd has now; false at end of file or on an error.
bool Drain(int fd, std::string& out) {
  char buffer[65536];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  // An interrupted read, or an empty one on a non-blocking descriptor, still counts as open; 0
  // bytes read means the end.
  return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look after the deadline, so a condition met during the final sleep still counts and a
  // wait of 0 seconds still tests once.
  return done();
}

// The exit status is not passed on: a command that fails silently and a popen that fails both give
// an empty string.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

TScratch::TScratch(const std::string& name)
    : Dir_("hardening-" + name), Root(Dir_.Path()), Show(Root / "show"), Home(Root / "home") {
  fs::create_directories(Home);
  // Without `recursive` only the files at the top would be copied and subfolders such as gfx would
  // be missing.
  fs::copy(VT_SHOW_DIR, Show, fs::copy_options::recursive);
}

TTreeState SnapshotTree(const fs::path& root) {
  TTreeState state;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    // lstat describes a link itself, not its target. An entry that vanished after being listed is
    // left out, so TreeChanges reports it as removed.
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    TEntryState e;
    e.Directory = S_ISDIR(st.st_mode);
    e.Mode = entry.symlink_status().permissions();
    // A folder's own time changes with its entries, which are compared.
    if (!e.Directory) e.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    if (S_ISLNK(st.st_mode)) {
      e.Bytes = "-> " + fs::read_symlink(entry.path()).string();  // never followed
    } else if (S_ISREG(st.st_mode)) {
      // Only regular files are read, as opening a FIFO could wait for a writer. Other kinds keep
      // empty Bytes and are compared by mode and time.
      e.Bytes = ReadText(entry.path());
    }
    state[fs::relative(entry.path(), root).string()] = std::move(e);
  }
  return state;
}

// The first pass finds removed and changed entries, the second the created ones, each in name
// order. A renamed file therefore gives two lines, one removed and one created.
std::vector<std::string> TreeChanges(const TTreeState& before, const TTreeState& after) {
  std::vector<std::string> changes;
  for (const auto& [name, state] : before) {
    const auto it = after.find(name);
    if (it == after.end()) {
      changes.push_back("removed " + name);
    } else if (!(it->second == state)) {
      changes.push_back("changed " + name);
    }
  }
  for (const auto& [name, state] : after) {
    if (!before.contains(name)) changes.push_back("created " + name + " (" + std::to_string(state.Bytes.size()) + " bytes)");
  }
  return changes;
}

std::vector<std::string> ShowEnvironment(const TScratch& scratch, const std::vector<std::string>& extra) {
  std::map<std::string, std::string> env = {
      {"PATH", "/usr/bin:/bin"},       {"HOME", scratch.Home.string()}, {"TMPDIR", scratch.Home.string()},
      {"TERM", "xterm-256color"},      {"LANG", "C.UTF-8"},             {"SDL_AUDIODRIVER", "dummy"},
  };
  for (const std::string& e : extra) {
    const auto eq = e.find('=');
    // "VORTHALUNE_DATA=" has its '=' at 15 and a size of 16, so the name is erased. Only the first
    // '=' splits, so "A=b=c" sets A to "b=c".
    if (eq + 1 == e.size()) {
      env.erase(e.substr(0, eq));
    } else {
      env[e.substr(0, eq)] = e.substr(eq + 1);
    }
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// A program killed by SIGKILL gives 128 + 9 = 137. The WaitStatus of -1 that a run starts with,
// kept when no terminal or pipe could be made, gives -1.
int ShellStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

TPtyRun RunInPty(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
                 int cols, int rows, int timeoutSeconds) {
  TPtyRun run;
  int master = -1, slave = -1;
  winsize size{};
  // The fields of winsize hold 16 bits, so 65535 is the largest size that arrives unchanged.
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) return run;
  ::tcgetattr(slave, &run.Before);
  // Both arrays are built before the fork, so the child allocates no memory between fork and
  // execve.
  auto args = CStrings(argv);
  auto envp = CStrings(env);
  const pid_t pid = ::fork();
  // Only a session leader can take a controlling terminal, so setsid comes before TIOCSCTTY.
  if (pid == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    // If the slave already is descriptor 0, 1 or 2, closing it would take away one of the
    // program's standard streams.
    if (slave > 2) ::close(slave);
    ::close(master);
    // _exit skips exit handlers and the flushing of stdio buffers inherited from the test. 126 and
    // 127 are the shell's codes for a command that cannot be run or found.
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  // The slave stays open here, so the end of the program is no hang-up and
  // its modes can be read afterwards.
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  const auto end = Clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  // Output is read while the program runs, because a full terminal buffer would block its writes.
  // After a timeout the loop goes on until the killed program is reaped, which also fills in its
  // status and usage.
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) Drain(master, run.Output);
    if (::wait4(pid, &status, WNOHANG, &run.Usage) == pid) break;
    if (Clock::now() > end) {
      run.TimedOut = true;
      ::kill(pid, SIGKILL);
    }
  }
  // The rest of the output, without waiting: the open slave means no end
  // of file, only an empty read.
  for (pollfd p{master, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && Drain(master, run.Output);) {
  }
  run.WaitStatus = status;
  ::tcgetattr(slave, &run.After);
  ::close(master);
  ::close(slave);
  return run;
}

// Compares the four flag words and the control characters; line speeds are left out.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TPlainRun RunPlain(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
                   int timeoutSeconds) {
  TPlainRun run;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return run;
  auto args = CStrings(argv);
  auto envp = CStrings(env);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A session of its own: no controlling terminal to fall back on.
    ::setsid();
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  const auto end = Clock::now() + std::chrono::seconds(timeoutSeconds);
  bool outOpen = true, errOpen = true;
  // The loop ends when both pipes reach their end, which needs the parent's copies of the write
  // ends closed above. Watching both at once keeps a program that fills one pipe from stalling
  // while the other is read.
  while (outOpen || errOpen) {
    // poll skips negative descriptors. A finished pipe left in the list would report its hang-up
    // at once on each turn and make the loop spin.
    pollfd p[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    if (::poll(p, 2, 100) > 0) {
      if (p[0].revents) outOpen = Drain(out[0], run.Out);
      if (p[1].revents) errOpen = Drain(err[0], run.Err);
    }
    if (Clock::now() > end && !run.TimedOut) {
      run.TimedOut = true;
      ::kill(pid, SIGKILL);
    }
  }
  ::close(out[0]);
  ::close(err[0]);
  ::wait4(pid, &run.WaitStatus, 0, &run.Usage);
  return run;
}

TTmux::TTmux(const std::string& command, int cols, int rows) {
  static int counter = 0;
  // The process id separates test processes running in parallel, the counter the sessions within
  // one process.
  Name_ = "vthard" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  // The empty configuration keeps the user's own tmux settings out of the tests.
  Run("-f /dev/null new-session -d -s main -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
      Quote(command));
  Run("set -sg escape-time 10");
}

TTmux::~TTmux() { Run("kill-server"); }

// `args` is read by the shell, so callers must quote what it could expand, as Display does with
// its #{...} formats.
std::string TTmux::Run(const std::string& args) const { return Shell("tmux -L " + Name_ + " " + args + " 2>/dev/null"); }

std::string TTmux::Capture(bool escapes) const {
  // -N keeps trailing spaces; without it PaintedCells would take painted blanks at the end of a
  // row for cells never drawn.
  return Run(std::string("capture-pane -p -N ") + (escapes ? "-e " : "") + "-t main");
}

std::string TTmux::Display(const std::string& format) const {
  std::string s = Run("display -p -t main " + Quote(format));
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// The keys go in unquoted, so "Escape q" sends two keys.
void TTmux::Keys(const std::string& keys) const { Run("send-keys -t main " + keys); }

void TTmux::Resize(int cols, int rows) const {
  Run("resize-window -t main -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

// Empty lines before the last text stay, so an index is still a screen row: "A  \n\nB\n\n" gives
// "A", "" and "B".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

fs::path ShowProgram() { return fs::path(VT_SHOW_DIR) / "vorthalune"; }

void TShowSession::Start(const fs::path& program, const std::string& command, bool jobControl,
                         const std::string& env, int cols, int rows) {
  if (program.filename() != "vorthalune") fs::copy_file(program, Scratch.Show / program.filename());
  std::string run = command;
  const std::string name = "./" + program.filename().string();
  // "PROGRAM --steps 30" becomes "./vorthalune --steps 30". The result is put inside sh -c '...',
  // so `command` must hold no single quotes.
  for (std::size_t at; (at = run.find("PROGRAM")) != std::string::npos;) run.replace(at, 7, name);
  std::ofstream script(Scratch.Root / "run.sh");
  script << "ulimit -c 0\n"
         << "cd '" << Scratch.Show.string() << "'\n"
         << "printf '\\033]2;" << kUserTitle << "\\007'\n"
         << "echo BEFORE-MARK\n"
         << "stty -a > ../before.txt\n"
         << "stty -g > ../before.stty\n"
         << (jobControl ? "set -m\n" : "") << env << "\n"
         << "sh -c 'echo $$ > ../pid.txt; " << run << "'\n";
  // The modes are recorded before the user's are put back, so stopped.txt shows what the program
  // left. fg returns the continued program's status, which the `echo $?` after it then writes.
  if (jobControl) {
    script << "echo $? > ../stopped-rc.txt\n"
           << "stty -a > ../stopped.txt\n"
           // As an interactive shell does for a stopped job, whatever stopped it.
           << "stty \"$(cat ../before.stty)\"\n"
           << "echo STOPPED-MARK\n"
           << "while [ ! -e ../go ]; do sleep 0.05; done\n"
           << "fg >/dev/null\n";
  }
  // rc.txt appears by a rename after after.txt is written, so once it exists both are complete.
  // The final sleep keeps the pane open for captures.
  script << "echo $? > ../rc.tmp\n"
         << "stty -a > ../after.txt\n"
         << "mv ../rc.tmp ../rc.txt\n"
         << "echo DONE-MARK\n"
         << "exec sleep 600\n";
  // Closing flushes the script to disk before bash starts to read it.
  script.close();
  Tmux.emplace("env -i PATH=/usr/bin:/bin HOME=" + Scratch.Home.string() +
                   " TERM=screen LANG=C.UTF-8 SDL_AUDIODRIVER=dummy bash " + (Scratch.Root / "run.sh").string(),
               cols, rows);
}

bool TShowSession::Showing() const {
  return Tmux->Display("#{alternate_on}") == "1" && Tmux->Display("#{pane_title}").find("FPS: ") != std::string::npos;
}

std::string TShowSession::File(const char* file) const {
  std::string s = ReadText(Scratch.Root / file);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// The id is that of the sh around the command, and the program's own only if that shell replaces
// itself with it, as `exec` does. An empty file gives 0, which kill would take as the caller's own
// process group.
pid_t TShowSession::Pid() const { return std::atoi(File("pid.txt").c_str()); }

void TShowSession::ExpectRestored(const char* stopModes) const {
  // Without this, two empty records would compare as equal modes.
  EXPECT_FALSE(File("before.txt").empty());
  // The window size is the terminal's to change, not a mode.
  const std::regex size("rows [0-9]+; columns [0-9]+; ");
  EXPECT_EQ(std::regex_replace(File("before.txt"), size, ""), std::regex_replace(File(stopModes), size, ""))
      << "terminal modes changed";
  EXPECT_EQ(Tmux->Display("#{alternate_on}"), "0") << "still on the alternate screen";
  EXPECT_EQ(Tmux->Display("#{cursor_flag}"), "1") << "cursor hidden";
  EXPECT_EQ(Tmux->Display("#{pane_title}"), kUserTitle) << "title not given back";
  // Five flags in one string, so a failure shows which is on: "01000" means cursor keys left in
  // application mode.
  EXPECT_EQ(Tmux->Display("#{insert_flag}#{keypad_cursor_flag}#{keypad_flag}#{origin_flag}#{mouse_any_flag}"), "00000");
  EXPECT_EQ(Tmux->Display("#{wrap_flag}"), "1");
}

std::vector<std::string> TShowSession::ScreenAfter() const {
  // A colour still set would put an escape sequence into the DONE-MARK line, which then no longer
  // equals the plain text.
  const std::vector<std::string> coloured = Lines(Tmux->Capture(true));
  if (!coloured.empty()) {
    EXPECT_EQ(coloured.back(), "DONE-MARK") << "colours left set";
  }
  return Lines(Tmux->Capture());
}

bool HaveTmux() { return !Shell("command -v tmux").empty(); }

// Walks the capture as a terminal would, following the cell position and whether a background is
// set; the state carries over line ends. Cells the capture does not reach stay false.
std::vector<std::vector<bool>> PaintedCells(const std::string& capture, int cols, int rows) {
  std::vector<std::vector<bool>> painted(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(cols)));
  bool background = false;  // the current background is one of the program's
  int x = 0, y = 0;
  for (std::size_t i = 0; i < capture.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t m = capture.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      if (m == std::string::npos) break;
      if (capture[m] == 'm') {
        std::vector<int> params;
        std::stringstream list(capture.substr(i + 2, m - i - 2));
        for (std::string p; std::getline(list, p, ';');) params.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
        // "ESC[m" has no parameters and means a reset, like 0.
        if (params.empty()) params.push_back(0);
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          if (p == 0 || p == 49) background = false;
          if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) background = true;
          if (p == 38 || p == 48) {
            if (p == 48) background = true;
            // Skips the colour's own numbers: two for 5;n, four for 2;r;g;b. In 38;5;44 the 44
            // would otherwise pass for a background, and in 48;5;49 the 49 would clear the one
            // just set.
            k += (k + 1 < params.size() && params[k + 1] == 5) ? 2 : 4;
          }
        }
      }
      i = m;
      continue;
    }
    if (c == '\n') {
      ++y;
      x = 0;
      continue;
    }
    // Only a character's first byte moves x, so each character counts as one cell.
    if ((c & 0xC0) == 0x80) continue;  // inside a UTF-8 character
    if (y < rows && x < cols) painted[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = background;
    ++x;
  }
  return painted;
}

std::optional<fs::path> CrashTestProgram() {
#ifdef VT_CRASH_TEST_PROGRAM
  // The path is fixed at build time and returned without checking that the file exists.
  return fs::path(VT_CRASH_TEST_PROGRAM);
#else
  return std::nullopt;
#endif
}

}  // namespace vt::test
