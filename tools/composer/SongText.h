// Small pieces of the song text reader shared by its two halves: logical
// lines, number reading and the expansion of track expressions.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Song.h"

namespace vt::songtext {

// One statement: its words and the line it starts on. Indented lines belong
// to the block (a pattern) above them.
struct TLine {
  int Number = 0;
  bool Indented = false;
  std::vector<std::string> Words;
};

// Cuts the text into statements: ';' starts a comment, a '\' at the end of a
// line joins the next one, quoted words keep their spaces (quotes dropped).
std::vector<TLine> SplitLines(const std::string& text);

// Whole decimal number in [lo, hi], or TSongError naming what.
int ReadInt(std::string_view text, int lo, int hi, int line, std::string_view what);

bool IsName(std::string_view text);

// Track expressions: named tracks (defined anywhere in the text) expanded
// on demand, once each, with a bound on length and nesting.
class TTrackTable {
 public:
  void Define(const std::string& name, int line, std::vector<std::string> words);
  bool Has(const std::string& name) const { return Raw_.count(name) != 0; }
  // Expands a list of words (cells and references) into cells.
  TTrack Expand(const std::vector<std::string>& words, std::size_t first, int line);

 private:
  struct TRaw {
    int Line = 0;
    std::vector<std::string> Words;
  };
  const TTrack& Get(const std::string& name, int line);
  void AppendWord(TTrack& out, const std::string& word, int line);

  std::map<std::string, TRaw> Raw_;
  std::map<std::string, TTrack> Done_;
  std::vector<std::string> Busy_;  // names being expanded, to catch cycles
};

}  // namespace vt::songtext
