// The sample synthesizers, one per instrument kind. Each reads its own
// parameters and returns the raw signal (before finishing) plus its loop.
#pragma once

#include <cstddef>
#include <vector>

#include "Params.h"

namespace vt::synth {

struct TRendered {
  std::vector<double> Signal;  // at the sample rate, any scale
  bool Loop = false;
  std::size_t LoopBegin = 0;  // the loop is [LoopBegin, Signal.size())
  double PitchFactor = 1.0;   // real frequency / wanted frequency of the root note
};

// Sustained, looped oscillator bank: wave, voices, detune (cents), wave2,
// mix2, octave2, sub, cutoff, q, cycle (loop seconds), seed.
TRendered Tone(TParams& p, double rootHz);
// Decaying oscillator bank with a closing low-pass: the Tone oscillators
// plus seconds, decay, cutoffend, sweep.
TRendered Pluck(TParams& p, double rootHz);
// Two-operator FM bell: ratio, index, idecay, decay, seconds.
TRendered Bell(TParams& p, double rootHz);
// Drums and effects, played at their own pitch.
TRendered Kick(TParams& p);    // start, end, sweep, decay, click, drive, seconds
TRendered Snare(TParams& p);   // tone, tonedecay, noise, noisedecay, cutoff, seconds
TRendered Hat(TParams& p);     // pitch, metal, cutoff, decay, seconds
TRendered Boom(TParams& p);    // start, end, sweep, decay, rumble, noisedecay, drive, seconds
TRendered Riser(TParams& p);   // start, end, q, seconds

}  // namespace vt::synth
