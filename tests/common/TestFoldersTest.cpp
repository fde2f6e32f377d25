// The kit's folders, environment variables and file bytes: each put back
// or removed afterwards, also when nested.
#include "common/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/FileBytes.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

TEST(TestFolders, TempDirIsFreshAndGoneAfterwardsWithItsFiles) {
  std::string kept;
  {
    // The same prefix twice: only the part filled in by mkdtemp can tell the two paths apart.
    const TTempDir a("kit"), b("kit");
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_TRUE(fs::is_empty(a.Path()));
    fs::create_directory(a.File("sub"));
    WriteText(a.File("sub/x"), "x");
    kept = a.Path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TestFolders, WorkDirIsTheWorkingFolderUntilItGoes) {
  const fs::path before = fs::current_path();
  std::string kept;
  {
    const TWorkDir dir("kit");
    kept = dir.Path();
    // Compares the folders rather than their spelling, as a temporary path through a symbolic link
    // reads differently once it is the working folder.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.Path()));
    WriteText("here", "x");
    EXPECT_EQ(ReadText(dir.File("here")), "x");
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TestFolders, ScopedEnvPutsBackTheValueOrItsAbsence) {
  const char* name = "VT_TESTKIT_PROBE";
  // Removes the variable first, so the last check holds whatever environment the tests were
  // started with.
  const TScopedEnv absent(name, std::nullopt);
  {
    const TScopedEnv set(name, "a");
    EXPECT_STREQ(std::getenv(name), "a");
    {
      const TScopedEnv unset(name, std::nullopt);
      EXPECT_EQ(std::getenv(name), nullptr);
      // Destroyed before unset: it brings back the absence, then unset brings back "a". An empty
      // value must stay distinct from no variable.
      const TScopedEnv empty(name, "");
      EXPECT_STREQ(std::getenv(name), "");
    }
    EXPECT_STREQ(std::getenv(name), "a");
  }
  EXPECT_EQ(std::getenv(name), nullptr);
}

TEST(TestFolders, FileBytesRoundTripAndMissingFiles) {
  const TTempDir dir("kit");
  WriteBytes(dir.File("b"), {0, 255, '\n'});
  EXPECT_EQ(ReadBytes(dir.File("b")), (std::vector<std::uint8_t>{0, 255, '\n'}));
  // The length 3 is needed because the text starts with a zero byte, which would otherwise end it
  // at once.
  EXPECT_EQ(ReadText(dir.File("b")), std::string("\0\xff\n", 3));
  WriteText(dir.File("b"), "");
  EXPECT_TRUE(ReadBytes(dir.File("b")).empty()) << "a write replaces the file";
  // Reading a missing file gives the same empty result as an empty file, while writing into a
  // missing folder throws.
  EXPECT_TRUE(ReadBytes(dir.File("missing")).empty());
  EXPECT_EQ(ReadText(dir.File("missing")), "");
  EXPECT_THROW(WriteText(dir.File("no/such/file"), "x"), std::runtime_error);
}

}  // namespace
}  // namespace vt::test
