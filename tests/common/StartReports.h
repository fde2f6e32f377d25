// The lines a failed start prints on standard error, as the tests expect
// them: they name the show's file and the folder it was looked for in, the
// folder as the program names it (absolute, links resolved), and the rows
// such lines take on a terminal.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vt::test {

inline std::string ProgramPath(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  return error ? folder.string() : canonical.string();
}

// A show file ("gfx/vorthalune.gfx") missing or damaged in the data folder.
inline std::string MissingFileReport(const std::string& file, const std::filesystem::path& folder,
                                     bool fromVariable = false) {
  return "vorthalune: " + file + " is missing or damaged in " + ProgramPath(folder) +
         (fromVariable ? " (the folder VORTHALUNE_DATA names)" : " (VORTHALUNE_DATA can name the show's folder)");
}

// A picture whose loader stopped with `reason`.
inline std::string PictureReport(const std::string& reason, const std::string& file, const std::filesystem::path& folder) {
  return "vorthalune: " + reason + " (reading " + file + " in " + ProgramPath(folder) + ")";
}

// The codec library missing or damaged in `folder`.
inline std::string CodecReport(const std::filesystem::path& folder) {
  return "vorthalune: the codec library libCorvaneEx.so is missing or damaged in " + ProgramPath(folder);
}

// The hint after the music did not load for --audio-out: where the module
// was looked for.
inline std::string AudioOutMusicHint(const std::filesystem::path& folder) {
  return "--audio-out: could not load the music from " + ProgramPath(folder) + "/vorthalune.it.";
}

// The lines as a terminal `columns` wide shows them: each one in rows of
// that many characters, trailing spaces dropped (as rows are read back).
inline std::vector<std::string> TerminalRows(const std::vector<std::string>& lines, std::size_t columns = 80) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    for (std::size_t at = 0; at == 0 || at < line.size(); at += columns) {
      std::string row = line.substr(at, columns);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace vt::test
