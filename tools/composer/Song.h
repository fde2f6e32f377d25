// The song as the composer holds it: header values, channels, instruments
// (synthesis parameters) and patterns already expanded into tracker cells.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt {

// Impulse Tracker limits the song keeps to.
inline constexpr int kMaxChannels = 64;
inline constexpr int kMaxInstruments = 99;
inline constexpr int kMaxPatterns = 200;
inline constexpr int kMaxOrders = 255;  // the 256th byte is the end marker
inline constexpr int kMinRows = 32;
inline constexpr int kMaxRows = 200;

// Note values of a cell: 0..119 (C-0 .. B-9, C-5 = 60) or one of these.
inline constexpr int kNoteNone = -1;
inline constexpr int kNoteFade = 253;
inline constexpr int kNoteCut = 254;
inline constexpr int kNoteOff = 255;

struct TCell {
  int Note = kNoteNone;
  int Instrument = 0;  // 1-based; 0 when the cell names none
  int Volume = -1;     // volume column: 0..64 volume, 128..192 panning; -1 empty
  int Command = 0;     // 1 = A ... 26 = Z; 0 none
  int Param = 0;

  bool Empty() const { return Note == kNoteNone && Volume < 0 && Command == 0; }
  bool operator==(const TCell&) const = default;
};

using TTrack = std::vector<TCell>;

struct TChannelDef {
  std::string Name;
  int Pan = 32;     // 0..64
  int Volume = 64;  // 0..64
  int Instrument = 0;  // default instrument, 1-based, 0 none
};

// An instrument: a name and its synthesis parameters as written.
struct TInstrumentDef {
  std::string Name;
  int Line = 0;
  std::map<std::string, std::string> Params;
};

struct TPattern {
  std::string Name;
  int Rows = 64;
  std::vector<TTrack> Channels;  // one track per song channel, each Rows long
};

struct TSong {
  std::string Title = "untitled";
  int Tempo = 125;
  int Speed = 6;
  int GlobalVolume = 128;
  int MixVolume = 48;
  int Separation = 128;
  std::vector<TChannelDef> Channels;
  std::vector<TInstrumentDef> Instruments;
  std::vector<TPattern> Patterns;
  std::vector<int> Orders;  // pattern indexes in play order
};

// A fault in the song text, with its line (1-based).
class TSongError : public std::runtime_error {
 public:
  TSongError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line) {}
  int Line;
};

// Reads the song text. Throws TSongError on the first fault.
TSong ParseSong(const std::string& text);

}  // namespace vt
