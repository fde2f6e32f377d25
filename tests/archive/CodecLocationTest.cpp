// The codec library is found beside the program, without LD_LIBRARY_PATH
// and without a run path (the probe asks for a name that exists nowhere
// else).
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/ArchiveFixtures.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

TEST(CodecLocationTest, FoundBesideTheExecutableOnly) {
  test::TTempDir dir;
  test::TScopedEnv noPath("LD_LIBRARY_PATH", std::nullopt);
  const std::string probe = dir.File("probe");
  fs::copy_file(VT_CODEC_PROBE, probe);
  EXPECT_EQ(test::RunProgram(probe, {}), 3);
  fs::copy_file(std::string(VT_SHOW_DIR) + "/libCorvaneEx.so", dir.File("libProbeCodec.so"));
  EXPECT_EQ(test::RunProgram(probe, {}), 0);
}

}  // namespace
}  // namespace vt
