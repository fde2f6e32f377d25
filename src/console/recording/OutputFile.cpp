// Output files through a temporary file and a rename.
#include "console/recording/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "base/Exception.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

enum class TTargetKind { tkReplace, tkDevice, tkRefused };

// A link in /dev (/dev/stdout, /dev/fd/1) or one to a process's open file
// (/proc/self/fd/1).
bool IsDescriptorLink(const fs::path& link) {
  std::error_code error;
  const fs::path to = fs::read_symlink(link, error);
  if (error) return false;
  const fs::path folder = fs::weakly_canonical(fs::absolute(link, error).parent_path(), error);
  return folder.string().starts_with("/dev") || to.string().starts_with("/proc/") || to.string().starts_with("/dev/fd/");
}

// What is at the target: nothing, a regular file or a symlink that does not
// lead to a device is replaced; a character device or a FIFO is written.
TTargetKind KindOf(const fs::path& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return TTargetKind::tkReplace;
  if (S_ISLNK(st.st_mode)) {
    struct stat to {};
    const bool device = ::stat(target.c_str(), &to) == 0 && (S_ISCHR(to.st_mode) || S_ISFIFO(to.st_mode));
    // /dev/stdout and its kind lead to an open file of the process (through
    // /proc): they are written through, never replaced.
    return device || IsDescriptorLink(target) ? TTargetKind::tkDevice : TTargetKind::tkReplace;
  }
  if (S_ISREG(st.st_mode)) return TTargetKind::tkReplace;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return TTargetKind::tkDevice;
  return TTargetKind::tkRefused;  // a folder, a block device, a socket
}

// A new file "<target>.XXXXXX" beside the target, made exclusively with
// mode 0666 so the umask applies as to any fresh file.
int MakeTemporary(const fs::path& target, fs::path& made) {
  static unsigned counter = 0;
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<unsigned long long>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull);
    std::string name = target.filename().string() + ".";
    for (int i = 0; i < 6; ++i, seed /= 62) name += kLetters[seed % 62];
    made = target.parent_path() / name;
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A device or FIFO, opened without waiting for a reader (a FIFO with none
// fails), then blocking again.
int OpenDevice(const fs::path& target) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

TOutputFile::TOutputFile(const fs::path& target, std::string error) : Target_(target), Error_(std::move(error)) {
  const TTargetKind kind = KindOf(target);
  if (kind == TTargetKind::tkRefused) throw Exception(Error_);
  const int fd = kind == TTargetKind::tkDevice ? OpenDevice(target) : MakeTemporary(target, Temp_);
  if (fd < 0) {
    Temp_.clear();
    throw Exception(Error_);
  }
  File_ = ::fdopen(fd, "wb");
  if (!File_) {
    ::close(fd);
    Remove();
    throw Exception(Error_);
  }
}

TOutputFile::~TOutputFile() {
  if (File_) std::fclose(File_);
  if (!Committed_) Remove();
}

void TOutputFile::Remove() {
  if (!Temp_.empty()) ::unlink(Temp_.c_str());
  Temp_.clear();
}

void TOutputFile::Fail() {
  if (File_) std::fclose(File_);
  File_ = nullptr;
  Remove();
  Failed_ = true;
  throw Exception(Error_);
}

void TOutputFile::Write(const void* data, std::size_t bytes) {
  if (!File_ || std::fwrite(data, 1, bytes, File_) != bytes) Fail();
}

void TOutputFile::Complete() {
  if (Failed_) throw Exception(Error_);
  if (!File_) return;
  const bool flushed = std::fflush(File_) == 0 && (Temp_.empty() || ::fsync(::fileno(File_)) == 0);
  const bool closed = std::fclose(File_) == 0;
  File_ = nullptr;
  if (!flushed || !closed) Fail();
}

void TOutputFile::Commit() {
  if (Committed_) return;
  Complete();
  if (!Temp_.empty() && std::rename(Temp_.c_str(), Target_.c_str()) != 0) Fail();
  Temp_.clear();
  Committed_ = true;
}

TOutputFolder::TOutputFolder(const fs::path& dir) : Dir_(dir) {
  const std::string error = "Could not create folder " + dir.string();
  std::error_code code;
  std::vector<fs::path> missing;
  for (fs::path p = fs::absolute(dir, code); !p.empty() && !fs::exists(p, code); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  fs::create_directories(dir, code);
  if (!fs::is_directory(dir, code)) throw Exception(error);
  Made_ = std::move(missing);
  TOutputFile probe(dir / ".probe", error);  // removed again: the folder takes new files
}

TOutputFolder::~TOutputFolder() {
  if (Kept_) return;
  Files_.clear();
  std::error_code error;
  for (const fs::path& folder : Made_) {
    if (fs::is_empty(folder, error)) fs::remove(folder, error);
  }
}

void TOutputFolder::Add(std::unique_ptr<TOutputFile> file) { Files_.push_back(std::move(file)); }

void TOutputFolder::Keep() {
  for (const auto& file : Files_) file->Commit();
  Kept_ = true;
}

TDeferredSignals::TDeferredSignals() {
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &Old_);
}

TDeferredSignals::~TDeferredSignals() { ::pthread_sigmask(SIG_SETMASK, &Old_, nullptr); }

}  // namespace vt
