// Output files written whole or not at all: the old file stays until the
// new one is complete and renamed; a symlink is replaced, not followed; a
// device is written directly; a folder of outputs keeps nothing of a failed
// run but what was there before.
#include "console/recording/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "base/Exception.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::size_t Entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

struct OutputFileTest : ::testing::Test {
  void Write(TOutputFile& out, const std::string& text) { out.Write(text.data(), text.size()); }
  test::TTempDir Dir{"outputs"};
  const fs::path Root{Dir.Path()};
};

TEST_F(OutputFileTest, TheOldFileStaysUntilTheNewOneIsCommitted) {
  test::WriteText(Root / "a.cast", "old");
  {
    TOutputFile out(Root / "a.cast", "error");
    Write(out, "new");
    out.Complete();
    EXPECT_EQ(test::ReadText(Root / "a.cast"), "old");
    EXPECT_EQ(Entries(Root), 2u);  // the old file and the temporary one
  }  // not committed
  EXPECT_EQ(test::ReadText(Root / "a.cast"), "old");
  EXPECT_EQ(Entries(Root), 1u);
  TOutputFile out(Root / "a.cast", "error");
  Write(out, "new");
  out.Commit();
  EXPECT_EQ(test::ReadText(Root / "a.cast"), "new");
  EXPECT_EQ(Entries(Root), 1u);
}

TEST_F(OutputFileTest, ASymlinkIsReplacedAndAFreshFileGetsTheUmasksMode) {
  test::WriteText(Root / "victim", "someone else's");
  fs::create_symlink(Root / "victim", Root / "a.cast");
  const mode_t mask = ::umask(027);
  TOutputFile out(Root / "a.cast", "error");
  ::umask(mask);
  Write(out, "mine");
  out.Commit();
  EXPECT_EQ(test::ReadText(Root / "victim"), "someone else's");
  EXPECT_FALSE(fs::is_symlink(Root / "a.cast"));
  EXPECT_EQ(test::ReadText(Root / "a.cast"), "mine");
  struct stat st {};
  ASSERT_EQ(::stat((Root / "a.cast").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(OutputFileTest, DevicesAreWrittenDirectlyAndFoldersRefused) {
  TOutputFile null("/dev/null", "error");
  Write(null, "gone");
  EXPECT_NO_THROW(null.Commit());
  fs::create_symlink("/dev/null", Root / "link");
  TOutputFile viaLink(Root / "link", "error");
  viaLink.Commit();
  EXPECT_TRUE(fs::is_symlink(Root / "link")) << "a link to a device is written through";
  // A link to an open file of the process (/dev/stdout with the output
  // redirected to a file) is written through: the link stays.
  std::FILE* redirected = std::fopen((Root / "redirected").c_str(), "w+");
  ASSERT_NE(redirected, nullptr);
  fs::create_symlink("/proc/self/fd/" + std::to_string(::fileno(redirected)), Root / "stdout");
  {
    TOutputFile viaFd(Root / "stdout", "error");
    Write(viaFd, "through");
    viaFd.Commit();
  }
  std::fclose(redirected);
  EXPECT_TRUE(fs::is_symlink(Root / "stdout"));
  EXPECT_EQ(test::ReadText(Root / "redirected"), "through");
  fs::create_directory(Root / "dir");
  EXPECT_THROW(TOutputFile(Root / "dir", "error"), Exception);
  EXPECT_THROW(TOutputFile(Root / "none" / "a.cast", "error"), Exception);
  if (fs::exists("/dev/full")) {
    TOutputFile full("/dev/full", "error");
    EXPECT_THROW(Write(full, std::string(100000, 'x')), Exception);
  }
}

// The screenshots' folder: made with those above it, emptied and removed
// again when the run fails, kept whole when it finishes.
struct OutputFolderTest : OutputFileTest {
  void Shoot(TOutputFolder& folder) {
    for (const char* name : {"step-000060.png", "step-000120.png"}) {
      auto file = std::make_unique<TOutputFile>(folder.Dir() / name, "error");
      Write(*file, "png");
      file->Complete();
      folder.Add(std::move(file));
    }
  }
};

TEST_F(OutputFolderTest, AFailedRunLeavesWhatWasThereBefore) {
  fs::create_directories(Root / "a" / "shots");
  test::WriteText(Root / "a" / "notes.txt", "mine");
  test::WriteText(Root / "a" / "shots" / "step-000060.png", "earlier");
  { TOutputFolder folder(Root / "a" / "b" / "shots"); Shoot(folder); }
  EXPECT_FALSE(fs::exists(Root / "a" / "b"));
  { TOutputFolder folder(Root / "a" / "shots"); Shoot(folder); }
  EXPECT_EQ(test::ReadText(Root / "a" / "shots" / "step-000060.png"), "earlier");
  EXPECT_EQ(Entries(Root / "a" / "shots"), 1u);
  EXPECT_EQ(test::ReadText(Root / "a" / "notes.txt"), "mine");
}

TEST_F(OutputFolderTest, AKeptFolderHasEveryFileAndAFolderThatCannotBeMadeRaises) {
  {
    TOutputFolder folder(Root / "shots");
    Shoot(folder);
    folder.Keep();
  }
  EXPECT_EQ(test::ReadText(Root / "shots" / "step-000120.png"), "png");
  EXPECT_EQ(Entries(Root / "shots"), 2u);
  test::WriteText(Root / "file", "x");
  EXPECT_THROW(TOutputFolder(Root / "file" / "shots"), Exception);
}

volatile std::sig_atomic_t gCaught = 0;
void OnSignal(int sig) { gCaught = sig; }

TEST(DeferredSignals, ASignalDuringTheFinalWritesArrivesOnceTheyAreDone) {
  struct sigaction action {}, old {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, &old);
  gCaught = 0;
  {
    const TDeferredSignals deferred;
    std::raise(SIGTERM);
    EXPECT_EQ(gCaught, 0) << "delivered in the middle of the writes";
  }
  EXPECT_EQ(gCaught, SIGTERM);
  ::sigaction(SIGTERM, &old, nullptr);
}

}  // namespace
}  // namespace vt
