// An instrument ready for the module: its synthesized sample, envelope and
// playback settings, made from the synthesis parameters in the song text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Song.h"

namespace vt {

inline constexpr int kSampleRate = 44100;

enum class TNewNoteAction { nnCut = 0, nnContinue = 1, nnOff = 2, nnFade = 3 };

struct TEnvelopePoint {
  int Tick = 0;
  int Value = 0;  // 0..64
};

struct TSampleData {
  std::vector<std::int16_t> Pcm;  // mono, signed 16 bit
  std::uint32_t C5Speed = kSampleRate;
  bool Loop = false;
  std::uint32_t LoopBegin = 0;  // first sample of the loop
  std::uint32_t LoopEnd = 0;    // one past the last sample of the loop
  int VibratoSpeed = 0;  // auto vibrato, 0..64
  int VibratoDepth = 0;
  int VibratoSweep = 0;
};

struct TInstrumentData {
  std::string Name;
  TSampleData Sample;
  TNewNoteAction NewNoteAction = TNewNoteAction::nnCut;
  int FadeOut = 256;       // 0..1024
  int GlobalVolume = 128;  // 0..128
  std::vector<TEnvelopePoint> Envelope;  // empty: no volume envelope
  int SustainPoint = -1;                 // index into Envelope, -1 none
};

// Frequency in Hz of a note (C-5 = 60 = 261.63 Hz, A-5 = 69 = 440 Hz).
double NoteFrequency(double note);

// Builds one instrument; tempo converts envelope seconds into song ticks.
// Throws TSongError (with the instrument's line) for unknown or bad values.
TInstrumentData MakeInstrument(const TInstrumentDef& def, int tempo);

}  // namespace vt
