// What a failed offline output removes again: the files it began, the
// folders it made (when nothing else is in them); nothing once kept, and
// nothing that was there before.
#include "app/OutputFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/Exception.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

struct OutputFilesTest : ::testing::Test {
  // Makes a/b/shots (a exists already) with two pictures in it, and a file
  // of someone else's in a.
  void Write(TOutputFiles& files) {
    files.MakeFolder(Root / "a" / "b" / "shots");
    for (const char* name : {"step-000060.png", "step-000120.png"}) {
      files.Add(Root / "a" / "b" / "shots" / name);
      test::WriteText(Root / "a" / "b" / "shots" / name, "png");
    }
  }
  test::TTempDir Dir{"outputs"};
  const fs::path Root{Dir.Path()};
};

TEST_F(OutputFilesTest, AFailedOutputRemovesWhatItWroteAndTheFoldersItMade) {
  fs::create_directory(Root / "a");
  test::WriteText(Root / "a" / "notes.txt", "mine");
  { TOutputFiles files; Write(files); }
  EXPECT_FALSE(fs::exists(Root / "a" / "b"));
  EXPECT_TRUE(fs::exists(Root / "a" / "notes.txt"));
}

TEST_F(OutputFilesTest, AKeptOutputStays) {
  {
    TOutputFiles files;
    Write(files);
    files.Keep();
  }
  EXPECT_TRUE(fs::exists(Root / "a" / "b" / "shots" / "step-000120.png"));
}

TEST_F(OutputFilesTest, AFolderWithOtherFilesStaysWithThem) {
  fs::create_directories(Root / "a" / "b" / "shots");
  test::WriteText(Root / "a" / "b" / "shots" / "old.png", "earlier");
  { TOutputFiles files; Write(files); }
  EXPECT_TRUE(fs::exists(Root / "a" / "b" / "shots" / "old.png"));
  EXPECT_FALSE(fs::exists(Root / "a" / "b" / "shots" / "step-000060.png"));
}

TEST_F(OutputFilesTest, AFileTheRunCouldNotWriteIsNotItsToRemove) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any file";
  const fs::path sheet = Root / "sheet.png";
  test::WriteText(sheet, "an earlier sheet");
  fs::permissions(sheet, fs::perms::owner_read);
  { TOutputFiles files; files.Add(sheet); }
  EXPECT_TRUE(fs::exists(sheet));
}

TEST_F(OutputFilesTest, AFolderThatCannotBeMadeRaises) {
  test::WriteText(Root / "file", "x");
  TOutputFiles files;
  EXPECT_THROW(files.MakeFolder(Root / "file" / "shots"), Exception);
}

}  // namespace
}  // namespace vt
