#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vt_files_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "gfx");
    std::ofstream(root_ / "gfx" / "font0A.tga") << "x";
    saved_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(root_);
  }
  fs::path root_, saved_;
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

}  // namespace
}  // namespace vt
