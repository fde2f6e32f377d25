// Self-restoring pieces of environment for the music tests: environment
// variables, a fresh working directory, and reading a rendered module.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vt::test {

// Sets (or, with nullopt, removes) one variable and puts it back after.
class TEnvVar {
 public:
  TEnvVar(const char* name, std::optional<std::string> value) : Name_(name) {
    if (const char* old = std::getenv(name)) Old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~TEnvVar() {
    if (Old_) ::setenv(Name_.c_str(), Old_->c_str(), 1);
    else ::unsetenv(Name_.c_str());
  }
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

 private:
  std::string Name_;
  std::optional<std::string> Old_;
};

// Makes an empty directory the working directory; removes it afterwards.
class TWorkDir {
 public:
  TWorkDir() : Old_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-music-XXXXXX").string();
    Path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    std::filesystem::current_path(Path_);
  }
  ~TWorkDir() {
    std::error_code ignored;
    std::filesystem::current_path(Old_, ignored);
    std::filesystem::remove_all(Path_, ignored);
  }
  TWorkDir(const TWorkDir&) = delete;
  TWorkDir& operator=(const TWorkDir&) = delete;
  const std::filesystem::path& Path() const { return Path_; }

 private:
  std::filesystem::path Old_;
  std::filesystem::path Path_;
};

inline std::vector<char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path BuiltModule() { return std::filesystem::path(VT_SHOW_DIR) / "vorthalune.it"; }

}  // namespace vt::test
