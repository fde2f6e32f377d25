// The show's list: all twelve scenes in play order, with their lengths.
#include "parts/ShowParts.h"

#include <gtest/gtest.h>

#include <string>

#include "parts/GfxFixture.h"

namespace vt {
namespace {

using ShowParts = test::GfxFolderFixture;

TEST_F(ShowParts, TwelveScenesInPlayOrder) {
  const struct {
    const char* ClassName;
    std::int32_t Duration;
  } expected[] = {
      {"TDemoPartMatrix", 760},  {"TDemoPartAfterM", 1040}, {"TDemoPart1", 1950},
      {"TDemoPartE", 1920},      {"TDemoPartC", 2150},      {"TDemoPart2", 2550},
      {"TDemoPart3", 3420},      {"TDemoPartCredits", 360}, {"TDemoPartNardun", 490},
      {"TDemoPartBexil", 490},   {"TDemoPartTavik", 520},   {"TDemoPartGreetz", 3000},
  };
  const auto parts = CreateShowParts();
  // A different count stops the test here, because the loop uses one index for both lists and
  // could otherwise read past the end of expected.
  ASSERT_EQ(parts.size(), std::size(expected));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Wrapping in std::string compares the characters, where two plain pointers would be compared
    // by address. A mismatch does not stop the loop, so one run reports each misplaced scene.
    EXPECT_EQ(std::string(parts[i]->ClassName()), expected[i].ClassName) << "index " << i;
    EXPECT_EQ(parts[i]->Duration(), expected[i].Duration) << expected[i].ClassName;
  }
}

}  // namespace
}  // namespace vt
