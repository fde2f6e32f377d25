// Output files written whole or not at all. A regular file (or a new one,
// or a symlink, which is replaced and not followed) is written into a
// temporary file beside it, "NAME.XXXXXX", made with the mode a fresh file
// gets (0666 less the umask), and renamed over the target once complete
// and on disk; until then the old file stays as it was, and a file not
// committed is removed. A character device or a FIFO, named directly or
// through a symlink (/dev/null, /dev/stdout on a pipe), and a link to an
// open file of the process (/dev/stdout redirected to a file), are written
// directly: there is no folder to hold a temporary file and nothing to keep.
#pragma once

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vt {

class TOutputFile {
 public:
  // Opens the temporary file (or the device); raises vt::Exception(error).
  TOutputFile(const std::filesystem::path& target, std::string error);
  // Not committed: closes and removes the temporary file.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // The stream to write; null once completed.
  std::FILE* Stream() const { return File_; }
  // fwrite with the error raised at once (vt::Exception(error)).
  void Write(const void* data, std::size_t bytes);
  // Flushes, syncs and closes; raises (removing the temporary file) when
  // anything could not be written. The target is untouched until Commit.
  void Complete();
  // Completes (when not yet done) and renames over the target; raises as
  // Complete. Later calls do nothing.
  void Commit();
  const std::string& Error() const { return Error_; }
  const std::filesystem::path& Target() const { return Target_; }
  // The file the bytes go to until Commit: the temporary file, or the
  // device. A writer that opens its own descriptor (a video muxer, which
  // reads its file back) writes there; Commit still syncs and renames it.
  const std::filesystem::path& WrittenPath() const { return Temp_.empty() ? Target_ : Temp_; }

 private:
  [[noreturn]] void Fail();
  void Remove();

  std::filesystem::path Target_;
  std::filesystem::path Temp_;  // empty when written directly
  std::string Error_;
  std::FILE* File_ = nullptr;
  bool Committed_ = false;
  bool Failed_ = false;
};

// The outputs of one kind in a folder (the screenshots): the folder and
// those above it that are missing are made at once, every file is
// completed as it is written and all are committed together at Keep. An
// output destroyed before Keep (a failed run) removes its temporary files
// and the folders it made, when they are empty.
class TOutputFolder {
 public:
  // Makes the folder and checks that a file can be made in it; raises
  // vt::Exception ("Could not create folder <dir>").
  explicit TOutputFolder(const std::filesystem::path& dir);
  ~TOutputFolder();
  TOutputFolder(const TOutputFolder&) = delete;
  TOutputFolder& operator=(const TOutputFolder&) = delete;

  const std::filesystem::path& Dir() const { return Dir_; }
  // A completed file to commit at Keep.
  void Add(std::unique_ptr<TOutputFile> file);
  // Renames every file over its target; raises as TOutputFile::Commit.
  void Keep();

 private:
  std::filesystem::path Dir_;
  std::vector<std::filesystem::path> Made_;  // the folders made here, the deepest first
  std::vector<std::unique_ptr<TOutputFile>> Files_;
  bool Kept_ = false;
};

// While alive, every signal that can be blocked waits: one that arrives
// during the final writes is delivered once each output is complete and
// renamed or removed, so no signal leaves a half-written file.
class TDeferredSignals {
 public:
  TDeferredSignals();
  ~TDeferredSignals();
  TDeferredSignals(const TDeferredSignals&) = delete;
  TDeferredSignals& operator=(const TDeferredSignals&) = delete;

 private:
  sigset_t Old_{};
};

}  // namespace vt
