// A test run in the built show folder (pictures, fonts, the archive), with
// the working folder and the shared generator's seed put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "base/Random.h"
#include "common/TestFolders.h"

namespace vt::test {

class TShowFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { Seed_ = RandSeed(); }
  void TearDown() override { RandSeed() = Seed_; }

 private:
  TScopedCwd Cwd_{VT_SHOW_DIR};
  std::uint32_t Seed_ = 0;
};

}  // namespace vt::test
