// The composer: reads a song text, synthesizes every instrument's sample
// and writes the Impulse Tracker module.
//   vt_composer SONG.song OUTPUT.it
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ItWriter.h"
#include "Song.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vt_composer SONG OUTPUT.it\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "vt_composer: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    vt::TSong song = vt::ParseSong(text.str());
    std::vector<vt::TInstrumentData> instruments;
    for (const vt::TInstrumentDef& def : song.Instruments)
      instruments.push_back(vt::MakeInstrument(def, song.Tempo));
    std::vector<std::uint8_t> module = vt::WriteImpulseModule(song, instruments);
    // Written under a temporary name first so a failed run leaves no half file.
    std::string temp = std::string(argv[2]) + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    out.close();
    if (!out || std::rename(temp.c_str(), argv[2]) != 0) {
      std::cerr << "vt_composer: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
