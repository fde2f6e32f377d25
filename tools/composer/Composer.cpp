// The composer: reads a song text, synthesizes every instrument's sample
// and writes the Impulse Tracker module.
//   vt_composer SONG.song OUTPUT.it
#include <iostream>
#include <string>

#include "ItWriter.h"
#include "Song.h"
#include "base/Exception.h"
#include "common/Picture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vt_composer SONG OUTPUT.it\n";
    return 2;
  }
  try {
    const std::vector<std::uint8_t> bytes = vt::ReadWholeFile(argv[1]);
    vt::TSong song = vt::ParseSong(std::string(bytes.begin(), bytes.end()));
    std::vector<vt::TInstrumentData> instruments;
    for (const vt::TInstrumentDef& def : song.Instruments)
      instruments.push_back(vt::MakeInstrument(def, song.Tempo));
    // A failed run leaves no half-written module (see WriteWholeFile).
    vt::WriteWholeFile(argv[2], vt::WriteImpulseModule(song, instruments));
  } catch (const vt::Exception& e) {  // the file helpers: the message names the file
    std::cerr << "vt_composer: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {  // the song text and the module's limits
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
