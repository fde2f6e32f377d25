// Where the program finds the show's files: the data folder that every
// relative name of the show ("gfx\font0.tga", the archive, the module) is
// taken in, and the codec library's absolute path. The program sets both
// once at start; nothing is looked up in the current folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// Names the data folder, over every other place.
inline constexpr const char* kDataFolderVariable = "VORTHALUNE_DATA";

// What the search looks at; ForThisProgram fills it from the process.
struct TShowSearch {
  std::optional<std::string> Variable;  // VORTHALUNE_DATA, when set and not empty
  std::string ProgramDir;               // the executable's folder, links resolved
  // The installed data and library folders relative to the program's
  // folder ("../share/vorthalune"): an installed tree wherever it was moved.
  std::string DataFromProgram, LibFromProgram;
  // The same folders under the prefix given at configure time.
  std::string InstalledData, InstalledLib;

  static TShowSearch ForThisProgram();
};

struct TShowFolder {
  std::string Data;          // an absolute folder
  std::string CodecLibrary;  // an absolute path
  bool FromVariable = false;
};

// True when `dir` holds the module or the gfx folder: a copy of the show,
// perhaps a damaged one, whose damage is then reported there.
bool HoldsShow(const std::string& dir);

// The data folder, the first of: the variable's folder (used whatever it
// holds, so a missing file is reported there); the program's folder when it
// holds the show (the build's show folder or a copy of it); the installed
// data folder relative to the program when it holds the show; the installed
// data folder of the configured prefix. The codec library is the found
// layout's: beside the program, in the installed library folder relative to
// the program, or in the configured prefix's. With the variable (data
// alone) it is the program's own: the first of those three that has it.
TShowFolder FindShowFolder(const TShowSearch& search);

// Sets the data folder (ResolvePath) and the codec library's path.
void UseShowFolder(const TShowFolder& folder);

// The stderr line for a show file (given with '/' or '\') that is missing
// or damaged: "vorthalune: gfx/vorthalune.gfx is missing or damaged in
// /usr/share/vorthalune (VORTHALUNE_DATA can name the show's folder)".
std::string MissingShowFileHint(std::string_view file);

// The stderr line for an archive that did not open: the codec library's
// when it cannot be loaded, else the archive file's.
std::string ArchiveHint();

}  // namespace vt
