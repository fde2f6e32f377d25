// The real program run from a copy of the show folder, with no terminal:
// the fixture and the file readers shared by the program tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PngRead.h"

namespace vt {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// A copy of the show folder per test, so runs never touch build/show.
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("vt-program-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    fs::copy(VT_SHOW_DIR, Dir / "show", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Runs the program in `cwd` with `args` (a shell word list), stdin from
  // /dev/null and stdout into a file: no terminal anywhere.
  TRun Run(const std::string& args, const fs::path& cwd) const {
    const std::string command = "cd '" + cwd.string() + "' && SDL_AUDIODRIVER=dummy '" +
                                (Dir / "show" / "vorthalune").string() + "' " + args + " </dev/null >'" +
                                (Dir / "out").string() + "' 2>'" + (Dir / "err").string() + "'";
    TRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadAll(Dir / "out");
    run.Err = ReadAll(Dir / "err");
    return run;
  }
  TRun Run(const std::string& args) const { return Run(args, Dir / "show"); }

  fs::path Dir;
};

}  // namespace vt
