/*
 * The folder classes throw when a folder can't be made or entered, while their destructors drop
 * file system errors instead of throwing. Constructors and destructors mirror each other, so
 * nested objects must end in reverse order.
 */
#include "common/TestFolders.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vt::test {

TTempDir::TTempDir(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("vt-" + std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp writes the unique letters over the X's in pattern itself, so Path_ is taken only
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  Path_ = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(Path_, ignored);
}

TScopedCwd::TScopedCwd(const std::string& dir) : Saved_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(dir);
}

TScopedCwd::~TScopedCwd() {
  std::error_code ignored;
  std::filesystem::current_path(Saved_, ignored);
}

TScopedEnv::TScopedEnv(const char* name, std::optional<std::string> value) : Name_(name) {
  // Copied before the change below, which may invalidate getenv's pointer.
  if (const char* old = std::getenv(name)) Saved_ = old;
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

TScopedEnv::~TScopedEnv() {
  if (Saved_)
    ::setenv(Name_.c_str(), Saved_->c_str(), 1);
  else
    ::unsetenv(Name_.c_str());
}

}  // namespace vt::test
