// The files and folders an offline output has written: removed again when
// the run fails (the output is destroyed before Keep), so a failed run
// leaves nothing half-written behind.
#pragma once

#include <filesystem>
#include <vector>

namespace vt {

class TOutputFiles {
 public:
  TOutputFiles() = default;
  // Unless kept: removes the files added (RemoveUnfinished), then the
  // folders MakeFolder created, when they are empty.
  ~TOutputFiles();
  TOutputFiles(const TOutputFiles&) = delete;
  TOutputFiles& operator=(const TOutputFiles&) = delete;

  // Creates the folder and those above it that are missing; raises
  // vt::Exception ("Could not create folder <dir>").
  void MakeFolder(const std::filesystem::path& dir);
  // A file about to be written (created or truncated). One that exists and
  // cannot be written to is not taken: the write fails and leaves it as it
  // was, so it is not the run's to remove.
  void Add(std::filesystem::path file);
  // The output is complete: everything stays.
  void Keep() { Kept_ = true; }

 private:
  std::vector<std::filesystem::path> Files_;
  std::vector<std::filesystem::path> Folders_;  // made here, the deepest first
  bool Kept_ = false;
};

}  // namespace vt
