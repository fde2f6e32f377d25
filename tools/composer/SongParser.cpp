// Reads the song text into a TSong: header values, channels, instruments,
// named tracks, patterns (one line per channel) and the order list.
//
//   title "Name"            tempo 120        speed 6
//   globalvolume 128        mixvolume 48     separation 128
//   channel NAME pan=32 volume=64 instrument=NAME
//   instrument NAME key=value ...
//   track NAME = words ...
//   pattern NAME ROWS
//     CHANNEL [@INSTRUMENT] words ...
//   order PATTERN PATTERN*2 ...
#include <algorithm>

#include "Song.h"
#include "SongText.h"

namespace vt {
namespace {

using songtext::IsName;
using songtext::ReadInt;
using songtext::TLine;

// Parses in two stages, so that patterns, orders and channels may use names defined further down.
// Run hands each unindented line to Statement, which stores header values, channels and
// instruments and passes tracks to Tracks_, but keeps pattern bodies, order lines and channel
// instrument names as text. After the last line Run resolves the channel instruments, builds the
// patterns and expands the orders, in that sequence because each pattern needs the channel
// defaults and each order needs the pattern list. The first fault throws a TSongError with a line
// number.
struct TRawPattern {
  int Line = 0;
  std::string Name;
  int Rows = 0;
  std::vector<TLine> Body;
};

// Returns a 0-based index, or -1 when the name is absent. Instrument numbers are 1-based with 0
// for none, so adding 1 converts both cases.
template <class T>
int IndexOf(const std::vector<T>& items, const std::string& name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].Name == name) return static_cast<int>(i);
  return -1;
}

std::pair<std::string, std::string> SplitPair(const std::string& word, int line) {
  auto eq = word.find('=');
  // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". An empty key or value
  // is refused.
  if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
    throw TSongError(line, "expected key=value, got '" + word + "'");
  return {word.substr(0, eq), word.substr(eq + 1)};
}

// The count includes the keyword itself: a statement with one value passes 2.
void NeedWords(const TLine& line, std::size_t count) {
  if (line.Words.size() != count)
    throw TSongError(line.Number, "'" + line.Words[0] + "' takes " + std::to_string(count - 1) +
                                      " value(s)");
}

class TParser {
 public:
  TSong Run(const std::string& text);

 private:
  void Statement(const TLine& line);
  void Channel(const TLine& line);
  void Instrument(const TLine& line);
  void Order(const TLine& line);
  TPattern Build(const TRawPattern& raw);

  TSong Song_;
  songtext::TTrackTable Tracks_;
  std::vector<TRawPattern> Raw_;
  std::vector<TLine> OrderLines_;
  // Runs parallel to Song_.Channels: entry i belongs to channel i, with an empty name when the
  // channel sets no instrument.
  std::vector<std::pair<std::string, int>> ChannelInstruments_;  // name, line
};

TSong TParser::Run(const std::string& text) {
  // True while the latest unindented line was a pattern, which guarantees that Raw_.back() exists
  // and is the pattern the indented lines belong to.
  bool inPattern = false;
  for (const TLine& line : songtext::SplitLines(text)) {
    if (line.Indented) {
      if (!inPattern) throw TSongError(line.Number, "indented line outside a pattern");
      Raw_.back().Body.push_back(line);
      continue;
    }
    Statement(line);
    // Set after Statement, which by then has added the pattern to Raw_ or thrown.
    inPattern = line.Words[0] == "pattern";
  }
  // Has to wait for the last line, since a channel may name an instrument that is defined below
  // it.
  for (std::size_t i = 0; i < ChannelInstruments_.size(); ++i) {
    const auto& [name, number] = ChannelInstruments_[i];
    if (name.empty()) continue;
    int index = IndexOf(Song_.Instruments, name);
    if (index < 0) throw TSongError(number, "unknown instrument '" + name + "'");
    Song_.Channels[i].Instrument = index + 1;
  }
  // Comes after the loop above because Build copies each channel's default instrument into the
  // cells.
  for (const TRawPattern& raw : Raw_) Song_.Patterns.push_back(Build(raw));
  for (const TLine& line : OrderLines_) Order(line);
  if (Song_.Channels.empty()) throw TSongError(1, "the song has no channels");
  if (Song_.Orders.empty()) throw TSongError(1, "the song has no order list");
  // A member is not moved on return by itself; without std::move the whole song would be copied.
  // Song_ is spent afterwards, so a parser serves one run.
  return std::move(Song_);
}

