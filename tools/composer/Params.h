// Typed reading of one instrument's key=value synthesis parameters. Every
// value is range-checked, and keys nobody read are reported as typos.
#pragma once

#include <set>
#include <string>

#include "Song.h"

namespace vt {

class TParams {
 public:
  explicit TParams(const TInstrumentDef& def) : Def_(def) {}

  double Num(const std::string& key, double fallback, double lo, double hi);
  int Int(const std::string& key, int fallback, int lo, int hi);
  std::string Text(const std::string& key, const std::string& fallback);
  // A note name such as C-5 or F#3, as a note number.
  int Note(const std::string& key, int fallback);
  bool Has(const std::string& key) const { return Def_.Params.count(key) != 0; }
  // Throws for the first key that no reader asked for.
  void CheckAllUsed() const;
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  const TInstrumentDef& Def_;
  std::set<std::string> Used_;
};

}  // namespace vt
