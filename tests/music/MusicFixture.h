// What the music tests share: self-restoring environment variables and a
// fresh working folder (from base/TestFolders.h), reading a file or the
// module the build composed, and composing a small module of their own.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Instrument.h"
#include "ItWriter.h"
#include "Song.h"
#include "base/TestFolders.h"

namespace vt::test {

inline std::vector<char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path BuiltModule() { return std::filesystem::path(VT_SHOW_DIR) / "vorthalune.it"; }

// Composes `songText` (the composer's song language) into a module file.
inline void WriteSongModule(const std::string& songText, const std::string& path) {
  const TSong song = ParseSong(songText);
  std::vector<TInstrumentData> instruments;
  for (const TInstrumentDef& def : song.Instruments) instruments.push_back(MakeInstrument(def, song.Tempo));
  WriteBytes(path, WriteImpulseModule(song, instruments));
}

}  // namespace vt::test
