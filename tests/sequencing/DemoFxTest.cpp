// The archive global: created closed, opened once by InitDemoFx with the
// show's settings and the password setting from the environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive/ShowArchive.h"
#include "common/TestFolders.h"
#include "sequencing/DemoFx.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Runs in a fresh show folder (a gfx subfolder and the module, here empty)
// with a password in the environment; both are put back afterwards.
class DemoFxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Dir_.File("gfx"));
    std::ofstream(Dir_.File("vorthalune.it")).put('\0');
  }
  test::TWorkDir Dir_{"demofx"};
  test::TScopedEnv Password_{kShowArchivePasswordVariable, "fixture password"};
};

TEST_F(DemoFxFixture, InitOpensTheShowArchiveOnce) {
  EXPECT_FALSE(Archive().Active());
  InitDemoFx();
  EXPECT_TRUE(Archive().Active());
  EXPECT_EQ(Archive().FileName(), "gfx\\vorthalune.gfx");
  EXPECT_EQ(Archive().Password(), "fixture password");
  EXPECT_TRUE(fs::exists(Dir_.File("gfx/vorthalune.gfx")));  // created empty
  TXarq* first = &Archive();
  const test::TScopedEnv other(kShowArchivePasswordVariable, "other");
  InitDemoFx();  // a second call changes nothing
  EXPECT_EQ(&Archive(), first);
  EXPECT_EQ(Archive().Password(), "fixture password");
}

}  // namespace
}  // namespace vt
