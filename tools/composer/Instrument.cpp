// Turns one instrument's parameters into its sample, envelope and settings.
//
// Common parameters: kind, root (the note the sample is made at), level
// (peak of the sample, 0..1), gv (instrument global volume 0..128),
// attack/decay/sustain/release (volume envelope: seconds, sustain 0..1),
// nna (cut, continue, off, fade), fadeout (0..1024), vibrato and
// vibratospeed (auto vibrato depth and speed, 0..64).
#include "Instrument.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Params.h"
#include "Synth.h"

namespace vt {
namespace {

TNewNoteAction ActionOf(TParams& p, const std::string& fallback) {
  std::string name = p.Text("nna", fallback);
  if (name == "cut") return TNewNoteAction::nnCut;
  if (name == "continue") return TNewNoteAction::nnContinue;
  if (name == "off") return TNewNoteAction::nnOff;
  if (name == "fade") return TNewNoteAction::nnFade;
  p.Fail("unknown nna '" + name + "'");
}

// attack, decay to sustain (held while the note is on), release to silence.
void BuildEnvelope(TParams& p, TInstrumentData& out, bool sustained, int tempo) {
  if (!sustained && !p.Has("release")) return;
  const double ticksPerSecond = tempo / 2.5;  // one tick lasts 2.5 / tempo seconds
  double attack = p.Num("attack", 0.0, 0, 20), decay = p.Num("decay_env", 0.0, 0, 20);
  double sustain = p.Num("sustain", 1.0, 0, 1), release = p.Num("release", 0.1, 0.005, 20);
  auto ticks = [&](double s) { return static_cast<int>(std::lround(s * ticksPerSecond)); };
  int tick = 0;
  out.Envelope.push_back({0, attack > 0 ? 0 : 64});
  if (attack > 0) out.Envelope.push_back({tick = std::max(1, ticks(attack)), 64});
  if (decay > 0) out.Envelope.push_back({tick = tick + std::max(1, ticks(decay)), static_cast<int>(std::lround(sustain * 64))});
  else if (sustain < 1) p.Fail("sustain below 1 needs decay_env");
  out.SustainPoint = static_cast<int>(out.Envelope.size()) - 1;
  out.Envelope.push_back({tick + std::max(1, ticks(release)), 0});
  if (out.Envelope.back().Tick > 9999) p.Fail("envelope longer than 9999 ticks");
}

}  // namespace

double NoteFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

TInstrumentData MakeInstrument(const TInstrumentDef& def, int tempo) {
  TParams p(def);
  TInstrumentData out;
  out.Name = def.Name;
  const std::string kind = p.Text("kind", "tone");
  const bool pitched = kind == "tone" || kind == "pluck" || kind == "bell";
  const int root = pitched ? p.Note("root", 60) : 60;
  const double rootHz = NoteFrequency(root);
  synth::TRendered r;
  if (kind == "tone") r = synth::Tone(p, rootHz);
  else if (kind == "pluck") r = synth::Pluck(p, rootHz);
  else if (kind == "bell") r = synth::Bell(p, rootHz);
  else if (kind == "kick") r = synth::Kick(p);
  else if (kind == "snare") r = synth::Snare(p);
  else if (kind == "hat") r = synth::Hat(p);
  else if (kind == "boom") r = synth::Boom(p);
  else if (kind == "riser") r = synth::Riser(p);
  else p.Fail("unknown kind '" + kind + "'");

  const double level = p.Num("level", 0.9, 0.05, 1.0);
  const std::size_t n = r.Signal.size();
  const std::size_t fadeIn = r.Loop ? static_cast<std::size_t>(0.002 * kSampleRate) : 8;
  const std::size_t fadeOut = r.Loop ? 0 : std::min(n / 4, static_cast<std::size_t>(0.02 * kSampleRate));
  out.Sample.Pcm = dsp::Finish(std::move(r.Signal), fadeIn, fadeOut, level, true);
  out.Sample.Loop = r.Loop;
  out.Sample.LoopBegin = static_cast<std::uint32_t>(r.LoopBegin);
  out.Sample.LoopEnd = static_cast<std::uint32_t>(n);
  // Played at note n the sample runs at C5Speed * 2^((n - 60) / 12); the root
  // note must sound at its own frequency.
  double c5 = kSampleRate * std::pow(2.0, (60.0 - root) / 12.0) / r.PitchFactor;
  out.Sample.C5Speed = static_cast<std::uint32_t>(std::lround(std::clamp(c5, 1000.0, 9999999.0)));
  out.Sample.VibratoDepth = p.Int("vibrato", 0, 0, 64);
  out.Sample.VibratoSpeed = p.Int("vibratospeed", 8, 0, 64);
  out.Sample.VibratoSweep = p.Int("vibratosweep", 24, 0, 64);

  out.GlobalVolume = p.Int("gv", 128, 0, 128);
  out.FadeOut = p.Int("fadeout", 256, 0, 1024);
  out.NewNoteAction = ActionOf(p, kind == "tone" ? "off" : (kind == "pluck" || kind == "bell") ? "continue" : "cut");
  BuildEnvelope(p, out, kind == "tone", tempo);
  p.CheckAllUsed();
  if (out.Sample.Pcm.size() < 16) p.Fail("sample too short");
  return out;
}

}  // namespace vt
