// Shared helpers of the archive tests: a temporary folder, whole-file
// reads and writes, running the archive builder, and an environment
// variable that restores itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/Xarq.h"

namespace vt::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return Path_; }
  std::string File(const std::string& name) const { return Path_ + "/" + name; }

 private:
  std::string Path_;
};

// Sets (or with nullopt unsets) an environment variable for the fixture's
// lifetime.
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

// Runs the current directory in `dir` for the fixture's lifetime.
class TScopedCwd {
 public:
  explicit TScopedCwd(const std::string& dir);
  ~TScopedCwd();
  TScopedCwd(const TScopedCwd&) = delete;
  TScopedCwd& operator=(const TScopedCwd&) = delete;

 private:
  std::string Saved_;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Runs a program with arguments and the current environment; returns its
// exit status (-1 when it did not exit normally).
int RunProgram(const std::string& program, const std::vector<std::string>& args);
// Runs the archive builder.
int RunBuilder(const std::vector<std::string>& args);

// Builds dir/archive.gfx with the builder: the options, then one record
// per (name, content), enciphered with `password`. Throws when it fails.
std::string Build(const TTempDir& dir, const std::vector<std::string>& options,
                  const std::vector<std::pair<std::string, std::string>>& records, const std::string& password = "pw");
// Points a reader at `path`, read-only, with the password.
void Reader(TXarq& archive, const std::string& path, const std::string& password = "pw");

// Several MB of data that is part random, part repetitive.
std::vector<std::uint8_t> LargeContent(std::size_t size);

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at);
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v);

}  // namespace vt::test
