// The song text reader: cell words, track operators, pattern assembly and
// the errors it reports with their lines.
#include <gtest/gtest.h>

#include "Song.h"

namespace vt {
namespace {

// A one-channel song around the given track words; returns channel 0 of
// pattern 0.
TTrack Cells(const std::string& words, const std::string& extra = "") {
  // Instrument i comes first, so it is number 1, the one Note() expects by default. `extra` takes
  // whole lines, each with its newline, and lands ahead of the pattern that uses it.
  std::string text = "instrument i kind=kick\ninstrument j kind=hat\nchannel c instrument=i\n" + extra +
                     "pattern p 32\n  c " + words + "\norder p\n";
  TSong song = ParseSong(text);
  return song.Patterns.at(0).Channels.at(0);
}

// The cell a note word should parse to. A volume of -1 stands for a note written without one, and
// instruments count from 1.
TCell Note(int note, int volume = -1, int instrument = 1) {
  TCell c;
  c.Note = note;
  c.Volume = volume;
  c.Instrument = instrument;
  return c;
}

// Note numbers are octave * 12 plus semitone: F#4 is 4 * 12 + 6 = 54, and Cb5 drops below its
// octave to 59. Panning shares the Volume field, offset by 128, so p64 reads as 192.
TEST(SongParser, CellWords) {
  // Effect letters count from A = 1 and the parameter is hexadecimal.
  TCell effect = Note(60);
  effect.Command = 1;
  effect.Param = 0x06;
  struct TCase {
    const char* Words;
    std::vector<TCell> Want;  // the first cells of the track
  } cases[] = {
      {"C-5", {Note(60)}},
      {"F#4v20", {Note(54, 20)}},
      {"Bb3/3 D-0", {Note(46), TCell{}, TCell{}, Note(2)}},
      {"B-9 Cb5", {Note(119), Note(59)}},
      {"== ^^ ~~", {TCell{kNoteOff}, TCell{kNoteCut}, TCell{kNoteFade}}},
      {"x:A06", {effect}},
      {"xp64", {Note(60, 192)}},
      {"./2 x*2 |", {TCell{}, TCell{}, Note(60), Note(60), TCell{}}},
      {".v10", {TCell{kNoteNone, 0, 10}}},
  };
  for (const TCase& c : cases) {
    TTrack track = Cells(c.Words);
    // However few words are given, the track is filled up to the pattern's 32 rows; this also
    // keeps the indexing below in bounds.
    ASSERT_EQ(track.size(), 32u);
    for (std::size_t i = 0; i < c.Want.size(); ++i) EXPECT_EQ(track[i], c.Want[i]) << c.Words << " cell " << i;
  }
}

// Transposing leaves the note-off alone. Scaling treats a note without a volume as full, 64, so
// 50% gives 32, while v40 becomes 20. A delay pushes cells off the end: t>1 loses its note-off,
// since the track stays four cells long.
TEST(SongParser, TrackOperators) {
  const std::string def = "track t = C-5 . E-5v40 ==\n";
  struct TCase {
    const char* Words;
    std::vector<TCell> Want;
  } cases[] = {
      {"t+2", {Note(62), TCell{}, Note(66, 40), TCell{kNoteOff}}},
      {"t-12", {Note(48), TCell{}, Note(52, 40), TCell{kNoteOff}}},
      {"t>1", {TCell{}, Note(60), TCell{}, Note(64, 40), TCell{}}},
      {"t%50", {Note(60, 32), TCell{}, Note(64, 20), TCell{kNoteOff}}},
      {"t*2", {Note(60), TCell{}, Note(64, 40), TCell{kNoteOff}, Note(60)}},
      {"t+1%50>2", {TCell{}, TCell{}, Note(61, 32), TCell{}, TCell{}}},  // the delay keeps the length
  };
  for (const TCase& c : cases) {
    TTrack track = Cells(c.Words, def);
    for (std::size_t i = 0; i < c.Want.size(); ++i) EXPECT_EQ(track[i], c.Want[i]) << c.Words << " cell " << i;
  }
}

// Channels are indexed in the order they are declared, although the pattern lists `two` first.
// Channel two has no instrument of its own, so its note depends on @a.
TEST(SongParser, SongHeaderChannelsInstrumentsAndOrders) {
  TSong song = ParseSong(
      "title \"Two Words\" ; a comment\ntempo 120\nspeed 5\nmixvolume 40\n"
      "instrument a kind=kick\ninstrument b kind=hat decay=0.1\n"
      "channel one pan=10 volume=50 instrument=b\nchannel two\n"
      "pattern p 48\n  two @a x\n  one \\\n    x\npattern q 32\norder p q*2\norder p\n");
  EXPECT_EQ(song.Title, "Two Words");
  EXPECT_EQ(song.Tempo, 120);
  EXPECT_EQ(song.Speed, 5);
  EXPECT_EQ(song.MixVolume, 40);
  ASSERT_EQ(song.Channels.size(), 2u);
  EXPECT_EQ(song.Channels[0].Pan, 10);
  EXPECT_EQ(song.Channels[0].Volume, 50);
  EXPECT_EQ(song.Channels[0].Instrument, 2);
  EXPECT_EQ(song.Instruments[1].Params.at("decay"), "0.1");
  EXPECT_EQ(song.Patterns[0].Rows, 48);
  EXPECT_EQ(song.Patterns[0].Channels[1][0], Note(60, -1, 1));  // the @ override
  EXPECT_EQ(song.Patterns[0].Channels[0][0], Note(60, -1, 2));  // the channel's own, joined line
  // A second order line appends to the first, and q*2 plays q twice.
  EXPECT_EQ(song.Orders, (std::vector<int>{0, 1, 1, 0}));
}

TEST(SongParser, ErrorsNameTheirLine) {
  const std::string head = "instrument i kind=kick\nchannel c instrument=i\n";  // lines 1-2
  struct TCase {
    std::string Text;
    int Line;
    const char* Message;
  } cases[] = {
      {"bogus 1\n", 1, "unknown statement"},
      {head + "pattern p 32\n  c nope\norder p\n", 4, "unknown track 'nope'"},
      {head + "track a = b\ntrack b = a\npattern p 32\n  c a\norder p\n", 3, "refers to itself"},
      {head + "pattern p 32\n  c x/33\norder p\n", 4, "rows in a pattern of 32"},
      {head + "pattern p 32\n  c x*200 x\norder p\n", 4, "longer than 200"},
      {head + "track t = B-9\npattern p 32\n  c t+1\norder p\n", 5, "out of range"},
      {head + "pattern p 32\n  c H-5\norder p\n", 4, "bad cell"},
      {head + "pattern p 32\n  c xv65\norder p\n", 4, "volume 65 outside"},
      {head + "pattern p 32\n  c @nobody x\norder p\n", 4, "unknown instrument"},
      {head + "pattern p 31\norder p\n", 3, "rows 31 outside"},
      {head + "  c x\n", 3, "indented line outside a pattern"},
      {head + "order q\n", 3, "unknown pattern 'q'"},
      {"title \"open\n", 1, "unclosed quote"},
      {"channel c instrument=ghost\npattern p 32\norder p\n", 1, "unknown instrument 'ghost'"},
      {head + "channel d\npattern p 32\n  d x\norder p\n", 5, "note without an instrument"},
      {head, 1, "no order list"},
  };
  for (const TCase& c : cases) {
    try {
      ParseSong(c.Text);
      // Reached only when the text parses without an error; the failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error for: " << c.Text;
    } catch (const TSongError& e) {
      EXPECT_EQ(e.Line, c.Line) << e.what();
      // Only a fragment has to match, so the rest of the wording may change freely.
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vt
