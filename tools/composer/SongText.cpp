// Statement splitting and track expressions of the song text.
//
// A cell word: a head ('.', 'x' for C-5, '==' off, '^^' cut, '~~' fade or a
// note such as C-5, F#4, Bb3) followed by suffixes in any order: vNN volume
// (0..64), pNN panning (0..64), :Lhh command letter and hex parameter,
// /N the cell lasts N rows, *N the cell repeats N times.
// A '|' word is a bar line and means nothing.
// A reference word: a track name followed by +N / -N (transpose), *N
// (repeat), >N (delay by N rows, keeping the length) or %N (volume in
// percent), applied from left to right.
#include "SongText.h"

#include <algorithm>
#include <cctype>

namespace vt::songtext {
namespace {

// Turns song text into statements, and track words into rows of cells. SplitLines cuts the text
// into words, and the track table keeps each definition as raw words until a reference needs it.
// Expand hands every word but bar lines to AppendWord, which either writes a cell or calls Get for
// a named track; Get expands that track through Expand again and caches the result. Busy_ holds
// the chain of names under way. Definitions have to be in the table before the first expansion
// that refers to them, and bad input ends in a TSongError with a line number.
constexpr int kMaxRepeat = kMaxRows;
constexpr std::size_t kMaxNesting = 32;

void Append(TTrack& out, const TCell& cell, int count, int line) {
  if (count < 0 || out.size() + static_cast<std::size_t>(count) > static_cast<std::size_t>(kMaxRows))
    throw TSongError(line, "track longer than " + std::to_string(kMaxRows) + " rows");
  out.insert(out.end(), static_cast<std::size_t>(count), cell);
}

// Reads digits at text[pos...]; pos moves past them.
int ReadNumberAt(std::string_view text, std::size_t& pos, int lo, int hi, int line,
                 std::string_view what) {
  std::size_t start = pos;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
  // With no digit at pos the slice is empty and ReadInt throws, so a bare 'v' or 'v-3' is an error
  // rather than zero.
  return ReadInt(text.substr(start, pos - start), lo, hi, line, what);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The note head of a cell word at word[0..]; returns its length (0: none).
std::size_t ReadHead(std::string_view word, TCell& cell, int line) {
  if (word.starts_with("==")) { cell.Note = kNoteOff; return 2; }
  if (word.starts_with("^^")) { cell.Note = kNoteCut; return 2; }
  if (word.starts_with("~~")) { cell.Note = kNoteFade; return 2; }
  if (word[0] == '.') return 1;
  if (word[0] == 'x') { cell.Note = 60; return 1; }
  // Octaves start at C, so A and B sit at the top of theirs: Bb3 is 11 - 1 + 12 * 3 = 46.
  static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (word.size() < 3 || word[0] < 'A' || word[0] > 'G')
    throw TSongError(line, "bad cell '" + std::string(word) + "'");
  int note = kSteps[word[0] - 'A'];
  if (word[1] == '#') ++note;
  else if (word[1] == 'b') --note;
  else if (word[1] != '-') throw TSongError(line, "bad note '" + std::string(word) + "'");
  if (!std::isdigit(static_cast<unsigned char>(word[2])))
    throw TSongError(line, "bad octave in '" + std::string(word) + "'");
  note += 12 * (word[2] - '0');
  // Accidentals can leave the range: Cb0 gives -1 and B#9 gives 120, and both are refused.
  if (note < 0 || note > 119) throw TSongError(line, "note out of range '" + std::string(word) + "'");
  cell.Note = note;
  return 3;
}

void AppendCell(TTrack& out, std::string_view word, int line) {
  TCell cell;
  std::size_t pos = ReadHead(word, cell, line);
  int length = 1, repeat = 1;
  while (pos < word.size()) {
    char key = word[pos++];
    switch (key) {
      case 'v': cell.Volume = ReadNumberAt(word, pos, 0, 64, line, "volume"); break;
      // Panning shares the Volume field, moved up to 128..192 to tell it from a volume. A cell
      // holds one of the two and the later suffix wins: v40p32 ends as 160.
      case 'p': cell.Volume = 128 + ReadNumberAt(word, pos, 0, 64, line, "panning"); break;
      case '/': length = ReadNumberAt(word, pos, 1, kMaxRows, line, "length"); break;
      case '*': repeat = ReadNumberAt(word, pos, 1, kMaxRepeat, line, "repeat count"); break;
      case ':': {
        // The room for three characters is checked before they are read. :A0F gives command 1 and
        // parameter 15.
        if (pos + 3 > word.size() || word[pos] < 'A' || word[pos] > 'Z' ||
            HexDigit(word[pos + 1]) < 0 || HexDigit(word[pos + 2]) < 0)
          throw TSongError(line, "bad command in '" + std::string(word) + "'");
        cell.Command = word[pos] - 'A' + 1;
        cell.Param = HexDigit(word[pos + 1]) * 16 + HexDigit(word[pos + 2]);
        pos += 3;
        break;
      }
      default: throw TSongError(line, "bad suffix in '" + std::string(word) + "'");
    }
  }
  // Each repeat is the cell plus length - 1 empty rows, so C-5/4*2 fills 8 rows with notes on the
  // first and the fifth. Append checks the limit at each step, which stops a large length times
  // repeat before the track grows past kMaxRows.
  for (int i = 0; i < repeat; ++i) {
    Append(out, cell, 1, line);
    Append(out, TCell{}, length - 1, line);
  }
}

}  // namespace

std::vector<TLine> SplitLines(const std::string& text) {
  std::vector<TLine> lines;
  TLine current;
  bool joining = false;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view raw(text.data() + start, end - start);
    ++number;
    start = end + 1;
    // Cutting the comment before the trailing blanks lets a '\' count as the last character even
    // with a comment after it; the trim also drops the '\r' of CRLF text.
    if (auto semi = raw.find(';'); semi != std::string_view::npos) raw = raw.substr(0, semi);
    while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back()))) raw.remove_suffix(1);
    bool continues = !raw.empty() && raw.back() == '\\';
    if (continues) raw.remove_suffix(1);
    // A joined line adds only words: number and indentation stay those of the first line.
    if (!joining) {
      current = TLine{};
      current.Number = number;
      current.Indented = !raw.empty() && std::isspace(static_cast<unsigned char>(raw[0]));
    }
    std::size_t i = 0;
    while (i < raw.size()) {
      if (std::isspace(static_cast<unsigned char>(raw[i]))) { ++i; continue; }
      std::string word;
      if (raw[i] == '"') {
        std::size_t close = raw.find('"', i + 1);
        if (close == std::string_view::npos) throw TSongError(number, "unclosed quote");
        word = std::string(raw.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        std::size_t stop = i;
        while (stop < raw.size() && !std::isspace(static_cast<unsigned char>(raw[stop]))) ++stop;
        word = std::string(raw.substr(i, stop - i));
        i = stop;
      }
      current.Words.push_back(std::move(word));
    }
    joining = continues;
    if (!joining && !current.Words.empty()) lines.push_back(std::move(current));
    if (end == text.size()) break;
  }
  // A '\' on the last line has nothing to join, so the pending statement is handed over here.
  if (joining && !current.Words.empty()) lines.push_back(std::move(current));
  return lines;
}

