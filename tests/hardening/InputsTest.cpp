// The show's inputs with something else in their place: a FIFO (once a
// wait for ever, Escape ignored), a 10 GB sparse file (the module was read
// whole: 80 s, 16.8 GB) and a folder (a picture said "The file is too
// large"). Each gives its file's message at once and the program stays
// small. A link at the archive's path is never replaced and no archive is
// made outside the show's folder; a terminal of 65535 by 65535 cells is
// drawn on instead of ending in std::bad_alloc.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

#include "HardeningKit.h"
#include "archive/ShowArchive.h"
#include "common/StartReports.h"
#include "graphics/BitmapEx.h"
#include "music/ModuleRenderer.h"

namespace vt::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMessageSeconds = 2;
constexpr long kRssLimitKiB = 100 * 1024;
// A live run also holds the checkpoint builder's copy of the show and its
// checkpoints (about 35 MiB): the live run's budget.
constexpr long kLiveRssLimitKiB = 128 * 1024;
constexpr off_t kSparseBytes = 10LL << 30;

enum class TStandIn { Fifo, Sparse, Folder };

const char* Name(TStandIn s) {
  switch (s) {
    case TStandIn::Fifo: return "Fifo";
    case TStandIn::Sparse: return "Sparse";
    case TStandIn::Folder: return "Folder";
  }
  return "";
}

// Replaces whatever is at `path` by the stand-in; the sparse file is made
// by truncate(2), so it takes no disk space.
void PutInPlace(const fs::path& path, TStandIn standIn) {
  fs::remove_all(path);
  switch (standIn) {
    case TStandIn::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case TStandIn::Sparse:
      WriteText(path, "");
      ASSERT_EQ(::truncate(path.c_str(), kSparseBytes), 0);
      break;
    case TStandIn::Folder: fs::create_directory(path); break;
  }
}

// The stand-in is still there as it was put: nothing deleted or written.
void ExpectStillInPlace(const fs::path& path, TStandIn standIn) {
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
  switch (standIn) {
    case TStandIn::Fifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
    case TStandIn::Sparse: EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_size == kSparseBytes); break;
    case TStandIn::Folder: EXPECT_TRUE(S_ISDIR(st.st_mode) && fs::is_empty(path)); break;
  }
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ------------------------------------------------ the readers themselves

// Every picture loader that opens a file, by its extension.
TEST(InputsInPlace, PictureLoadersRefuseAtOnceWithTheOpenMessage) {
  struct TCase {
    TStandIn StandIn;
    const char* Reason;
  };
  for (const TCase c : {TCase{TStandIn::Fifo, "Not a regular file"}, TCase{TStandIn::Sparse, "The file is too large"},
                        TCase{TStandIn::Folder, "Is a directory"}}) {
    for (const char* name : {"p.tga", "p.jpg", "p.bmp", "p.gif"}) {
      SCOPED_TRACE(std::string(Name(c.StandIn)) + " " + name);
      TWorkDir dir("inputs-picture");
      PutInPlace(name, c.StandIn);
      const auto start = Clock::now();
      TBitmapEx bitmap;
      std::string message;
      try {
        bitmap.LoadFromFileAs(name, ikAuto);
      } catch (const std::exception& e) {
        message = e.what();
      }
      EXPECT_LT(SecondsSince(start), kMessageSeconds);
      // A GIF is only opened, so a big file opens.
      const bool opens = c.StandIn == TStandIn::Sparse && std::string_view(name) == "p.gif";
      EXPECT_EQ(message, opens ? "" : "Cannot open file \"" + std::string(name) + "\". " + c.Reason);
      ExpectStillInPlace(name, c.StandIn);
    }
  }
}

TEST(InputsInPlace, TheModuleIsNotLoadedAndNotRead) {
  for (const TStandIn s : {TStandIn::Fifo, TStandIn::Sparse, TStandIn::Folder}) {
    SCOPED_TRACE(Name(s));
    TWorkDir dir("inputs-module");
    PutInPlace("vorthalune.it", s);
    const auto start = Clock::now();
    TModuleRenderer renderer;  // loads through OpenShowModule
    EXPECT_FALSE(renderer.Load("vorthalune.it"));
    EXPECT_LT(SecondsSince(start), kMessageSeconds);
    ExpectStillInPlace("vorthalune.it", s);
  }
}

