// libFuzzer target for the song text reader: any text either reads into a
// song or fails with a TSongError, and every song it reads can be written
// as a module. Any other exception, crash or sanitizer report is a bug.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Instrument.h"
#include "ItWriter.h"
#include "Song.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  vt::TSong song;
  try {
    song = vt::ParseSong(text);
  } catch (const vt::TSongError&) {
    return 0;
  }
  // Synthesis is left out (it is slow and reads no text); tiny stand-in
  // samples exercise the writer on the parsed patterns.
  std::vector<vt::TInstrumentData> instruments(song.Instruments.size());
  for (vt::TInstrumentData& ins : instruments) ins.Sample.Pcm.assign(16, 0);
  std::vector<std::uint8_t> module = vt::WriteImpulseModule(song, instruments);
  if (module.size() < 0xC0) __builtin_trap();
  return 0;
}
