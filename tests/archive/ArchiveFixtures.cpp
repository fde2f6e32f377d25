// Helpers of the archive tests.
#include "archive/ArchiveFixtures.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// Runs the archive builder as a child process and supplies the data its tests feed in or patch.
// Build writes each record's content to a file, puts the password in the environment and goes
// through RunBuilder to RunProgram, which hands this environment to the child and waits for it.
// The byte helpers let a test change single fields of an archive held in memory.
extern char** environ;

namespace vt::test {

int RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string name = program;
  argv.push_back(name.data());
  std::vector<std::string> copies = args;
  // Pointers are taken only once the copies are complete, and the strings must outlive the spawn
  // call, which wants writable char pointers.
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit status and gives -1, like a failed spawn.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunBuilder(const std::vector<std::string>& args) { return RunProgram(VT_XARQBUILD, args); }

std::string Build(const TTempDir& dir, const std::vector<std::string>& options,
                  const std::vector<std::pair<std::string, std::string>>& records, const std::string& password) {
  std::vector<std::string> args = options;
  const std::string path = dir.File("archive.gfx");
  args.push_back(path);
  int n = 0;
  for (const auto& [name, content] : records) {
    // Files are numbered in0, in1 and so on, so a record's name need not be usable as a file name.
    const std::string file = dir.File("in" + std::to_string(n++));
    WriteBytes(file, std::vector<std::uint8_t>(content.begin(), content.end()));
    args.push_back(name + "=" + file);
  }
  // Must stay in scope until the builder has run, since the child receives the environment as it
  // is at the spawn.
  TScopedEnv env("VORTHALUNE_ARCHIVE_PASSWORD", password);
  if (RunBuilder(args) != 0) throw std::runtime_error("the builder failed");
  return path;
}

void Reader(TXarq& archive, const std::string& path, const std::string& password) {
  archive.SetFileName(path);
  archive.SetOpenMode(opReadOnly);
  archive.SetPassword(password);
}

std::vector<std::uint8_t> LargeContent(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    // The fixed seed makes equal sizes give equal bytes; the unsigned product wraps modulo 2^32.
    seed = seed * 134775813u + 1;
    // Runs of repeated bytes between random ones, so compression has work.
    data[i] = ((i / 4096) % 2 == 0) ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(i / 512);
  }
  return data;
}

// Little-endian: bytes 78 56 34 12 read as 0x12345678. at() throws when the field runs past the
// end.
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b.at(at)} | (std::uint32_t{b.at(at + 1)} << 8) | (std::uint32_t{b.at(at + 2)} << 16) |
         (std::uint32_t{b.at(at + 3)} << 24);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace vt::test