// In a show folder (gfx and the module): a FIFO, a folder or a file over
// the archive's size cap cannot be opened.
TEST(InputsInPlace, TheArchiveFailsToOpen) {
  struct TCase {
    TStandIn StandIn;
    int Open, Read;
  };
  for (const TCase c : {TCase{TStandIn::Fifo, xeCannotOpen, xeCannotOpen}, TCase{TStandIn::Sparse, xeCannotOpen, xeCannotOpen},
                        TCase{TStandIn::Folder, xeCannotOpen, xeCannotOpen}}) {
    SCOPED_TRACE(Name(c.StandIn));
    TWorkDir dir("inputs-archive");
    fs::create_directory("gfx");
    WriteText("vorthalune.it", "IMPM");
    PutInPlace("gfx/vorthalune.gfx", c.StandIn);
    const auto start = Clock::now();
    TXarq archive;
    EXPECT_EQ(OpenShowArchive(archive, kShowArchiveDefaultPassword), c.Open);
    std::vector<std::uint8_t> record;
    EXPECT_EQ(archive.ReadRecord("planethit2.jpg", record), c.Read);
    EXPECT_LT(SecondsSince(start), kMessageSeconds);
    ExpectStillInPlace("gfx/vorthalune.gfx", c.StandIn);
  }
}

// ------------------------------------------------------- the program

struct TInputCase {
  const char* File;  // in the show folder
  TStandIn StandIn;
  const char* Message;  // a line of the program's output; nullptr: it plays
};
void PrintTo(const TInputCase& c, std::ostream* os) { *os << c.File << " " << Name(c.StandIn); }

class InputInPlace : public ::testing::TestWithParam<TInputCase> {};

constexpr const char* kArchiveMessage = "Could not load vorthalune.gfx!";
constexpr const char* kMusicMessage = "Could not load the music.";

bool HasLine(const std::string& text, const std::string& line) {
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);)
    if (l == line || l == line + "\r") return true;
  return false;
}

// Offline with the soundtrack (--audio-out reads the module): the message,
// status 1, within 2 s and under 100 MiB resident.
TEST_P(InputInPlace, GivesItsMessageAtOnceAndStaysSmall) {
  const TInputCase& c = GetParam();
  TScratch scratch(std::string("inputs-") + Name(c.StandIn));
  PutInPlace(scratch.Show / c.File, c.StandIn);
  const auto start = Clock::now();
  const TPlainRun run = RunPlain({(scratch.Show / "vorthalune").string(), "--record", (scratch.Root / "r.cast").string(),
                                  "--audio-out", (scratch.Root / "r.wav").string(), "--steps", "30"},
                                 scratch.Show, ShowEnvironment(scratch), 20);
  const double seconds = SecondsSince(start);
  std::printf("%s as %s: %.2f s, peak resident size %ld KiB\n", c.File, Name(c.StandIn), seconds,
              run.Usage.ru_maxrss);
  EXPECT_FALSE(run.TimedOut);
  EXPECT_LT(seconds, kMessageSeconds);
  EXPECT_GT(run.Usage.ru_maxrss, 1024);  // measured at all
  EXPECT_LT(run.Usage.ru_maxrss, kRssLimitKiB);
  EXPECT_EQ(ShellStatus(run.WaitStatus), c.Message ? 1 : 0) << run.Err;
  if (c.Message) {
    // A picture's line names it and the show's folder.
    const bool picture = fs::path(c.File).extension() == ".tga";
    const std::string line = picture ? std::string(c.Message) + " (reading " + c.File + " in " +
                                           ProgramPath(scratch.Show) + ")"
                                     : std::string(c.Message);
    EXPECT_TRUE(HasLine(run.Out + run.Err, line)) << run.Out << run.Err;
  }
  ExpectStillInPlace(scratch.Show / c.File, c.StandIn);
}

const std::string kPictureOpen = "vorthalune: Cannot open file \"gfx\\iniTop.tga\". ";
const std::string kPictureFifo = kPictureOpen + "Not a regular file";
const std::string kPictureSparse = kPictureOpen + "The file is too large";
const std::string kPictureFolder = kPictureOpen + "Is a directory";

