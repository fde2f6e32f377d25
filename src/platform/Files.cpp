/*
 * Turns the show's names into real paths and opens input files. A name has its slashes turned,
 * goes under the data folder when relative, and is then repaired component by component, with a
 * folder scan only where the exact name is missing. The data folder is process-wide, so it has to
 * be set before the names that depend on it are resolved.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace vt {

namespace {

std::string gDataFolder;
std::string gLastShowFile;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder `dir` whose name equals `component` ignoring ASCII case.
bool FindCaseless(const std::string& dir, const std::string& component, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, component.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

// The existing path with the case of missing components repaired, or the
// path as it stands when nothing matches.
std::string Repaired(const std::string& path) {
  if (path.empty() || Exists(path)) return path;

  // Walk the components, repairing the case of each one that is missing.
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);

  std::string result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string next = result;
    if (i > 0) next += '/';
    // The empty first part of an absolute path lands here and leaves result empty; the next
    // round's '/' then restores the root.
    if (part.empty() || part == "." || part == "..") {
      result = next + part;
      continue;
    }
    if (Exists(next + part)) {
      result = next + part;
      continue;
    }
    std::string found;
    const std::string dir = (i == 0) ? std::string() : result;
    // An empty result after the first part means the root, which FindCaseless would otherwise read
    // as the current folder.
    if (!FindCaseless(dir.empty() && i > 0 ? "/" : dir, part, found)) return path;
    result = next + found;
  }
  return result;
}

}  // namespace

void SetDataFolder(std::string folder) { gDataFolder = std::move(folder); }
const std::string& DataFolder() { return gDataFolder; }
const std::string& LastShowFile() { return gLastShowFile; }

std::string WithSlashes(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string ResolvePath(std::string_view name) {
  std::string path = WithSlashes(name);
  if (gDataFolder.empty() || path.empty() || path[0] == '/') return Repaired(path);
  path = Repaired(gDataFolder + "/" + path);
  // Matching ignores only case, so a repair keeps the length and the cut still falls after the
  // folder: with /show, gfx\FONT.tga found as /show/gfx/font.tga is cut at 6 to gfx/font.tga.
  gLastShowFile = path.substr(std::min(path.size(), gDataFolder.size() + 1));
  return path;
}

// Resolving a relative name under a data folder also updates LastShowFile, even when the answer is
// false.
bool PathExists(std::string_view name) { return Exists(ResolvePath(name)); }

void RemoveUnfinished(const std::string& path) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link is left in place and so is its target.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

TInputFile::TInputFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    Reason_ = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    Reason_ = std::strerror(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    Reason_ = "Not a regular file";
  } else if (::fcntl(fd, F_SETFL, 0) != 0) {  // blocking reads from here on
    Reason_ = std::strerror(errno);
  } else {
    Fd_ = fd;
    Size_ = static_cast<std::int64_t>(st.st_size);
    return;
  }
  if (fd >= 0) ::close(fd);
}

TInputFile::~TInputFile() {
  if (Fd_ >= 0) ::close(Fd_);
}

bool TInputFile::ReadAll(std::vector<std::uint8_t>& bytes) const {
  if (Fd_ < 0) return false;
  bytes.assign(static_cast<std::size_t>(Size_), 0);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pread leaves the descriptor's offset alone, so each call starts at byte 0 again and Release
    // hands over an unmoved offset.
    const ssize_t n = ::pread(Fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int TInputFile::Release() {
  const int fd = Fd_;
  // With -1 the destructor does not close a descriptor the caller now owns; IsOpen and ReadAll
  // answer false from here on.
  Fd_ = -1;
  return fd;
}

}  // namespace vt
