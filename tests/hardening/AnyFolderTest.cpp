// The program started as a user would, from any folder: from /, from HOME,
// through a link on PATH and from an installed tree laid out by hand, a
// short recording is byte for byte the one made in the show folder and the
// current folder gets nothing but that recording. A missing data folder or
// picture stops the start with the line naming the file and the folder, and
// strace sees every show file opened by its absolute path, none written.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "HardeningKit.h"
#include "common/StartReports.h"

namespace vt::test {
namespace {

const std::vector<std::string> kRecordArgs = {"--steps", "300", "--seed", "3"};

// The names in a folder (not below it).
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TPlainRun Record(std::vector<std::string> words, const std::string& cast, const fs::path& cwd,
                 const std::vector<std::string>& env) {
  words.push_back("--record");
  words.push_back(cast);
  words.insert(words.end(), kRecordArgs.begin(), kRecordArgs.end());
  return RunPlain(words, cwd, env, 60);
}

TEST(AnyFolder, RecordsTheSameShowAndWritesOnlyTheRecording) {
  TScratch scratch("any-folder");
  const std::vector<std::string> env = ShowEnvironment(scratch);
  const TPlainRun reference = Record({(scratch.Show / "vorthalune").string()}, "../ref.cast", scratch.Show, env);
  ASSERT_EQ(ShellStatus(reference.WaitStatus), 0) << reference.Err;
  const std::string expected = ReadText(scratch.Root / "ref.cast");
  ASSERT_FALSE(expected.empty());

  // A link on PATH, and an installed tree under a prefix of its own.
  fs::create_directories(scratch.Root / "links");
  fs::create_symlink(scratch.Show / "vorthalune", scratch.Root / "links" / "vorthalune");
  const fs::path prefix = scratch.Root / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "lib/vorthalune");
  fs::create_directories(prefix / "share/vorthalune");
  fs::copy_file(scratch.Show / "vorthalune", prefix / "bin/vorthalune");
  fs::copy_file(scratch.Show / "libCorvaneEx.so", prefix / "lib/vorthalune/libCorvaneEx.so");
  fs::copy(scratch.Show / "gfx", prefix / "share/vorthalune/gfx", fs::copy_options::recursive);
  fs::copy_file(scratch.Show / "vorthalune.it", prefix / "share/vorthalune/vorthalune.it");
  fs::create_directories(scratch.Root / "work");

