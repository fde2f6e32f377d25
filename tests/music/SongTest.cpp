// The real song as written: no sustained note is left ringing. A looped
// instrument sounds until the next note, an off, cut or fade on its channel,
// so a melody line that ends without an off drones on through the patterns
// that follow and, at the end of the song, is cut instead of released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Instrument.h"
#include "Song.h"
#include "music/MusicFixture.h"

namespace vt {
namespace {

constexpr int kCommandBreak = 3;  // C: pattern break

TSong RealSong() {
  return ParseSong(test::ReadText(test::SongSource()));
}

struct THeldNote {
  std::string Channel;
  int Note = kNoteNone;
  double From = 0, To = 0;  // seconds
  bool Released = true;     // false: still held when the song ran out
};

// Plays the order list row by row (a pattern break ends its pattern after
// that row) and lists every looped note with how long it was held.
std::vector<THeldNote> HeldNotes(const TSong& song) {
  std::vector<bool> looped;
  for (const TInstrumentDef& def : song.Instruments) looped.push_back(MakeInstrument(def, song.Tempo).Sample.Loop);
  const double rowSeconds = 2.5 * song.Speed / song.Tempo;
  std::vector<THeldNote> held, open(song.Channels.size());
  double now = 0;
  auto close = [&](std::size_t ch, bool released) {
    if (open[ch].Note == kNoteNone) return;
    open[ch].To = now;
    open[ch].Released = released;
    held.push_back(open[ch]);
    open[ch].Note = kNoteNone;
  };
  for (int index : song.Orders) {
    const TPattern& pattern = song.Patterns.at(static_cast<std::size_t>(index));
    for (int row = 0; row < pattern.Rows; ++row) {
      bool broken = false;
      for (std::size_t ch = 0; ch < song.Channels.size(); ++ch) {
        const TCell& cell = pattern.Channels[ch][static_cast<std::size_t>(row)];
        broken = broken || cell.Command == kCommandBreak;
        if (cell.Note == kNoteNone) continue;
        close(ch, true);
        if (cell.Note <= 119 && looped.at(static_cast<std::size_t>(cell.Instrument - 1)))
          open[ch] = THeldNote{song.Channels[ch].Name, cell.Note, now, now};
      }
      now += rowSeconds;
      if (broken) break;
    }
  }
  for (std::size_t ch = 0; ch < open.size(); ++ch) close(ch, false);
  return held;
}

TEST(Song, NoSustainedNoteIsLeftRinging) {
  TSong song = RealSong();
  std::vector<THeldNote> held = HeldNotes(song);
  ASSERT_FALSE(held.empty());
  for (const THeldNote& n : held) {
    // The longest notes by design are the eight-second pedals of the opening
    // and the impact.
    EXPECT_LE(n.To - n.From, 8.0) << n.Channel << " note " << n.Note << " held from " << n.From << " s";
    EXPECT_TRUE(n.Released) << n.Channel << " note " << n.Note << " from " << n.From << " s still held at the end";
  }
}

}  // namespace
}  // namespace vt
