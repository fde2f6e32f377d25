// Finding the show's data folder and codec library.
#include "app/ShowFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "archive/CorvaneEx.h"
#include "archive/ShowArchive.h"
#include "music/MusicSystem.h"
#include "platform/Files.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

// Kept by UseShowFolder for MissingShowFileHint, which needs the folder and whether the variable
// chose it.
TShowFolder gInUse;

// An absolute, lexically normal folder without a trailing slash.
std::string Folder(const fs::path& path) {
  std::error_code error;
  // The error_code overload reports a failure without throwing. Normalising works on the text
  // alone: ".." is folded away and links are not followed.
  fs::path folder = fs::absolute(path, error).lexically_normal();
  // "/opt/show/" has an empty last name, so its parent "/opt/show" is taken; the root has no
  // relative part and stays "/".
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder.string();
}

std::string Below(const std::string& dir, const std::string& relative) {
  // "/opt/vt/bin" with "../share/vorthalune" gives "/opt/vt/share/vorthalune". An unknown program
  // folder stays empty, so it cannot turn into a path under the current folder.
  return dir.empty() ? std::string() : Folder(fs::path(dir) / relative);
}

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so even a dangling link counts as present and ends the library
  // search there.
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

TShowSearch TShowSearch::ForThisProgram() {
  TShowSearch search;
  // A variable set to nothing counts as unset, so the search goes on to the other places.
  if (const char* value = std::getenv(kDataFolderVariable); value && *value) search.Variable = value;
  search.ProgramDir = ExecutableDirectory();
  search.DataFromProgram = VT_DATA_FROM_PROGRAM;
  search.LibFromProgram = VT_LIB_FROM_PROGRAM;
  search.InstalledData = VT_INSTALLED_DATA_DIR;
  search.InstalledLib = VT_INSTALLED_LIB_DIR;
  return search;
}

bool HoldsShow(const std::string& dir) {
  struct stat st {};
  // Either sign is enough, and both follow links: gfx must be a directory, the module a regular
  // file.
  const bool gfx = ::stat((dir + "/gfx").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return gfx || IsFile(dir + "/" + std::string(kMusicFileName));
}

TShowFolder FindShowFolder(const TShowSearch& search) {
  TShowFolder found;
  const std::string programDir = search.ProgramDir.empty() ? std::string() : Folder(search.ProgramDir);
  const std::string dataBeside = Below(programDir, search.DataFromProgram);
  const std::string libBeside = Below(programDir, search.LibFromProgram);
  const std::string file = "/" + CodecLibraryFileName(CodecLibraryName());
  if (search.Variable) {
    found.Data = Folder(*search.Variable);
    found.FromVariable = true;
    // The program's own library, wherever its data is.
    for (const std::string& dir : {programDir, libBeside, Folder(search.InstalledLib)}) {
      // Assigned before the test, so when no place has the library the path of the last one tried
      // remains.
      found.CodecLibrary = dir + file;
      // An empty folder would make the path point into the root, so it never ends the search.
      if (!dir.empty() && Exists(found.CodecLibrary)) break;
    }
  } else if (!programDir.empty() && HoldsShow(programDir)) {
    found.Data = programDir;
    found.CodecLibrary = programDir + file;
  } else if (!dataBeside.empty() && HoldsShow(dataBeside)) {
    found.Data = dataBeside;
    found.CodecLibrary = libBeside + file;
  } else {
    // The last resort is not checked, so the search always gives an answer and a missing file is
    // reported in this folder.
    found.Data = Folder(search.InstalledData);
    found.CodecLibrary = Folder(search.InstalledLib) + file;
  }
  return found;
}

void UseShowFolder(const TShowFolder& folder) {
  gInUse = folder;
  SetDataFolder(folder.Data);
  SetCodecLibraryName(folder.CodecLibrary);
}

std::string MissingShowFileHint(std::string_view file) {
  const std::string where = gInUse.FromVariable ? std::string(" (the folder ") + kDataFolderVariable + " names)"
                                                : std::string(" (") + kDataFolderVariable + " can name the show's folder)";
  return "vorthalune: " + WithSlashes(file) + " is missing or damaged in " + gInUse.Data + where;
}

std::string ArchiveHint() {
  // Loading the library is the test: if that works, the fault is put down to the archive file.
  if (LoadCodecLibrary()) return MissingShowFileHint(kShowArchiveFileName);
  const std::string path = CodecLibraryPath();
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name, with "." as its folder.
  return "vorthalune: the codec library " + path.substr(slash + 1) + " is missing or damaged in " + dir;
}

}  // namespace vt
