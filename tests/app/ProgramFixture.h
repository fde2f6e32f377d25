// The real program run from a copy of the show folder, with no terminal:
// the fixture and the file readers shared by the program tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "PngRead.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {

namespace fs = std::filesystem;

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// A copy of the show folder per test, so runs never touch build/show.
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(VT_SHOW_DIR, Dir / "show", fs::copy_options::recursive); }

  // Runs the program in `cwd` with `args` (a shell word list), stdin from
  // /dev/null and stdout into a file: no terminal anywhere. `limits`: shell
  // commands run first in the same shell ("ulimit -f 64; ").
  TRun Run(const std::string& args, const fs::path& cwd, const std::string& limits = "") const {
    const std::string command = "cd '" + cwd.string() + "' && " + limits + "SDL_AUDIODRIVER=dummy env -u VORTHALUNE_DATA '" +
                                (Dir / "show" / "vorthalune").string() + "' " + args + " </dev/null >'" +
                                (Dir / "out").string() + "' 2>'" + (Dir / "err").string() + "'";
    TRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = test::ReadText(Dir / "out");
    run.Err = test::ReadText(Dir / "err");
    return run;
  }
  TRun Run(const std::string& args) const { return Run(args, Dir / "show"); }

 private:
  test::TTempDir Temp_{"program"};  // before Dir, which is its path

 protected:
  const fs::path Dir{Temp_.Path()};
};

}  // namespace vt
