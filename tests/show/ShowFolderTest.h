// A test run in the built show folder (pictures, fonts, the archive), with
// the shared generator's seed put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "base/Random.h"

namespace vt::test {

class TShowFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Old_ = std::filesystem::current_path();
    std::filesystem::current_path(VT_SHOW_DIR);
    Seed_ = RandSeed();
  }
  void TearDown() override {
    std::filesystem::current_path(Old_);
    RandSeed() = Seed_;
  }

 private:
  std::filesystem::path Old_;
  std::uint32_t Seed_ = 0;
};

}  // namespace vt::test
