// Instrument parameter reading with range checks.
#include "Params.h"

#include <cmath>
#include <cstdlib>

namespace vt {

// Turns the text of an instrument's parameters into checked numbers, strings and notes, with
// faults reported through Fail under the instrument's line. Num, Int, Text and Note record their
// key in Used_ even when it is absent, while Has does not, so CheckAllUsed must run after the last
// read.
void TParams::Fail(const std::string& message) const {
  throw TSongError(Def_.Line, "instrument '" + Def_.Name + "': " + message);
}

double TParams::Num(const std::string& key, double fallback, double lo, double hi) {
  Used_.insert(key);
  auto it = Def_.Params.find(key);
  // The fallback is returned without the range check.
  if (it == Def_.Params.end()) return fallback;
  const std::string& text = it->second;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The whole text must be consumed, so "0.5s" fails. NaN must be refused here because it would
  // pass both range comparisons.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
    Fail("bad number '" + text + "' for " + key);
  if (value < lo || value > hi)
    Fail(key + " " + text + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return value;
}

int TParams::Int(const std::string& key, int fallback, int lo, int hi) {
  double value = Num(key, fallback, lo, hi);
  if (value != std::floor(value)) Fail(key + " must be a whole number");
  return static_cast<int>(value);
}

std::string TParams::Text(const std::string& key, const std::string& fallback) {
  Used_.insert(key);
  auto it = Def_.Params.find(key);
  return it == Def_.Params.end() ? fallback : it->second;
}

int TParams::Note(const std::string& key, int fallback) {
  Used_.insert(key);
  auto it = Def_.Params.find(key);
  if (it == Def_.Params.end()) return fallback;
  const std::string& t = it->second;
  // Semitones above C, indexed from A.
  static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};
  if (t.size() != 3 || t[0] < 'A' || t[0] > 'G' || (t[1] != '-' && t[1] != '#' && t[1] != 'b') ||
      t[2] < '0' || t[2] > '9')
    Fail("bad note '" + t + "' for " + key);
  // F#3 gives 5 + 1 + 36 = 42; Cb0 gives -1 and is refused below.
  int note = kSteps[t[0] - 'A'] + (t[1] == '#') - (t[1] == 'b') + 12 * (t[2] - '0');
  if (note < 0 || note > 119) Fail("note out of range for " + key);
  return note;
}

void TParams::CheckAllUsed() const {
  for (const auto& [key, value] : Def_.Params)
    if (!Used_.count(key)) Fail("unknown parameter '" + key + "'");
}

}  // namespace vt
