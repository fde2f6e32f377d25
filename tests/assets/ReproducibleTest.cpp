// The generators give the same bytes on every run: two runs into fresh
// folders and the build's own output are identical, file for file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"
#include "fontgen/GlyphLayout.h"
#include "picturegen/PictureList.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::TTempDir;

void RunGenerators(const fs::path& dir) {
  for (const char* tool : {VT_FONTGEN, VT_PICTUREGEN}) {
    // The command goes through a shell, so single quotes keep a path with spaces as one argument.
    const std::string cmd = std::string("'") + tool + "' '" + dir.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
}

TEST(ReproducibleTest, TwoRunsAndTheBuildGiveIdenticalFiles) {
  const TTempDir first("assets"), second("assets");
  RunGenerators(first.Path());
  RunGenerators(second.Path());
  std::vector<std::string> names;
  for (const TFontAsset* f : kAllFonts) names.emplace_back(PictureFileName(*f));
  for (const TPictureInfo& p : kPictureList) names.emplace_back(p.FileName);

  // The count and the loop over the names work together: the loop shows that each listed file is
  // there, the count that nothing else was written.
  std::size_t written = 0;
  for (const auto& entry : fs::directory_iterator(first.Path())) {
    (void)entry;
    ++written;
  }
  EXPECT_EQ(written, names.size()) << "the generators wrote files nobody lists";
  for (const std::string& name : names) {
    const auto a = ReadBytes(first.File(name));
    // ReadBytes gives an empty result for a file it cannot read, so without this check a file
    // missing from both runs would compare as equal.
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_EQ(a, ReadBytes(second.File(name))) << name << " differs between two runs";
    EXPECT_EQ(a, ReadBytes(fs::path(test::ShowDir()) / "gfx" / name)) << name << " differs from the build's";
  }
}

TEST(ReproducibleTest, AMissingOutputFolderFailsClearly) {
  const TTempDir dir("assets");
  // The parent folder "no" does not exist either, as the temporary folder is fresh. The
  // redirection keeps the expected error message out of the test's output.
  const std::string cmd = std::string("'") + VT_PICTUREGEN + "' '" + dir.File("no/such") +
                          "' 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace vt