int ReadInt(std::string_view text, int lo, int hi, int line, std::string_view what) {
  bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  // Nine digits at most keep std::stoi within a 32-bit int.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw TSongError(line, "bad " + std::string(what) + " '" + std::string(text) + "'");
  int value = std::stoi(std::string(digits));
  if (negative) value = -value;
  if (value < lo || value > hi)
    throw TSongError(line, std::string(what) + " " + std::to_string(value) + " outside " +
                               std::to_string(lo) + ".." + std::to_string(hi));
  return value;
}

bool IsName(std::string_view text) {
  if (text.empty() || !(std::islower(static_cast<unsigned char>(text[0])) || text[0] == '_'))
    return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
           c == '_';
  });
}

void TTrackTable::Define(const std::string& name, int line, std::vector<std::string> words) {
  // AppendWord reads a leading 'x' as a cell, so such a track could never be referred to.
  if (!IsName(name) || name[0] == 'x') throw TSongError(line, "bad track name '" + name + "'");
  if (Raw_.count(name)) throw TSongError(line, "track '" + name + "' defined twice");
  Raw_[name] = TRaw{line, std::move(words)};
}

const TTrack& TTrackTable::Get(const std::string& name, int line) {
  if (auto done = Done_.find(name); done != Done_.end()) return done->second;
  auto raw = Raw_.find(name);
  if (raw == Raw_.end()) throw TSongError(line, "unknown track '" + name + "'");
  // Meeting a name that is still being expanded means a cycle such as a -> b -> a; without this
  // test only the nesting bound would stop it.
  if (std::find(Busy_.begin(), Busy_.end(), name) != Busy_.end())
    throw TSongError(raw->second.Line, "track '" + name + "' refers to itself");
  if (Busy_.size() >= kMaxNesting) throw TSongError(line, "tracks nested too deeply");
  Busy_.push_back(name);
  TTrack track = Expand(raw->second.Words, 0, raw->second.Line);
  Busy_.pop_back();
  // The cache holds the plain expansion, before any operators; map entries do not move, so the
  // returned reference survives later insertions.
  return Done_[name] = std::move(track);
}

