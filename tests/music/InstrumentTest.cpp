// The synthesized instruments: every instrument of the real song is clean
// (no DC, one-shots start and end at rest, loops join without a step,
// nothing clips), notes sound at their pitch through the module, and bad
// parameters are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "Instrument.h"
#include "ItWriter.h"
#include "Song.h"
#include "music/MusicFixture.h"

namespace vt {
namespace {

TSong RealSong() {
  return ParseSong(test::ReadText(test::SongSource()));
}

TEST(Instruments, EverySampleOfTheSongIsClean) {
  TSong song = RealSong();
  ASSERT_GE(song.Instruments.size(), 8u);
  for (const TInstrumentDef& def : song.Instruments) {
    TInstrumentData ins = MakeInstrument(def, song.Tempo);
    const auto& pcm = ins.Sample.Pcm;
    ASSERT_GT(pcm.size(), 100u) << def.Name;
    double mean = 0;
    int peak = 0;
    for (std::int16_t v : pcm) {
      mean += v;
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    mean /= static_cast<double>(pcm.size());
    EXPECT_LT(std::abs(mean), 0.005 * 32767) << def.Name;
    EXPECT_LE(peak, 32767) << def.Name;
    EXPECT_GT(peak, 0.04 * 32767) << def.Name;
    if (ins.Sample.Loop) {
      // The step across the loop's join is no larger than the steps inside.
      ASSERT_LT(ins.Sample.LoopBegin + 100, ins.Sample.LoopEnd) << def.Name;
      ASSERT_EQ(ins.Sample.LoopEnd, pcm.size()) << def.Name;
      int inside = 0;
      for (std::size_t i = ins.Sample.LoopBegin + 1; i < ins.Sample.LoopEnd; ++i)
        inside = std::max(inside, std::abs(pcm[i] - pcm[i - 1]));
      int join = std::abs(pcm[ins.Sample.LoopBegin] - pcm[ins.Sample.LoopEnd - 1]);
      EXPECT_LE(join, inside) << def.Name;
      EXPECT_FALSE(ins.Envelope.empty()) << def.Name;  // a release, not a cut, at note off
    } else {
      EXPECT_EQ(pcm.back(), 0) << def.Name;
      EXPECT_LT(std::abs(pcm.front()), 1000) << def.Name;
    }
  }
}

// Plays note A-5 of an instrument made at another root and measures the
// frequency of what libopenmpt renders from the written module.
double PlayedFrequency(const std::string& params) {
  TSong song = ParseSong("tempo 120\ninstrument s " + params + " release=0.05\nchannel c instrument=s\n"
                         "pattern p 64\n  c A-5\norder p\n");
  std::vector<TInstrumentData> ins{MakeInstrument(song.Instruments[0], song.Tempo)};
  std::vector<std::uint8_t> bytes = WriteImpulseModule(song, ins);
  std::ostringstream log;
  openmpt::module mod(bytes, log);
  std::vector<float> out(2 * 44100);
  mod.read_interleaved_stereo(44100, 44100, out.data());
  // Rising zero crossings of the left side between 0.2 s and 1 s.
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = 8820 + 1; i < 44100; ++i)
    if (out[2 * (i - 1)] < 0 && out[2 * i] >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  return crossings > 1 ? 44100.0 * (crossings - 1) / static_cast<double>(last - first) : 0.0;
}

TEST(Instruments, NotesSoundAtTheirPitch) {
  for (const char* params : {"kind=tone wave=sine root=C-4", "kind=tone wave=sine root=C-3 cycle=0.5",
                             "kind=tone wave=sine root=F#6", "kind=pluck wave=sine root=C-5 decay=2"}) {
    EXPECT_NEAR(PlayedFrequency(params), 440.0, 440.0 * 0.003) << params;
  }
}

TEST(Instruments, BadParametersAreReported) {
  const char* cases[] = {
      "kind=organ",         "kind=kick pitchh=3",     "kind=tone wave=noise", "kind=tone voices=10",
      "kind=tone root=H-5", "kind=kick seconds=abc",  "kind=tone nna=maybe",  "kind=tone sustain=0.5",
      "kind=tone attack=nan",
  };
  for (const char* params : cases) {
    TSong song = ParseSong(std::string("instrument s ") + params + "\nchannel c\npattern p 32\norder p\n");
    EXPECT_THROW(MakeInstrument(song.Instruments[0], 125), TSongError) << params;
  }
}

TEST(Instruments, EnvelopeFollowsTheTempo) {
  TSong song = ParseSong("instrument s kind=tone attack=0.5 decay_env=0.25 sustain=0.5 release=1\n"
                         "channel c\npattern p 32\norder p\n");
  TInstrumentData ins = MakeInstrument(song.Instruments[0], 120);  // 48 ticks a second
  ASSERT_EQ(ins.Envelope.size(), 4u);
  EXPECT_EQ(ins.Envelope[0].Tick, 0);
  EXPECT_EQ(ins.Envelope[0].Value, 0);
  EXPECT_EQ(ins.Envelope[1].Tick, 24);
  EXPECT_EQ(ins.Envelope[1].Value, 64);
  EXPECT_EQ(ins.Envelope[2].Tick, 36);
  EXPECT_EQ(ins.Envelope[2].Value, 32);
  EXPECT_EQ(ins.SustainPoint, 2);
  EXPECT_EQ(ins.Envelope[3].Tick, 84);
  EXPECT_EQ(ins.Envelope[3].Value, 0);
}

}  // namespace
}  // namespace vt
