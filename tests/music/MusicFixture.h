// What the music tests share: self-restoring environment variables and a
// fresh working folder (from the test kit, common/), and reading a file or the
// module the build composed.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/TestFolders.h"

namespace vt::test {

inline std::vector<char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path BuiltModule() { return std::filesystem::path(VT_SHOW_DIR) / "vorthalune.it"; }

}  // namespace vt::test
