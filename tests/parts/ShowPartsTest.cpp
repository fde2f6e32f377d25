// The show's list opens with the falling code and the title.
#include "parts/ShowParts.h"

#include <gtest/gtest.h>

#include <string>

#include "parts/GfxFixture.h"

namespace vt {
namespace {

using ShowParts = testing::GfxFolderFixture;

TEST_F(ShowParts, OpeningPartsComeFirstInPlayOrder) {
  const auto parts = CreateShowParts();
  ASSERT_GE(parts.size(), 2u);
  EXPECT_EQ(std::string(parts[0]->ClassName()), "TDemoPartMatrix");
  EXPECT_EQ(parts[0]->Duration(), 760);
  EXPECT_EQ(std::string(parts[1]->ClassName()), "TDemoPartAfterM");
  EXPECT_EQ(parts[1]->Duration(), 1040);
}

}  // namespace
}  // namespace vt
