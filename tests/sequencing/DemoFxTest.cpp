// The archive global: created closed, opened once by InitDemoFx with the
// show's settings and the password setting from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "archive/ShowArchive.h"
#include "sequencing/DemoFx.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Runs in a fresh folder with a gfx subfolder and a password in the
// environment; both are put back afterwards.
class DemoFxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Old_ = fs::current_path();
    Dir_ = fs::temp_directory_path() / ("demofx-" + std::to_string(::getpid()));
    fs::create_directories(Dir_ / "gfx");
    fs::current_path(Dir_);
    if (const char* v = std::getenv(kShowArchivePasswordVariable)) OldPassword_ = v;
    ::setenv(kShowArchivePasswordVariable, "fixture password", 1);
  }
  void TearDown() override {
    fs::current_path(Old_);
    fs::remove_all(Dir_);
    if (OldPassword_) {
      ::setenv(kShowArchivePasswordVariable, OldPassword_->c_str(), 1);
    } else {
      ::unsetenv(kShowArchivePasswordVariable);
    }
  }
  fs::path Old_, Dir_;
  std::optional<std::string> OldPassword_;
};

TEST_F(DemoFxFixture, InitOpensTheShowArchiveOnce) {
  EXPECT_FALSE(Archive().Active());
  InitDemoFx();
  EXPECT_TRUE(Archive().Active());
  EXPECT_EQ(Archive().FileName(), "gfx\\vorthalune.gfx");
  EXPECT_EQ(Archive().Password(), "fixture password");
  EXPECT_TRUE(fs::exists(Dir_ / "gfx" / "vorthalune.gfx"));  // created empty
  TXarq* first = &Archive();
  ::setenv(kShowArchivePasswordVariable, "other", 1);
  InitDemoFx();  // a second call changes nothing
  EXPECT_EQ(&Archive(), first);
  EXPECT_EQ(Archive().Password(), "fixture password");
}

}  // namespace
}  // namespace vt
