// Pieces of the process's surroundings that the tests change and put back
// afterwards: a fresh temporary folder, the working folder, environment
// variables; and whole-file byte reads and writes. One set for every test
// folder, so each test asks for what it needs instead of growing its own.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vt::test {

// A fresh folder under the system's temporary folder ("vt-<prefix>-XXXXXX"),
// removed with everything in it afterwards.
class TTempDir {
 public:
  explicit TTempDir(std::string_view prefix = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("vt-" + std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Path_ = pattern;
  }
  ~TTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(Path_, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& Path() const { return Path_; }
  std::string File(const std::string& name) const { return Path_ + "/" + name; }

 private:
  std::string Path_;
};

// Makes `dir` the working folder for the object's lifetime.
class TScopedCwd {
 public:
  explicit TScopedCwd(const std::string& dir) : Saved_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir);
  }
  ~TScopedCwd() {
    std::error_code ignored;
    std::filesystem::current_path(Saved_, ignored);
  }
  TScopedCwd(const TScopedCwd&) = delete;
  TScopedCwd& operator=(const TScopedCwd&) = delete;

 private:
  std::string Saved_;
};

// A fresh temporary folder that is the working folder while the object
// lives; the old working folder comes back before the folder is removed.
class TWorkDir {
 public:
  explicit TWorkDir(std::string_view prefix = "work") : Dir_(prefix), Cwd_(Dir_.Path()) {}

  const std::string& Path() const { return Dir_.Path(); }
  std::string File(const std::string& name) const { return Dir_.File(name); }

 private:
  TTempDir Dir_;  // declared first: removed after the working folder is restored
  TScopedCwd Cwd_;
};

// Sets (or with nullopt removes) an environment variable for the object's
// lifetime, then puts the old value (or its absence) back.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, std::optional<std::string> value) : Name_(name) {
    if (const char* old = std::getenv(name)) Saved_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~TScopedEnv() {
    if (Saved_)
      ::setenv(Name_.c_str(), Saved_->c_str(), 1);
    else
      ::unsetenv(Name_.c_str());
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  std::string Name_;
  std::optional<std::string> Saved_;
};

// The file's bytes; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file with `bytes`.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vt::test
