// What the music tests share: the test kit's self-restoring environment
// variables, fresh working folder and file reads, and where the song text
// and the module the build composed are.
#pragma once

#include <filesystem>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt::test {

inline std::filesystem::path SongSource() {
  return std::filesystem::path(VT_SOURCE_DIR) / "tools/composer/song/vorthalune.song";
}

inline std::filesystem::path BuiltModule() { return std::filesystem::path(VT_SHOW_DIR) / "vorthalune.it"; }

}  // namespace vt::test
