// The show's archive settings: the password setting, creating the empty
// archive in the show's folder (its gfx folder and module there), failing
// without the gfx folder, writing nothing outside the show's folder or over
// a link, and reading an archive made by the builder with the show's
// defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/ArchiveFixtures.h"
#include "archive/ShowArchive.h"

namespace vt {
namespace {

using test::ReadBytes;
using test::RunBuilder;
using test::TScopedCwd;
using test::TScopedEnv;
using test::TTempDir;
using test::WriteBytes;

TEST(ShowArchiveTest, PasswordSetting) {
  EXPECT_EQ(kShowArchiveDefaultPassword.size(), 9u);
  EXPECT_EQ(kShowArchiveDefaultPassword, std::string_view("qvxr2\5\1\4\2", 9));
  {
    TScopedEnv unset(kShowArchivePasswordVariable, std::nullopt);
    EXPECT_EQ(ShowArchivePassword(), kShowArchiveDefaultPassword);
  }
  {
    TScopedEnv set(kShowArchivePasswordVariable, "other");
    EXPECT_EQ(ShowArchivePassword(), "other");
  }
  TScopedEnv empty(kShowArchivePasswordVariable, "");
  EXPECT_EQ(ShowArchivePassword(), "");
}

// The show's module, which marks the show's own folder.
void WriteModule() { WriteBytes("vorthalune.it", {'I', 'M', 'P', 'M'}); }

TEST(ShowArchiveTest, NoGfxFolderLeavesTheArchiveClosed) {
  TTempDir dir;
  TScopedCwd cwd(dir.Path());
  WriteModule();
  TXarq archive;
  EXPECT_EQ(OpenShowArchive(archive, kShowArchiveDefaultPassword), xeCannotCreate);
  EXPECT_FALSE(ShowArchiveOpen(archive));
  EXPECT_FALSE(std::filesystem::exists("gfx"));
}

TEST(ShowArchiveTest, GfxFolderWithoutArchiveGetsAnEmptyOne) {
  TTempDir dir;
  TScopedCwd cwd(dir.Path());
  WriteModule();
  std::filesystem::create_directory("GFX");  // the folder's case does not matter
  TXarq archive;
  ASSERT_EQ(OpenShowArchive(archive, kShowArchiveDefaultPassword), 0);
  EXPECT_TRUE(ShowArchiveOpen(archive));
  const auto f = ReadBytes("GFX/vorthalune.gfx");
  ASSERT_EQ(f.size(), 64u);
  EXPECT_EQ(f[0] | f[1] | f[2] | f[3], 0);  // signature 0
  EXPECT_EQ(f[20], 6);                      // Blowfish
  EXPECT_EQ(f[21], 5);                      // CRC32
  EXPECT_EQ(f[22], 1);                      // compressed
  EXPECT_EQ(archive.Password(), kShowArchiveDefaultPassword);
  std::vector<std::uint8_t> out;
  EXPECT_EQ(archive.ReadRecord("planethit2.jpg", out), xeNoRecord);
}

// Nothing is written: without the module the folder is not the show's,
// and a link at the archive's path, even one leading nowhere, is read
// (and fails), never replaced.
TEST(ShowArchiveTest, NoArchiveOutsideTheShowFolderOrOverALink) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "dangling link" : "no module");
    TTempDir dir;
    TScopedCwd cwd(dir.Path());
    std::filesystem::create_directory("gfx");
    if (link) {
      WriteModule();
      std::filesystem::create_symlink(dir.File("planted.gfx"), "gfx/vorthalune.gfx");
    }
    TXarq archive;
    EXPECT_EQ(OpenShowArchive(archive, kShowArchiveDefaultPassword), xeCannotOpen);
    EXPECT_FALSE(ShowArchiveOpen(archive));
    EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status("gfx/vorthalune.gfx")), link);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("planted.gfx")));
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status("gfx/vorthalune.gfx")), link);
  }
}

TEST(ShowArchiveTest, ReadsWhatTheBuilderMakesWithTheShowDefaults) {
  TTempDir dir;
  TScopedCwd cwd(dir.Path());
  std::filesystem::create_directory("gfx");
  WriteBytes("sheet.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
  {
    TScopedEnv unset(kShowArchivePasswordVariable, std::nullopt);
    ASSERT_EQ(RunBuilder({"gfx/vorthalune.gfx", "planethit2.jpg=sheet.jpg"}), 0);
  }
  const auto f = ReadBytes("gfx/vorthalune.gfx");
  ASSERT_GE(f.size(), 64u);
  EXPECT_EQ(f[20], 6);
  EXPECT_EQ(f[21], 5);
  EXPECT_EQ(f[22], 1);

  TXarq archive;
  ASSERT_EQ(OpenShowArchive(archive, kShowArchiveDefaultPassword), 0);
  std::vector<std::uint8_t> out;
  ASSERT_EQ(archive.ReadRecord("planethit2.jpg", out), 0);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}));

  TXarq wrong;
  ASSERT_EQ(OpenShowArchive(wrong, "not the password"), 0);
  EXPECT_NE(wrong.ReadRecord("planethit2.jpg", out), 0);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// vt_add_archive builds with the show's settings and default password.
TEST(ShowArchiveTest, BuildTimeArchiveUsesTheShowSettings) {
  TXarq archive;
  archive.SetFileName(VT_FIXTURE_ARCHIVE);
  archive.SetOpenMode(opReadOnly);
  archive.SetPassword(std::string(kShowArchiveDefaultPassword));
  ASSERT_EQ(archive.Open(), 0);
  EXPECT_EQ(archive.CipherType(), ciBlowfish);
  EXPECT_EQ(archive.HashType(), haCRC32);
  EXPECT_EQ(archive.EncodeType(), enCompressed);
  EXPECT_EQ(archive.Signature(), 0u);
  std::vector<std::uint8_t> out;
  ASSERT_EQ(archive.ReadRecord("fixture.txt", out), 0);
  EXPECT_EQ(out, test::ReadBytes(VT_FIXTURE_RECORD));
}

}  // namespace
}  // namespace vt
