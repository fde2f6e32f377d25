#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// A working folder holding gfx/font0A.tga.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Dir_.File("gfx"));
    test::WriteText(Dir_.File("gfx/font0A.tga"), "x");
  }
  test::TWorkDir Dir_{"files"};
};

TEST_F(FilesTest, MapsBackslashesAndLetterCase) {
  EXPECT_EQ(ResolvePath("gfx\\font0A.tga"), "gfx/font0A.tga");
  EXPECT_EQ(ResolvePath("gfx\\Font0A.tga"), "gfx/font0A.tga");
  EXPECT_EQ(ResolvePath("GFX\\FONT0A.TGA"), "gfx/font0A.tga");
  EXPECT_TRUE(PathExists("Gfx"));
}

TEST_F(FilesTest, MissingNamesStayAsGivenWithSlashes) {
  EXPECT_EQ(ResolvePath("gfx\\nothere.tga"), "gfx/nothere.tga");
  EXPECT_FALSE(PathExists("gfx\\nothere.tga"));
  EXPECT_FALSE(PathExists("nodir\\font0A.tga"));
}

// With a data folder the show's relative names are taken there, their
// case repaired below it, and the last one is remembered as found on disk;
// absolute names stay the user's.
TEST_F(FilesTest, RelativeNamesAreTakenInTheDataFolder) {
  test::TTempDir data("files-data");
  fs::create_directories(data.File("gfx"));
  test::WriteText(data.File("gfx/Font1.tga"), "y");
  SetDataFolder(data.Path());
  EXPECT_EQ(ResolvePath("gfx\\font1.TGA"), data.File("gfx/Font1.tga"));
  EXPECT_EQ(LastShowFile(), "gfx/Font1.tga");
  EXPECT_FALSE(PathExists("gfx\\font0A.tga")) << "the current folder's file was found";
  EXPECT_EQ(ResolvePath("gfx\\nothere.tga"), data.File("gfx/nothere.tga"));
  EXPECT_EQ(LastShowFile(), "gfx/nothere.tga");
  EXPECT_EQ(ResolvePath(Dir_.File("gfx/FONT0A.tga")), Dir_.File("gfx/font0A.tga"));
  EXPECT_EQ(LastShowFile(), "gfx/nothere.tga") << "an absolute name is no show file";
  SetDataFolder("");
  EXPECT_EQ(ResolvePath("gfx\\font0A.tga"), "gfx/font0A.tga");
}

TEST_F(FilesTest, RemovesAnUnfinishedRegularFileOnly) {
  test::WriteText(Dir_.File("half.cast"), "{\"version\": 2");
  RemoveUnfinished(Dir_.File("half.cast"));
  EXPECT_FALSE(fs::exists(Dir_.File("half.cast")));
  RemoveUnfinished(Dir_.File("gfx"));  // a folder
  RemoveUnfinished("/dev/null");       // a device
  RemoveUnfinished(Dir_.File("none"));  // nothing there
  EXPECT_TRUE(fs::is_directory(Dir_.File("gfx")));
  EXPECT_TRUE(fs::exists("/dev/null"));
}

}  // namespace
}  // namespace vt