// On a terminal, where a FIFO made the start wait with Escape ignored.
TEST(InputInPlaceOnATerminal, AFifoEndsTheStartAtOnce) {
  for (const TInputCase c : {TInputCase{"gfx/vorthalune.gfx", TStandIn::Fifo, kArchiveMessage},
                             TInputCase{"gfx/iniTop.tga", TStandIn::Fifo, kPictureFifo.c_str()},
                             TInputCase{"vorthalune.it", TStandIn::Fifo, kMusicMessage}}) {
    SCOPED_TRACE(c.File);
    TScratch scratch("inputs-live");
    PutInPlace(scratch.Show / c.File, c.StandIn);
    const auto start = Clock::now();
    const TPtyRun run = RunInPty({(scratch.Show / "vorthalune").string(), "--steps", "30"}, scratch.Show,
                                 ShowEnvironment(scratch), 80, 52, 20);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_LT(SecondsSince(start), kMessageSeconds);
    EXPECT_LT(run.Usage.ru_maxrss, kRssLimitKiB);
    EXPECT_EQ(ShellStatus(run.WaitStatus), 1);
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    EXPECT_TRUE(SameModes(run.Before, run.After));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, InputInPlace,
    ::testing::Values(TInputCase{"gfx/vorthalune.gfx", TStandIn::Fifo, kArchiveMessage},
                      TInputCase{"gfx/vorthalune.gfx", TStandIn::Sparse, kArchiveMessage},
                      TInputCase{"gfx/vorthalune.gfx", TStandIn::Folder, kArchiveMessage},
                      TInputCase{"gfx/iniTop.tga", TStandIn::Fifo, kPictureFifo.c_str()},
                      TInputCase{"gfx/iniTop.tga", TStandIn::Sparse, kPictureSparse.c_str()},
                      TInputCase{"gfx/iniTop.tga", TStandIn::Folder, kPictureFolder.c_str()},
                      TInputCase{"vorthalune.it", TStandIn::Fifo, kMusicMessage},
                      TInputCase{"vorthalune.it", TStandIn::Sparse, kMusicMessage},
                      TInputCase{"vorthalune.it", TStandIn::Folder, kMusicMessage}),
    [](const ::testing::TestParamInfo<TInputCase>& p) {
      std::string name = fs::path(p.param.File).filename().string() + Name(p.param.StandIn);
      std::erase(name, '.');
      return name;
    });

// ------------------------------------------- creating a missing archive

// A dangling link at the archive's path stays as it is and nothing is
// made where it leads; a data folder that is not the show's (a gfx with
// the pictures, no module) gets no archive; the show's own folder, or any
// data folder holding the module, still gets its empty one. The program is
// started from its home folder, which stays as it was.
TEST(MissingArchive, IsCreatedOnlyInTheShowFolderAndNeverOverALink) {
  struct TCase {
    const char* Name;
    bool Link;         // a link to a missing file elsewhere at the path
    bool OtherFolder;  // VORTHALUNE_DATA names another folder with a copy of gfx/
    bool Module;       // and the module there
    bool Created;
  };
  for (const TCase c : {TCase{"DanglingLink", true, false, false, false},
                        TCase{"OtherFolder", false, true, false, false},
                        TCase{"OtherFolderWithTheModule", false, true, true, true},
                        TCase{"ShowFolder", false, false, false, true}}) {
    SCOPED_TRACE(c.Name);
    TScratch scratch(std::string("archive-") + c.Name);
    fs::path folder = scratch.Show;
    if (c.OtherFolder) {
      folder = scratch.Root / "other";
      fs::create_directories(folder);
      fs::copy(scratch.Show / "gfx", folder / "gfx");
      if (c.Module) fs::copy(scratch.Show / "vorthalune.it", folder);
    }
    const fs::path archive = folder / "gfx" / "vorthalune.gfx";
    const fs::path target = scratch.Home / "planted.gfx";
    fs::remove(archive);
    if (c.Link) fs::create_symlink(target, archive);
    const std::vector<std::string> data = {c.OtherFolder ? "VORTHALUNE_DATA=" + folder.string() : "VORTHALUNE_DATA="};
    const TTreeState home = SnapshotTree(scratch.Home);
    const TPlainRun run = RunPlain({(scratch.Show / "vorthalune").string(), "--record", "/dev/null", "--steps", "30"},
                                   scratch.Home, ShowEnvironment(scratch, data), 20);
    EXPECT_EQ(ShellStatus(run.WaitStatus), c.Created ? 0 : 1) << run.Err;
    EXPECT_EQ(HasLine(run.Out + run.Err, kArchiveMessage), !c.Created) << run.Out << run.Err;
    if (!c.Created) {
      EXPECT_TRUE(HasLine(run.Err, MissingFileReport("gfx/vorthalune.gfx", folder, c.OtherFolder))) << run.Err;
    }
    EXPECT_EQ(TreeChanges(home, SnapshotTree(scratch.Home)), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    if (c.Link) {
      ASSERT_TRUE(fs::is_symlink(fs::symlink_status(archive)));
      EXPECT_EQ(fs::read_symlink(archive), target);
    } else {
      EXPECT_EQ(fs::exists(archive), c.Created);
      if (c.Created) {
        EXPECT_EQ(fs::file_size(archive), 64u);
      }
    }
  }
}

// ------------------------------------------------ a huge terminal

TEST(HugeTerminal, IsDrawnOnWithASmallScreenBuffer) {
  TScratch scratch("huge-terminal");
  const TPtyRun run = RunInPty({(scratch.Show / "vorthalune").string(), "--steps", "120", "--no-sound"},
                               scratch.Show, ShowEnvironment(scratch), 65535, 65535, 60);
  std::printf("65535 by 65535: peak resident size %ld KiB, %zu bytes drawn\n", run.Usage.ru_maxrss,
              run.Output.size());
  EXPECT_FALSE(run.TimedOut);
  EXPECT_EQ(ShellStatus(run.WaitStatus), 0);
  EXPECT_LT(run.Usage.ru_maxrss, kLiveRssLimitKiB);
  EXPECT_NE(run.Output.find("\x1b[?1049h"), std::string::npos) << "never showed the picture";
  EXPECT_GT(run.Output.size(), 100'000u) << "frames drawn";
  EXPECT_TRUE(SameModes(run.Before, run.After));
}

}  // namespace
}  // namespace vt::test
