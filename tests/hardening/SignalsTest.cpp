// Signals against the real program. In tmux: every signal whose default
// action ends the process, sent while the terminal has stopped reading
// (its tmux server stopped, the program blocked writing a frame), ends the
// program at once with the signal's status, and the terminal is whole once
// it reads again; a stop the program cannot see (SIGSTOP) and fg leave
// Escape working. Offline: an interrupt, SIGTERM or SIGHUP cuts the
// recording, which stays complete, with the signal's status; a signal the
// program was started with ignored (nohup) stays ignored; a video cut by
// SIGINT or SIGTERM plays up to where it stopped.
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <ostream>
#include <thread>

#include "CastFile.h"
#include "HardeningKit.h"
#include "VideoRead.h"

namespace vt::test {
namespace {

using namespace std::chrono_literals;

struct TLiveCase {
  const char* Name;
  int Signal;
};
void PrintTo(const TLiveCase& c, std::ostream* os) { *os << c.Name; }

// The terminal's reader stopped for as long as this lives.
class TStoppedReader {
 public:
  explicit TStoppedReader(pid_t server) : Server_(server) { ::kill(Server_, SIGSTOP); }
  ~TStoppedReader() { Resume(); }
  TStoppedReader(const TStoppedReader&) = delete;
  TStoppedReader& operator=(const TStoppedReader&) = delete;
  void Resume() {
    if (Server_ > 0) ::kill(Server_, SIGCONT);
    Server_ = -1;
  }

 private:
  pid_t Server_;
};

// The program's main thread waits in write(): its terminal is full.
bool BlockedWriting(pid_t pid) {
  const std::string call = ReadText("/proc/" + std::to_string(pid) + "/syscall");
  return call.rfind(std::to_string(SYS_write) + " ", 0) == 0;
}

class SignalOnAStoppedTerminal : public ::testing::TestWithParam<TLiveCase> {};

TEST_P(SignalOnAStoppedTerminal, EndsAtOnceAndTheTerminalIsWhole) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  const TLiveCase& c = GetParam();
  TShowSession run(c.Name);
  run.Start(ShowProgram(), "exec PROGRAM --steps 3000");
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); }, 30)) << run.Tmux->Capture();
  const pid_t server = std::atoi(run.Tmux->Display("#{pid}").c_str());
  ASSERT_GT(server, 0);
  {
    TStoppedReader paused(server);
    ASSERT_TRUE(WaitFor([&] { return BlockedWriting(run.Pid()); }, 10)) << "the program never waited on the terminal";
    ASSERT_EQ(::kill(run.Pid(), c.Signal), 0);
    // Ended while the terminal still reads nothing: the leave bytes did not wait.
    EXPECT_TRUE(WaitFor([&] { return run.Has("rc.txt"); }, 3)) << "the signal did not end the program";
  }
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); }, 10));
  EXPECT_EQ(run.File("rc.txt"), std::to_string(128 + c.Signal));
  ASSERT_TRUE(WaitFor([&] { return run.Tmux->Capture().find("DONE-MARK") != std::string::npos; }, 10))
      << run.Tmux->Capture();
  run.ExpectRestored();
  const std::vector<std::string> screen = Lines(run.Tmux->Capture());
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen.front(), "BEFORE-MARK");
}

INSTANTIATE_TEST_SUITE_P(Hardening, SignalOnAStoppedTerminal,
                         ::testing::Values(TLiveCase{"Sigusr1", SIGUSR1}, TLiveCase{"Sigusr2", SIGUSR2},
                                           TLiveCase{"Sigalrm", SIGALRM}, TLiveCase{"Sigpipe", SIGPIPE},
                                           TLiveCase{"Sigxcpu", SIGXCPU}, TLiveCase{"Sigterm", SIGTERM},
                                           TLiveCase{"Sigint", SIGINT}, TLiveCase{"Sighup", SIGHUP}),
                         [](const ::testing::TestParamInfo<TLiveCase>& p) { return std::string(p.param.Name); });

// kill -STOP, then fg from a shell that put its own modes back meanwhile:
// the keyboard mode is set again, the picture drawn anew, Escape ends.
TEST(StopSignalAndContinue, EscapeStillEndsTheShow) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TShowSession run("sigstop");
  run.Start(ShowProgram(), "exec PROGRAM --steps 3000", true);
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); }, 30)) << run.Tmux->Capture();
  ASSERT_EQ(::kill(run.Pid(), SIGSTOP), 0);
  ASSERT_TRUE(WaitFor([&] { return run.Tmux->Capture().find("STOPPED-MARK") != std::string::npos; }, 10))
      << run.Tmux->Capture();
  WriteText(run.Scratch.Root / "go", "");
  // Drawn anew: the shell's lines on the show's screen are gone.
  EXPECT_TRUE(WaitFor([&] { return run.Tmux->Capture().find("STOPPED-MARK") == std::string::npos; }, 10))
      << run.Tmux->Capture();
  std::this_thread::sleep_for(300ms);
  run.Tmux->Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); }, 10)) << "Escape was not read: " << run.Tmux->Capture();
  EXPECT_EQ(run.File("rc.txt"), "0");
  run.ExpectRestored();
}

