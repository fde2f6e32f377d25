// File names as the show writes them: backslashes and any letter case
// ("gfx\Font0A.tga"). On Linux a name maps to a real path by turning '\'
// into '/' and, where the exact name is missing, matching each component
// without regard to ASCII case within its folder. A relative name is taken
// in the show's data folder (SetDataFolder), or in the current folder while
// none is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The folder the show's relative names are taken in: an absolute path, or
// empty for the current folder (the default, which in-process tests keep).
void SetDataFolder(std::string folder);
const std::string& DataFolder();

// The last relative name ResolvePath took in the data folder, with slashes
// ("gfx/font0.tga"): the show file a failed load was reading.
const std::string& LastShowFile();

// The name with each '\' turned into '/' ("gfx\font0.tga" -> "gfx/font0.tga").
std::string WithSlashes(std::string_view name);

// Returns the existing path the name refers to, or the name with slashes
// when nothing matches (so the caller's open fails with the usual error).
std::string ResolvePath(std::string_view name);

// True when ResolvePath finds an existing file or folder.
bool PathExists(std::string_view name);

// Removes a file that a failed run began to write, so nothing half-written
// stays; anything but a regular file (a device, a pipe) is left alone.
void RemoveUnfinished(const std::string& path);

// An input file opened for reading only when it is a regular file. The
// open never waits (O_NONBLOCK: a FIFO without a writer or a device would
// block it), and the open descriptor's own type decides, so nothing can be
// swapped in between a check and the open.
class TInputFile {
 public:
  explicit TInputFile(const std::string& path);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  bool IsOpen() const { return Fd_ >= 0; }
  // The size when it was opened.
  std::int64_t Size() const { return Size_; }
  // Why the open failed: the system's text ("No such file or directory",
  // "Is a directory" for a folder) or "Not a regular file".
  const std::string& Reason() const { return Reason_; }
  // Reads the Size() bytes whole (the caller bounds Size() first); false
  // on an error or a file grown shorter.
  bool ReadAll(std::vector<std::uint8_t>& bytes) const;
  // Hands the descriptor to the caller, who closes it.
  int Release();

 private:
  int Fd_ = -1;
  std::int64_t Size_ = 0;
  std::string Reason_;
};

}  // namespace vt