void TParser::Statement(const TLine& line) {
  const std::string& key = line.Words[0];
  if (key == "title") { NeedWords(line, 2); Song_.Title = line.Words[1]; }
  else if (key == "tempo") { NeedWords(line, 2); Song_.Tempo = ReadInt(line.Words[1], 32, 255, line.Number, "tempo"); }
  else if (key == "speed") { NeedWords(line, 2); Song_.Speed = ReadInt(line.Words[1], 1, 255, line.Number, "speed"); }
  else if (key == "globalvolume") { NeedWords(line, 2); Song_.GlobalVolume = ReadInt(line.Words[1], 1, 128, line.Number, "global volume"); }
  else if (key == "mixvolume") { NeedWords(line, 2); Song_.MixVolume = ReadInt(line.Words[1], 1, 128, line.Number, "mix volume"); }
  else if (key == "separation") { NeedWords(line, 2); Song_.Separation = ReadInt(line.Words[1], 0, 128, line.Number, "separation"); }
  else if (key == "channel") Channel(line);
  else if (key == "instrument") Instrument(line);
  else if (key == "track") {
    // The '=' must stand as a word of its own. Nothing is required after it, so an empty word list
    // can reach Define.
    if (line.Words.size() < 3 || line.Words[2] != "=") throw TSongError(line.Number, "expected: track NAME = ...");
    Tracks_.Define(line.Words[1], line.Number, std::vector<std::string>(line.Words.begin() + 3, line.Words.end()));
  } else if (key == "pattern") {
    NeedWords(line, 3);
    if (!IsName(line.Words[1])) throw TSongError(line.Number, "bad pattern name '" + line.Words[1] + "'");
    for (const TRawPattern& other : Raw_)
      if (other.Name == line.Words[1]) throw TSongError(line.Number, "pattern '" + line.Words[1] + "' defined twice");
    if (Raw_.size() >= static_cast<std::size_t>(kMaxPatterns)) throw TSongError(line.Number, "too many patterns");
    // The body starts empty; Run appends the indented lines that follow.
    Raw_.push_back({line.Number, line.Words[1], ReadInt(line.Words[2], kMinRows, kMaxRows, line.Number, "rows"), {}});
  } else if (key == "order") OrderLines_.push_back(line);
  else throw TSongError(line.Number, "unknown statement '" + key + "'");
}

void TParser::Channel(const TLine& line) {
  if (line.Words.size() < 2 || !IsName(line.Words[1])) throw TSongError(line.Number, "expected: channel NAME ...");
  if (IndexOf(Song_.Channels, line.Words[1]) >= 0) throw TSongError(line.Number, "channel '" + line.Words[1] + "' defined twice");
  if (Song_.Channels.size() >= static_cast<std::size_t>(kMaxChannels)) throw TSongError(line.Number, "too many channels");
  TChannelDef channel;
  channel.Name = line.Words[1];
  // Kept as a name, because the instrument may not have been read yet.
  std::string instrument;
  for (std::size_t i = 2; i < line.Words.size(); ++i) {
    auto [k, v] = SplitPair(line.Words[i], line.Number);
    if (k == "pan") channel.Pan = ReadInt(v, 0, 64, line.Number, "pan");
    else if (k == "volume") channel.Volume = ReadInt(v, 0, 64, line.Number, "volume");
    else if (k == "instrument") instrument = v;
    else throw TSongError(line.Number, "unknown channel setting '" + k + "'");
  }
  // These two lists must grow together, or the instrument names would land on the wrong channels.
  Song_.Channels.push_back(channel);
  ChannelInstruments_.emplace_back(instrument, line.Number);
}

