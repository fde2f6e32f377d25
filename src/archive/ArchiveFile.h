// Thin POSIX file access for the archive: exact reads at an offset, the
// file size, and writing a new file. No handle outlives one operation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vt {

// The path an archive name refers to: the existing file or link (backslashes
// and letter case repaired), or for a missing file its repaired folder plus
// the file's own name, so that it can be created there.
std::string ArchivePath(std::string_view name);

// The largest archive file read, as the pictures and the module are capped:
// the show's archive is about 1.3 MB.
inline constexpr std::int64_t kMaxArchiveFileBytes = std::int64_t{256} << 20;

class TArchiveFile {
 public:
  TArchiveFile() = default;
  TArchiveFile(const TArchiveFile&) = delete;
  TArchiveFile& operator=(const TArchiveFile&) = delete;
  ~TArchiveFile();

  // Opens a regular file of at most kMaxArchiveFileBytes for reading
  // (TInputFile: a FIFO, a device or a folder fails at once).
  bool OpenRead(const std::string& path);
  // Creates the file, or truncates an existing one.
  bool Create(const std::string& path);
  // Creates the file only where nothing is: an existing file or a link,
  // even one that leads nowhere, fails and is left as it is.
  bool CreateNew(const std::string& path);
  bool IsOpen() const { return Fd_ >= 0; }
  // Size in bytes, -1 on failure.
  std::int64_t Size() const;
  // Reads exactly bytes.size() bytes at offset; false on any shortfall.
  bool ReadAt(std::int64_t offset, std::span<std::uint8_t> bytes) const;
  // Writes all bytes at the current position; false on any shortfall.
  bool Write(std::span<const std::uint8_t> bytes);
  // Closes; false when the close reports a (write-back) failure.
  bool Close();

 private:
  int Fd_ = -1;
};

}  // namespace vt