struct TOfflineCase {
  const char* Name;
  int Signal;
  bool IgnoredAtStart;  // as nohup (SIGHUP) or a background job of a script (SIGINT) start it
  int Status;
};
void PrintTo(const TOfflineCase& c, std::ostream* os) { *os << c.Name; }

class SignalOffline : public ::testing::TestWithParam<TOfflineCase> {};

// Starts the program in the show folder in a session of its own, with no
// terminal and `ignored` (when not 0) ignored from the start.
pid_t StartOffline(const TScratch& scratch, const std::vector<std::string>& argv, int ignored) {
  const std::vector<std::string> env = ShowEnvironment(scratch);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
    if (ignored != 0) std::signal(ignored, SIG_IGN);
    if (::chdir(scratch.Show.c_str()) != 0) ::_exit(126);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// --steps 3000 records 50 s of the show.
constexpr std::int64_t kWholeRunMicroseconds = 50'000'000;

TEST_P(SignalOffline, CutsTheRecordingWithTheSignalsStatusUnlessIgnored) {
  const TOfflineCase& c = GetParam();
  TScratch scratch(c.Name);
  const fs::path out = scratch.Root / "out";
  fs::create_directory(out);
  const std::vector<std::string> argv = {(scratch.Show / "vorthalune").string(), "--record", (out / "a.cast").string(),
                                         "--steps", "3000"};
  const pid_t pid = StartOffline(scratch, argv, c.IgnoredAtStart ? c.Signal : 0);
  ASSERT_GE(pid, 0);
  // Under way: a megabyte of recording in the folder (under whatever name).
  const bool underWay = WaitFor([&] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(out, error))
      if (entry.file_size(error) > (1u << 20) && !error) return true;
    return false;
  });
  EXPECT_TRUE(underWay);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "ended before the signal";
  ::kill(pid, c.Signal);
  ASSERT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60)) << "still running";
  EXPECT_EQ(ShellStatus(status), c.Status);

  // A valid recording either way, left as the terminal was found.
  const TCastFile cast = ReadCastFile((out / "a.cast").string());
  ASSERT_TRUE(cast.Ok);
  ASSERT_FALSE(cast.Events.empty());
  EXPECT_NE(cast.Events.back().Bytes.find("\x1b[?1049l"), std::string::npos);
  if (c.IgnoredAtStart) {
    EXPECT_EQ(cast.Events.back().Microseconds, kWholeRunMicroseconds);
  } else {
    EXPECT_LT(cast.Events.back().Microseconds, kWholeRunMicroseconds);
  }
}

INSTANTIATE_TEST_SUITE_P(Hardening, SignalOffline,
                         ::testing::Values(TOfflineCase{"Sigint", SIGINT, false, 128 + SIGINT},
                                           TOfflineCase{"Sigterm", SIGTERM, false, 128 + SIGTERM},
                                           TOfflineCase{"Sighup", SIGHUP, false, 128 + SIGHUP},
                                           TOfflineCase{"NohupSighup", SIGHUP, true, 0},
                                           TOfflineCase{"IgnoredSigint", SIGINT, true, 0}),
                         [](const ::testing::TestParamInfo<TOfflineCase>& p) { return std::string(p.param.Name); });

// A video cut 5 s into the whole show by SIGINT or SIGTERM: the signal's
// status, and a file that plays up to the last complete frame (or none).
class SignalVideo : public ::testing::TestWithParam<TOfflineCase> {};

TEST_P(SignalVideo, EndsTheVideoCleanlyWithTheSignalsStatus) {
  const TOfflineCase& c = GetParam();
  TScratch scratch(c.Name);
  const fs::path out = scratch.Root / "out";
  fs::create_directory(out);
  const pid_t pid = StartOffline(scratch, {(scratch.Show / "vorthalune").string(), "--video", (out / "a.mp4").string()}, 0);
  ASSERT_GE(pid, 0);
  std::this_thread::sleep_for(5s);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "ended before the signal";
  ::kill(pid, c.Signal);
  ASSERT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60)) << "still running";
  EXPECT_EQ(ShellStatus(status), c.Status);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(out)) left.push_back(entry.path().filename().string());
  if (left.empty()) return;  // removed: allowed
  ASSERT_EQ(left, std::vector<std::string>{"a.mp4"}) << "a temporary file stayed";
  const TReadVideo v = ReadVideo(out / "a.mp4");
  EXPECT_EQ(v.Error, "");
  EXPECT_GT(v.VideoSeconds, 0);
  EXPECT_LT(v.VideoSeconds, 310.0);
  EXPECT_EQ(static_cast<double>(v.Pts.size()), std::round(v.VideoSeconds * 60));
  EXPECT_NEAR(v.AudioSeconds, v.VideoSeconds, 1.0 / 60);
}

INSTANTIATE_TEST_SUITE_P(Hardening, SignalVideo,
                         ::testing::Values(TOfflineCase{"VideoSigint", SIGINT, false, 128 + SIGINT},
                                           TOfflineCase{"VideoSigterm", SIGTERM, false, 128 + SIGTERM}),
                         [](const ::testing::TestParamInfo<TOfflineCase>& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace vt::test
