// The generators give the same bytes on every run: two runs into fresh
// folders and the build's own output are identical, file for file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "fontgen/GlyphLayout.h"
#include "picturegen/PictureList.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder removed again at the end of the test.
struct TTempDir {
  fs::path Path;
  TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "vt-assets-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Path = pattern;
  }
  ~TTempDir() { fs::remove_all(Path); }
};

void RunGenerators(const fs::path& dir) {
  for (const char* tool : {VT_FONTGEN, VT_PICTUREGEN}) {
    const std::string cmd = std::string("'") + tool + "' '" + dir.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
}

TEST(ReproducibleTest, TwoRunsAndTheBuildGiveIdenticalFiles) {
  TTempDir first, second;
  RunGenerators(first.Path);
  RunGenerators(second.Path);
  std::vector<std::string> names;
  for (const TFontSpec* f : kAllFonts) names.emplace_back(PictureFileName(*f));
  for (const TPictureInfo& p : kPictureList) names.emplace_back(p.FileName);

  std::size_t written = 0;
  for (const auto& entry : fs::directory_iterator(first.Path)) {
    (void)entry;
    ++written;
  }
  EXPECT_EQ(written, names.size()) << "the generators wrote files nobody lists";
  for (const std::string& name : names) {
    const auto a = Bytes(first.Path / name);
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_EQ(a, Bytes(second.Path / name)) << name << " differs between two runs";
    EXPECT_EQ(a, Bytes(fs::path(test::ShowDir()) / "gfx" / name)) << name << " differs from the build's";
  }
}

TEST(ReproducibleTest, AMissingOutputFolderFailsClearly) {
  TTempDir dir;
  const std::string cmd = std::string("'") + VT_PICTUREGEN + "' '" + (dir.Path / "no" / "such").string() +
                          "' 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace vt
