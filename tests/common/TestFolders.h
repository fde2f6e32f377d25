// Pieces of the process's surroundings that the tests change and put back
// afterwards: a fresh temporary folder, the working folder and environment
// variables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt::test {

// A fresh folder under the system's temporary folder ("vt-<prefix>-XXXXXX"),
// removed with everything in it afterwards.
class TTempDir {
 public:
  explicit TTempDir(std::string_view prefix = "test");
  ~TTempDir();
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
  explicit TScopedCwd(const std::string& dir);
  ~TScopedCwd();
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
  TScopedEnv(const char* name, std::optional<std::string> value);
  ~TScopedEnv();
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  std::string Name_;
  std::optional<std::string> Saved_;
};

}  // namespace vt::test
