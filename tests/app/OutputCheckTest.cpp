// The outputs' check before the run: clashing outputs, outputs on the
// show's files and contact sheets too large to write, each refused with the
// path or the sizes named; outputs that can be written pass.
#include "app/OutputCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

TEST(OutputCheck, RefusesOutputsOnOneFileOrOnAnInputAndSheetsTooLarge) {
  const test::TTempDir dir("check");
  const fs::path root = dir.Path();
  test::WriteText(root / "vorthalune.it", "module");
  test::WriteText(root / "old.cast", "cast");
  fs::create_symlink(root / "vorthalune.it", root / "music-link");
  const std::vector<fs::path> inputs{root / "vorthalune.it", root / "missing.gfx"};
  const std::string r = root.string() + "/";
  struct TCase {
    const char* Record;
    const char* AudioOut;
    const char* Sheet;
    int Every;
    std::string Error;  // empty: accepted
    const char* Video = "";
  };
  const TCase cases[] = {
      {"a.cast", "a.cast", "", 60, "--record and --audio-out name the same file " + r + "a.cast"},
      {"a.cast", "", "./a.cast", 60, "--record and --contact-sheet name the same file " + r + "./a.cast"},
      {"old.cast", "old.wav", "", 60, ""},  // an existing output on its own
      {"old.cast", "", "old.cast", 60, "--record and --contact-sheet name the same file " + r + "old.cast"},
      {"vorthalune.it", "", "", 60, "--record " + r + "vorthalune.it is one of the show's own files"},
      {"", "", "music-link", 60, "--contact-sheet " + r + "music-link is one of the show's own files"},
      {"missing.gfx", "", "", 60, ""},  // an input that does not exist is read by no one
      {"/dev/null", "/dev/null", "", 60, ""},
      {"a.cast", "a.wav", "s.png", 60, ""},
      {"a.mp4", "", "", 60, "--record and --video name the same file " + r + "a.mp4", "a.mp4"},
      {"", "", "", 60, "--video " + r + "vorthalune.it is one of the show's own files", "vorthalune.it"},
      {"", "", "s.png", 1,
       "--contact-sheet " + r + "s.png: 18633 pictures make a sheet of 5156 by 959964 pixels holding 284 MiB of "
       "pictures; at most 1000000 by 1000000 and 256 MiB (a larger --every or fewer --steps)"},
  };
  for (const TCase& c : cases) {
    TOptions o;
    const auto at = [&r](const char* name) { return *name == 0 ? std::string() : *name == '/' ? std::string(name) : r + name; };
    o.RecordFile = at(c.Record);
    o.AudioOutFile = at(c.AudioOut);
    o.ContactSheetFile = at(c.Sheet);
    o.Every = c.Every;
    o.VideoFile = at(c.Video);
    EXPECT_EQ(CheckOutputs(o, inputs), c.Error) << c.Record << " " << c.AudioOut << " " << c.Sheet << " " << c.Video;
  }
}

TEST(OutputCheck, SheetLimitsFollowStepsEveryColumnsAndScale) {
  struct TCase {
    std::optional<std::int64_t> Steps;
    int Every, Columns, Scale;
    bool Fits;
  };
  const TCase cases[] = {
      {std::nullopt, 60, 8, 1, true},   // the whole show at the default
      {std::nullopt, 2, 8, 4, true},    // 9316 small pictures
      {std::nullopt, 2, 8, 1, true},    // 1165 rows of 412 pixels, 142 MiB
      {std::nullopt, 2, 1, 1, false},   // 9316 rows of 412 pixels: too tall
      {std::nullopt, 1, 8, 1, false},   // 284 MiB of pictures: too much memory
      {std::nullopt, 1, 100000, 4, false},  // too wide
      {600, 1, 8, 1, true},             // --steps bounds the pictures
      {100000, 1, 8, 1, false},         // the show ends by itself at 18633 steps
  };
  for (const TCase& c : cases) {
    TOptions o;
    o.ContactSheetFile = "s.png";
    o.Steps = c.Steps;
    o.Every = c.Every;
    o.SheetColumns = c.Columns;
    o.SheetScale = c.Scale;
    EXPECT_EQ(CheckOutputs(o, {}).empty(), c.Fits) << c.Every << " " << c.Columns << " " << c.Scale;
  }
}

}  // namespace
}  // namespace vt
