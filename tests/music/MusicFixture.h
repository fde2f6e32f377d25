// What the music tests share: the test kit's self-restoring environment
// variables, fresh working folder and file reads, where the song text and
// the module the build composed are, and composing a small module of their
// own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Instrument.h"
#include "ItWriter.h"
#include "Song.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt::test {

inline std::filesystem::path SongSource() {
  return std::filesystem::path(VT_SOURCE_DIR) / "tools/composer/song/vorthalune.song";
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