TTrack TTrackTable::Expand(const std::vector<std::string>& words, std::size_t first, int line) {
  TTrack out;
  for (std::size_t i = first; i < words.size(); ++i)
    if (words[i] != "|") AppendWord(out, words[i], line);  // bar lines are for the reader
  return out;
}

void TTrackTable::AppendWord(TTrack& out, const std::string& word, int line) {
  char head = word[0];
  if (!(std::islower(static_cast<unsigned char>(head)) || head == '_') || head == 'x') {
    AppendCell(out, word, line);
    return;
  }
  std::size_t pos = 0;
  while (pos < word.size() && (std::islower(static_cast<unsigned char>(word[pos])) ||
                               std::isdigit(static_cast<unsigned char>(word[pos])) || word[pos] == '_'))
    ++pos;
  // A copy, so the operators below leave the cached track as it is for other references.
  TTrack track = Get(word.substr(0, pos), line);
  // Order matters: with 8 rows, *2>4 starts one 16-row stretch with 4 empty rows, while >4*2
  // starts both halves with them.
  while (pos < word.size()) {
    char op = word[pos++];
    bool negative = op == '-';
    int amount = ReadNumberAt(word, pos, 0, op == '%' ? 400 : kMaxRows, line, "track operator");
    switch (op) {
      case '+':
      case '-':
        for (TCell& cell : track) {
          if (cell.Note < 0 || cell.Note > 119) continue;
          cell.Note += negative ? -amount : amount;
          if (cell.Note < 0 || cell.Note > 119) throw TSongError(line, "transposed note out of range");
        }
        break;
      case '*': {
        TTrack once = track;
        track.clear();
        // Zero is allowed here, unlike on a cell, and leaves an empty track.
        for (int k = 0; k < amount; ++k) {
          if (track.size() + once.size() > static_cast<std::size_t>(kMaxRows))
            throw TSongError(line, "track longer than " + std::to_string(kMaxRows) + " rows");
          track.insert(track.end(), once.begin(), once.end());
        }
        break;
      }
      case '>': {
        // The track keeps its length: >3 on 8 rows gives 3 empty rows and the first 5 old ones,
        // and a shift past the end leaves only empty rows.
        std::size_t shift = std::min<std::size_t>(static_cast<std::size_t>(amount), track.size());
        track.insert(track.begin(), shift, TCell{});
        track.resize(track.size() - shift);
        break;
      }
      case '%':
        for (TCell& cell : track) {
          bool note = cell.Note >= 0 && cell.Note <= 119;
          // Values from 128 are panning and stay as they are. A note without a volume counts as
          // 64: at %50 it becomes 32, v33 becomes 16 by integer division, and results stop at 64.
          if (cell.Volume >= 0 && cell.Volume <= 64) cell.Volume = std::min(64, cell.Volume * amount / 100);
          else if (note && cell.Volume < 0) cell.Volume = std::min(64, 64 * amount / 100);
        }
        break;
      default: throw TSongError(line, "bad track operator in '" + word + "'");
    }
  }
  if (out.size() + track.size() > static_cast<std::size_t>(kMaxRows))
    throw TSongError(line, "track longer than " + std::to_string(kMaxRows) + " rows");
  out.insert(out.end(), track.begin(), track.end());
}

}  // namespace vt::songtext