  struct TCase {
    const char* Name;
    fs::path Cwd;
    std::vector<std::string> Argv;  // the program's words, then the recording's path
  };
  const std::string fromPath = "PATH=" + (scratch.Root / "links").string() + ":/usr/bin:/bin";
  const std::string atRoot = (scratch.Root / "root.cast").string();
  for (const TCase& c :
       {TCase{"root", "/", {(scratch.Show / "vorthalune").string(), atRoot}},
        TCase{"home", scratch.Home, {(scratch.Show / "vorthalune").string(), "x.cast"}},
        TCase{"link on PATH", scratch.Root / "work", {"/usr/bin/env", fromPath, "vorthalune", "x.cast"}},
        TCase{"installed prefix", scratch.Home, {(prefix / "bin/vorthalune").string(), "x.cast"}}}) {
    SCOPED_TRACE(c.Name);
    const std::set<std::string> before = Listing(c.Cwd);
    const TPlainRun run = Record(std::vector<std::string>(c.Argv.begin(), c.Argv.end() - 1), c.Argv.back(), c.Cwd, env);
    ASSERT_EQ(ShellStatus(run.WaitStatus), 0) << run.Err;
    const fs::path cast = c.Cwd / c.Argv.back();  // an absolute path stays itself
    EXPECT_TRUE(ReadText(cast) == expected) << "the recording differs";
    std::set<std::string> after = Listing(c.Cwd);
    if (c.Argv.back() != atRoot) {
      EXPECT_EQ(after.erase("x.cast"), 1u);
    }
    EXPECT_EQ(after, before);
    fs::remove(cast);
  }
}

// The stderr line's last line, the status, and the current folder (HOME)
// as it was.
struct TStop {
  int Status = -1;
  std::string LastLine;
  std::vector<std::string> Changes;
};

TStop StopFromHome(const TScratch& scratch, const std::vector<std::string>& extraEnv) {
  const TTreeState home = SnapshotTree(scratch.Home);
  const TPlainRun run =
      Record({(scratch.Show / "vorthalune").string()}, "x.cast", scratch.Home, ShowEnvironment(scratch, extraEnv));
  TStop stop;
  stop.Status = ShellStatus(run.WaitStatus);
  const std::vector<std::string> lines = Lines(run.Err);
  stop.LastLine = lines.empty() ? "" : lines.back();
  stop.Changes = TreeChanges(home, SnapshotTree(scratch.Home));
  return stop;
}

TEST(AnyFolder, AMissingDataFolderOrPictureIsNamedWithItsFolder) {
  {
    SCOPED_TRACE("data folder missing");
    TScratch scratch("any-folder-nodata");
    const fs::path missing = scratch.Root / "moved-away";
    const TStop stop = StopFromHome(scratch, {"VORTHALUNE_DATA=" + missing.string()});
    EXPECT_EQ(stop.Status, 1);
    EXPECT_EQ(stop.LastLine, MissingFileReport("gfx/vorthalune.gfx", missing, true));
    EXPECT_EQ(stop.Changes, std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("picture missing");
    TScratch scratch("any-folder-nopicture");
    fs::remove(scratch.Show / "gfx" / "iniTop.tga");
    const TStop stop = StopFromHome(scratch, {});
    EXPECT_EQ(stop.Status, 1);
    EXPECT_EQ(stop.LastLine, PictureReport("Cannot open file \"gfx\\iniTop.tga\". No such file or directory",
                                           "gfx/iniTop.tga", scratch.Show));
    EXPECT_EQ(stop.Changes, std::vector<std::string>{});
  }
}

// Each successful or failed openat: its path and whether it asked to write.
struct TOpen {
  std::string Path;
  bool Writes = false;
  bool Failed = false;
};

std::vector<TOpen> Opens(const std::string& trace) {
  static const std::regex call(R"re(^\d+ +openat\([^,]+, "([^"]*)", ([^)]*)\) += (-?\d+))re");
  std::vector<TOpen> opens;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, call)) continue;
    const std::string flags = m[2];
    const bool writes = flags.find("O_WRONLY") != std::string::npos || flags.find("O_RDWR") != std::string::npos ||
                        flags.find("O_CREAT") != std::string::npos || flags.find("O_TRUNC") != std::string::npos;
    opens.push_back(TOpen{m[1], writes, std::stol(m[3]) < 0});
  }
  return opens;
}

TEST(AnyFolder, StraceSeesTheShowsFilesOpenedByAbsolutePathAndNoneWritten) {
  if (Shell("command -v strace").empty()) GTEST_SKIP() << "strace not installed";
  if (Shell("strace -qq -o /dev/null true && echo traced") != "traced\n") GTEST_SKIP() << "tracing not allowed here";
  TScratch scratch("any-folder-strace");
  const fs::path trace = scratch.Root / "trace.txt";
  const TPtyRun run = RunInPty({"/usr/bin/strace", "-f", "-qq", "-o", trace.string(), "-e", "trace=openat",
                                (scratch.Show / "vorthalune").string(), "--steps", "30"},
                               scratch.Home, ShowEnvironment(scratch));
  ASSERT_FALSE(run.TimedOut);
  EXPECT_EQ(ShellStatus(run.WaitStatus), 0);
  const std::string show = ProgramPath(scratch.Show) + "/";
  std::set<std::string> shown;  // the show's files opened, below its folder
  for (const TOpen& open : Opens(ReadText(trace))) {
    SCOPED_TRACE(open.Path);
    EXPECT_EQ(open.Path.front(), '/') << "opened by a relative name";
    const bool device = open.Path == "/dev/null" || open.Path == "/dev/tty" || open.Path.rfind("/dev/pts/", 0) == 0;
    EXPECT_TRUE(!open.Writes || device) << "opened for writing";
    if (open.Path.rfind(show, 0) == 0 && !open.Failed) shown.insert(open.Path.substr(show.size()));
    const fs::path name(open.Path);
    if (name.extension() == ".tga" || name.extension() == ".gfx" || name.extension() == ".it" ||
        name.filename() == "libCorvaneEx.so") {
      EXPECT_EQ(open.Path.rfind(show, 0), 0u) << "a show file outside the show's folder";
    }
  }
  for (const char* file : {"libCorvaneEx.so", "gfx/vorthalune.gfx", "vorthalune.it", "gfx/font0.tga"}) {
    EXPECT_TRUE(shown.contains(file)) << file << " not opened below " << show;
  }
}

}  // namespace
}  // namespace vt::test
