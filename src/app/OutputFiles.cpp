// Removing what a failed offline run began to write.
#include "app/OutputFiles.h"

#include <unistd.h>

#include "base/Exception.h"
#include "platform/Files.h"

namespace vt {

namespace fs = std::filesystem;

// Tracks what a run writes and removes it on destruction unless Keep was called, files first, as a
// folder is removed only once it is empty.
TOutputFiles::~TOutputFiles() {
  if (Kept_) return;
  for (const fs::path& file : Files_) RemoveUnfinished(file.string());
  std::error_code error;
  for (const fs::path& folder : Folders_) {
    if (fs::is_empty(folder, error)) fs::remove(folder, error);
  }
}

void TOutputFiles::Add(fs::path file) {
  if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) return;
  Files_.push_back(std::move(file));
}

void TOutputFiles::MakeFolder(const fs::path& dir) {
  std::error_code error;
  std::vector<fs::path> missing;
  for (fs::path p = fs::absolute(dir, error); !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
    // Walking upwards stores the deepest folder first, so the destructor reaches a parent after
    // the folders inside it.
    missing.push_back(p);
    // The root is its own parent, so the walk would not end there without this.
    if (p == p.parent_path()) break;
  }
  fs::create_directories(dir, error);
  if (!fs::is_directory(dir, error)) throw Exception("Could not create folder " + dir.string());
  Folders_.insert(Folders_.end(), missing.begin(), missing.end());
}

}  // namespace vt
