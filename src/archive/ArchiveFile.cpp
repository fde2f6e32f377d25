// POSIX file access for the archive reader and builder.
#include "archive/ArchiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"

namespace vt {

std::string ArchivePath(std::string_view name) {
  const std::string resolved = ResolvePath(name);
  struct stat st {};
  // A link counts as the file even when it leads nowhere.
  if (::lstat(resolved.c_str(), &st) == 0) return resolved;
  const auto slash = resolved.rfind('/');
  if (slash == std::string::npos) return resolved;
  // For a name directly under the root, the folder part would be an empty string.
  if (slash == 0) return resolved;
  // The folder is resolved alone because the file is missing: "gfx/new.gfx" becomes
  // ResolvePath("gfx") plus "/new.gfx".
  return ResolvePath(resolved.substr(0, slash)) + resolved.substr(slash);
}

// The result is lost here, so a caller that must learn of a write-back failure calls Close first.
TArchiveFile::~TArchiveFile() { Close(); }

bool TArchiveFile::OpenRead(const std::string& path) {
  Close();
  TInputFile input(path);
  if (!input.IsOpen() || input.Size() > kMaxArchiveFileBytes) return false;
  // Ownership of the descriptor moves here only after both checks; a refused file leaves Fd_ at
  // -1.
  Fd_ = input.Release();
  return true;
}

bool TArchiveFile::Create(const std::string& path) {
  Close();
  Fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return Fd_ >= 0;
}

bool TArchiveFile::CreateNew(const std::string& path) {
  Close();
  // O_EXCL makes the check for an existing name and the creation one atomic step.
  Fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  return Fd_ >= 0;
}

std::int64_t TArchiveFile::Size() const {
  struct stat st {};
  if (Fd_ < 0 || ::fstat(Fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool TArchiveFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> bytes) const {
  if (Fd_ < 0 || offset < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A short read continues where it stopped: 60 of 100 bytes at offset 10 leaves 40 to read at
    // 70.
    const ssize_t n = ::pread(Fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means end of file; bytes read before it stay in the caller's buffer.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool TArchiveFile::Write(std::span<const std::uint8_t> bytes) {
  if (Fd_ < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(Fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool TArchiveFile::Close() {
  if (Fd_ < 0) return true;
  const int rc = ::close(Fd_);
  // Cleared even when close fails, since the number may be reused and must not be closed twice.
  Fd_ = -1;
  return rc == 0;
}

}  // namespace vt
