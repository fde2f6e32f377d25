// Where the show's data folder and codec library are found, on laid-out
// folders: a build's show folder, an installed tree moved elsewhere, the
// configured prefix, and VORTHALUNE_DATA over all of them.
#include "app/ShowFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Checks how a program's folder, two relative paths and a fixed prefix become one data folder and
// one codec library path. SetUp lays out the candidate folders in a temporary tree, Search
// describes one program folder to FindShowFolder, and the tests compare the result with paths made
// by the same Path helper. The usr folders are named in each search but not created, so a result
// there shows that the last fallback need not exist.
class ShowFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeShow("build/show");
    test::WriteText(Path("build/show/libCorvaneEx.so"), "");
    MakeShow("moved/share/vorthalune");
    fs::create_directories(Path("moved/bin"));
    fs::create_directories(Path("moved/lib/vorthalune"));
    test::WriteText(Path("moved/lib/vorthalune/libCorvaneEx.so"), "");
    fs::create_directories(Path("bare/bin"));
    fs::create_directories(Path("copy"));
    test::WriteText(Path("copy/vorthalune.it"), "");  // a damaged copy: the module, no gfx
  }

  std::string Path(const std::string& relative) const { return Root_.Path() + "/" + relative; }

  void MakeShow(const std::string& dir) const {
    fs::create_directories(Path(dir) + "/gfx");
    test::WriteText(Path(dir) + "/vorthalune.it", "");
  }

  TShowSearch Search(const std::string& programDir) const {
    TShowSearch search;
    search.ProgramDir = Path(programDir);
    // Followed from the program's folder: moved/bin leads to moved/share/vorthalune, while
    // build/show and bare/bin lead to folders that SetUp does not make.
    search.DataFromProgram = "../share/vorthalune";
    search.LibFromProgram = "../lib/vorthalune";
    search.InstalledData = Path("usr/share/vorthalune");
    search.InstalledLib = Path("usr/lib/vorthalune");
    return search;
  }

 private:
  test::TTempDir Root_{"show-folder"};
};

TEST_F(ShowFolderTest, TheProgramsLayoutThenTheConfiguredPrefix) {
  struct TCase {
    const char* ProgramDir;
    const char* Data;
    const char* Codec;
  };
  // The copy row has neither gfx nor a library file, yet both expected paths stay beside the
  // program: the module alone settles the choice, with no fall through to usr.
  for (const TCase& c : {TCase{"build/show", "build/show", "build/show"},
                         TCase{"copy", "copy", "copy"},  // its damage is reported there
                         TCase{"moved/bin", "moved/share/vorthalune", "moved/lib/vorthalune"},
                         TCase{"bare/bin", "usr/share/vorthalune", "usr/lib/vorthalune"}}) {
    SCOPED_TRACE(c.ProgramDir);
    const TShowFolder found = FindShowFolder(Search(c.ProgramDir));
    EXPECT_EQ(found.Data, Path(c.Data));
    EXPECT_EQ(found.CodecLibrary, Path(c.Codec) + "/libCorvaneEx.so");
    EXPECT_FALSE(found.FromVariable);
  }
}

TEST_F(ShowFolderTest, TheVariableNamesTheDataTheProgramKeepsItsLibrary) {
  struct TCase {
    const char* ProgramDir;
    // Holds its own string, because Path() returns a temporary that a plain pointer would outlive.
    std::string Variable;
    std::string Data;
    const char* Codec;
  };
  // Row by row: a trailing slash is dropped, a folder that does not exist is still taken, gfx/..
  // is folded away, and a relative path is resolved against the current folder.
  for (const TCase& c : {TCase{"build/show", Path("moved/share/vorthalune/"), Path("moved/share/vorthalune"), "build/show"},
                         TCase{"moved/bin", Path("nowhere"), Path("nowhere"), "moved/lib/vorthalune"},
                         TCase{"bare/bin", Path("build/show/gfx/.."), Path("build/show"), "usr/lib/vorthalune"},
                         TCase{"bare/bin", "relative/show", (fs::current_path() / "relative/show").string(),
                               "usr/lib/vorthalune"}}) {
    SCOPED_TRACE(c.Variable);
    TShowSearch search = Search(c.ProgramDir);
    search.Variable = c.Variable;
    const TShowFolder found = FindShowFolder(search);
    EXPECT_EQ(found.Data, c.Data);
    EXPECT_EQ(found.CodecLibrary, Path(c.Codec) + "/libCorvaneEx.so");
    EXPECT_TRUE(found.FromVariable);
  }
}

}  // namespace
}  // namespace vt