void TParser::Instrument(const TLine& line) {
  if (line.Words.size() < 2 || !IsName(line.Words[1])) throw TSongError(line.Number, "expected: instrument NAME ...");
  if (IndexOf(Song_.Instruments, line.Words[1]) >= 0) throw TSongError(line.Number, "instrument '" + line.Words[1] + "' defined twice");
  if (Song_.Instruments.size() >= static_cast<std::size_t>(kMaxInstruments)) throw TSongError(line.Number, "too many instruments");
  TInstrumentDef def;
  def.Name = line.Words[1];
  // Parameter values are not checked here; the line is kept so that later faults can still point
  // to it.
  def.Line = line.Number;
  for (std::size_t i = 2; i < line.Words.size(); ++i) {
    auto [k, v] = SplitPair(line.Words[i], line.Number);
    // emplace leaves an existing key untouched and returns false, so a repeated key is an error
    // and not a silent override.
    if (!def.Params.emplace(k, v).second) throw TSongError(line.Number, "'" + k + "' given twice");
  }
  Song_.Instruments.push_back(std::move(def));
}

// Appends to the order list, so several order lines join up. "A*3 B" adds the index of A three
// times and then that of B.
void TParser::Order(const TLine& line) {
  for (std::size_t i = 1; i < line.Words.size(); ++i) {
    std::string name = line.Words[i];
    int repeat = 1;
    if (auto star = name.find('*'); star != std::string::npos) {
      // The count is read before the resize below cuts it off the name.
      repeat = ReadInt(std::string_view(name).substr(star + 1), 1, kMaxOrders, line.Number, "repeat count");
      name.resize(star);
    }
    int index = IndexOf(Song_.Patterns, name);
    if (index < 0) throw TSongError(line.Number, "unknown pattern '" + name + "'");
    for (int k = 0; k < repeat; ++k) {
      // Tested for each repeat, so a large count cannot carry the list past its limit.
      if (Song_.Orders.size() >= static_cast<std::size_t>(kMaxOrders)) throw TSongError(line.Number, "too many orders");
      Song_.Orders.push_back(index);
    }
  }
}

TPattern TParser::Build(const TRawPattern& raw) {
  TPattern pattern;
  pattern.Name = raw.Name;
  pattern.Rows = raw.Rows;
  // Each channel starts with a full-length empty track, including channels the pattern does not
  // mention. PackPattern relies on this when it reads each row of each channel.
  pattern.Channels.assign(Song_.Channels.size(), TTrack(static_cast<std::size_t>(raw.Rows)));
  std::vector<bool> used(Song_.Channels.size(), false);
  for (const TLine& line : raw.Body) {
    int channel = IndexOf(Song_.Channels, line.Words[0]);
    if (channel < 0) throw TSongError(line.Number, "unknown channel '" + line.Words[0] + "'");
    if (used[static_cast<std::size_t>(channel)]) throw TSongError(line.Number, "channel '" + line.Words[0] + "' twice in one pattern");
    used[static_cast<std::size_t>(channel)] = true;
    // The channel's default applies unless the second word names another instrument with '@'.
    int instrument = Song_.Channels[static_cast<std::size_t>(channel)].Instrument;
    std::size_t first = 1;
    if (line.Words.size() > 1 && line.Words[1].starts_with("@")) {
      // Adding 1 turns the -1 of a failed lookup into 0, which the next line catches.
      instrument = IndexOf(Song_.Instruments, line.Words[1].substr(1)) + 1;
      if (instrument == 0) throw TSongError(line.Number, "unknown instrument '" + line.Words[1].substr(1) + "'");
      first = 2;
    }
    // The index skips the channel name, and the '@' word if there is one.
    TTrack track = Tracks_.Expand(line.Words, first, line.Number);
    // A longer track would make the copy below write past the end of the channel's rows.
    if (track.size() > static_cast<std::size_t>(raw.Rows))
      throw TSongError(line.Number, "track of " + std::to_string(track.size()) + " rows in a pattern of " +
                                        std::to_string(raw.Rows));
    // Only real notes receive the instrument. Note-offs, cuts, fades and empty cells stay as they
    // are, and a cell that already names an instrument keeps it.
    for (TCell& cell : track)
      if (cell.Note >= 0 && cell.Note <= 119 && cell.Instrument == 0) {
        if (instrument == 0) throw TSongError(line.Number, "note without an instrument");
        cell.Instrument = instrument;
      }
    // A shorter track fills only the first rows: 48 rows in a pattern of 64 leave the last 16
    // empty.
    std::copy(track.begin(), track.end(), pattern.Channels[static_cast<std::size_t>(channel)].begin());
  }
  return pattern;
}

}  // namespace

TSong ParseSong(const std::string& text) { return TParser().Run(text); }

}  // namespace vt
