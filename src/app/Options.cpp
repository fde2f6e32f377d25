// Command-line parsing and the help, both from one table of options.
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "console/video/VideoFormat.h"

#ifndef VT_VERSION
// Turns the command line into a TOptions and builds the help text from the same table.
// ParseCommandLine finds each argument's row, takes its value from after the '=' or from the next
// argument, and calls the row's setter, which checks the value and stores it. The first failure
// ends parsing with a one-line error; the rules between options are checked after the last
// argument. UsageText lays out the same rows, and RunSteps turns the parsed step limit into a
// range.
#define VT_VERSION "0.0.0"
#endif

namespace vt {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// A whole decimal number in lo .. hi, nothing else around it.
bool ParseNumber(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  // from_chars takes a minus sign but no plus sign or leading space, and reports overflow through
  // ec. The ptr check rejects trailing text, so "12x" fails although 12 was read. out keeps its
  // old value on failure.
  std::int64_t value = 0;
  if (text.empty()) return false;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < lo || value > hi) return false;
  out = value;
  return true;
}

// The type a field holds, also inside std::optional.
template <typename T>
struct TFieldValue {
  using type = T;
};
// Seed is a std::optional<std::uint32_t>; this picks std::uint32_t, so SetNumber casts to the
// number itself and the assignment then fills the optional.
template <typename T>
struct TFieldValue<std::optional<T>> {
  using type = T;
};

// The setters of the table, one per kind of value.
template <auto Field>
bool SetFlag(TOptions& o, std::string_view) {
  o.*Field = true;
  return true;
}

// A file or folder name: anything but empty.
template <auto Field>
bool SetName(TOptions& o, std::string_view value) {
  if (value.empty()) return false;
  o.*Field = value;
  return true;
}

// Empty text is a value here: "--title=" stores an empty string, which differs from no title
// given, where the program's default is used.
template <auto Field>
bool SetText(TOptions& o, std::string_view value) {
  o.*Field = std::string(value);
  return true;
}

// Lo and Hi must lie within the field's type, since the cast checks nothing itself. For --seed,
// 4294967295 passes and fits 32 bits; 4294967296 is refused before the cast.
template <auto Field, std::int64_t Lo, std::int64_t Hi>
bool SetNumber(TOptions& o, std::string_view value) {
  using TValue = typename TFieldValue<std::remove_cvref_t<decltype(o.*Field)>>::type;
  std::int64_t n = 0;
  if (!ParseNumber(value, Lo, Hi, n)) return false;
  o.*Field = static_cast<TValue>(n);
  return true;
}

// Compares the text, not a number, because 3 lies between the allowed values; "02" is refused too,
// which ParseNumber would read as 2.
bool SetSheetScale(TOptions& o, std::string_view value) {
  if (value != "1" && value != "2" && value != "4") return false;
  o.SheetScale = value[0] - '0';
  return true;
}

bool SetVideo(TOptions& o, std::string_view value) {
  if (!VideoContainerFor(value)) return false;
  o.VideoFile = value;
  return true;
}

// The reset for "auto" matters when the option is repeated: "--colors 16 --colors auto" ends with
// nullopt, as the last one given wins.
bool SetColors(TOptions& o, std::string_view value) {
  if (value == "auto") {
    o.Colors.reset();
  } else if (value == "16") {
    o.Colors = TColorMode::cmAnsi16;
  } else if (value == "truecolor") {
    o.Colors = TColorMode::cmTrueColor;
  } else {
    return false;
  }
  return true;
}

bool SetCells(TOptions& o, std::string_view value) {
  constexpr std::pair<std::string_view, TCellMode> kModes[] = {
      {"auto", TCellMode::ceAuto}, {"wide", TCellMode::ceWide}, {"text", TCellMode::ceText}, {"blocks", TCellMode::ceBlocks}};
  for (const auto& [name, mode] : kModes) {
    if (value == name) {
      o.Cells = mode;
      return true;
    }
  }
  return false;
}

bool SetStartAt(TOptions& o, std::string_view value) {
  o.StartAt = ParseStartAt(value);
  return o.StartAt.has_value();
}

// The widest line of --help, so it fits an 80-column terminal.
constexpr std::size_t kHelpWidth = 79;

constexpr std::string_view kStepsExpected = "a whole number of steps, at least 1";

// The limits in a setter's template arguments, the Expected text and the defaults named in the
// help are written separately, so they must change together, along with the initial values in
// TOptions. --title has no Expected text because its setter refuses nothing.
constexpr TOptionRow kOptions[] = {
    {"--colors", "auto|16|truecolor", "auto, 16 or truecolor",
     "colour mode (auto: 24-bit when COLORTERM is truecolor or 24bit, else the 16 colours)", SetColors},
    {"--cells", "auto|wide|text|blocks", "auto, wide, text or blocks",
     "how the console's 80 by 50 cells reach the terminal: wide (two columns each: 160 by 50), "
     "text (one each), blocks (two in one: 80 by 25); auto: the first that fits (text in recordings)",
     SetCells},
    {"--max-fps", "N", "0 to 100000",
     "draw at most N frames a second (default: one for each of the show's 60 steps a second; "
     "0: as fast as the terminal takes them)",
     SetNumber<&TOptions::MaxFps, 0, 100000>},
    {"--no-sound", "", "", "play without sound", SetFlag<&TOptions::NoSound>},
    {"--seed", "N", "a number from 0 to 4294967295",
     "seed the random generator with N (0-4294967295) instead of the clock, for reproducible runs",
     SetNumber<&TOptions::Seed, 0, kUint32Max>},
    {"--title", "TEXT", "", "title text shown before the frame rate", SetText<&TOptions::Title>},
    {"--record", "FILE.cast", "a file name",
     "write an asciicast v2 recording instead of using the terminal; time runs one step per frame",
     SetName<&TOptions::RecordFile>},
    {"--audio-out", "FILE.wav", "a file name",
     "with --record: also write the soundtrack as a WAV file (44100 Hz, 16-bit stereo) on the "
     "recording's clock, to make a video with sound",
     SetName<&TOptions::AudioOutFile>},
    {"--screenshots", "DIR", "a folder", "write PNG pictures of the console into DIR",
     SetName<&TOptions::ScreenshotDir>},
    {"--contact-sheet", "FILE.png", "a file name",
     "write one PNG with the pictures in a grid, each labelled with its step and part",
     SetName<&TOptions::ContactSheetFile>},
    {"--sheet-columns", "N", "1 to 100", "pictures in a row of the contact sheet (default 8)",
     SetNumber<&TOptions::SheetColumns, 1, 100>},
    {"--sheet-scale", "1|2|4", "1, 2 or 4", "reduce the sheet's pictures by this factor", SetSheetScale},
    {"--video", "FILE.mp4", "a file name ending in .mp4, .webm or .mkv",
     "write the show as a video with its sound instead of using the terminal, 60 frames a second: "
     ".mp4 (H.264 and AAC), .webm or .mkv (AV1 or VP9 and Opus)",
     SetVideo},
    {"--video-scale", "1|2|3", "1, 2 or 3",
     "enlarge the video's 640 by 400 pictures this many times (default 2: 1280 by 800)",
     SetNumber<&TOptions::VideoScale, 1, 3>},
    {"--every", "N", kStepsExpected, "one picture every N process steps (default 60)",
     SetNumber<&TOptions::Every, 1, kInt32Max>},
    {"--steps", "N", kStepsExpected, "stop after N process steps (60 a second)",
     SetNumber<&TOptions::Steps, 1, kInt64Max>},
    {"--start-at", "TIME|SCENE", kStartAtExpected,
     "start the show at TIME (m:ss[.f] or seconds with an s: 4:01.5, 241.5s) or at the start of "
     "SCENE (0-11 or its class name, TDemoPartNardun); --steps counts from there",
     SetStartAt},
    {"--help", "", "", "show this help and exit", SetFlag<&TOptions::Help>, "-h"},
    {"--version", "", "", "show the version and exit", SetFlag<&TOptions::Version>},
};

// The returned pointer points into the caller's table. The test for an empty alias keeps an empty
// argument from matching the first row without one.
const TOptionRow* FindOption(std::span<const TOptionRow> table, std::string_view name) {
  for (const TOptionRow& option : table) {
    if (name == option.Name || (!option.Alias.empty() && name == option.Alias)) return &option;
  }
  return nullptr;
}

std::string BadValue(std::string_view name, std::string_view value, std::string_view expected) {
  return "invalid value '" + std::string(value) + "' for " + std::string(name) + " (expected " +
         std::string(expected) + ")";
}

// Options that need or exclude others; "" when the combination is valid.
std::string CombinationError(const TOptions& o, std::span<const std::string_view> given) {
  // A default looks the same as a given value: Every is 60 with "--every 60" and without it. So
  // options with defaults are looked up among the given names, while for the options set by
  // SetName an empty field already means absent, as it refuses empty names.
  const auto wasGiven = [&](std::string_view name) { return std::ranges::find(given, name) != given.end(); };
  if (wasGiven("--every") && o.ScreenshotDir.empty() && o.ContactSheetFile.empty()) {
    return "--every needs --screenshots or --contact-sheet";
  }
  if ((wasGiven("--sheet-columns") || wasGiven("--sheet-scale")) && o.ContactSheetFile.empty()) {
    return "--sheet-columns and --sheet-scale need --contact-sheet";
  }
  if (!o.AudioOutFile.empty() && o.RecordFile.empty()) return "--audio-out needs --record";
  if (!o.AudioOutFile.empty() && o.NoSound) return "--audio-out and --no-sound exclude each other";
  if (wasGiven("--video-scale") && o.VideoFile.empty()) return "--video-scale needs --video";
  if (!o.VideoFile.empty() && o.NoSound) return "--video and --no-sound exclude each other";
  return {};
}

}  // namespace

std::span<const TOptionRow> OptionTable() { return kOptions; }

TParseResult ParseCommandLine(std::span<const std::string_view> args, std::span<const TOptionRow> table) {
  TParseResult result;
  std::vector<std::string_view> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits, so "--title=a=b" gives the value "a=b". The "--" test leaves
    // "-h=x" whole, and it is then reported as unknown.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const TOptionRow* option = FindOption(table, name);
    if (!option) {
      result.Error = name.starts_with("-") ? "unknown option '" + std::string(name) + "' (try --help)"
                                           : "unexpected argument '" + std::string(arg) + "' (try --help)";
      return result;
    }
    std::string_view value;
    if (!option->TakesValue()) {
      if (inlineValue) {
        result.Error = "option " + std::string(name) + " takes no value";
        return result;
      }
    } else if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken as it is, even when it looks like an option: "--title --help"
      // sets the title to "--help". The increment keeps the loop from parsing it again.
      value = args[++i];
    } else {
      result.Error = "option " + std::string(name) + " needs a value";
      return result;
    }
    if (!option->Set(result.Options, value)) {
      result.Error = BadValue(name, value, option->Expected);
      return result;
    }
    // The row's name is kept rather than the typed one, so an alias counts as its option in
    // CombinationError.
    given.push_back(option->Name);
  }
  // Checked after the loop so the order of the options does not matter: --audio-out may come
  // before --record.
  result.Error = CombinationError(result.Options, given);
  return result;
}

// Starting at step 18600 of 18633 with --steps 100 gives 18600 to 18633, a count of 33, as min
// cuts the sum 18700 to the show's end. Without --steps, showLength stands in for the limit.
TStepRange RunSteps(const TOptions& options, std::int64_t start, std::int64_t showLength) {
  TStepRange range;
  range.First = start;
  range.Last = std::min(range.First + options.Steps.value_or(showLength), showLength);
  return range;
}

TParseResult ParseCommandLine(std::span<const std::string_view> args) { return ParseCommandLine(args, OptionTable()); }

std::string UsageText(std::span<const TOptionRow> table) {
  // The help column: two spaces after the longest name with its value.
  const auto left = [](const TOptionRow& option) {
    return std::string(option.Name) + (option.TakesValue() ? " " + std::string(option.Value) : "");
  };
  std::size_t column = 0;
  for (const TOptionRow& option : table) column = std::max(column, left(option).size());
  // Two columns of indent and two of gap. With the program's table the longest entry is "--cells
  // auto|wide|text|blocks" at 29 characters, so the help starts after 33 columns and has 46 left.
  column += 4;

  std::string text =
      "Usage: vorthalune [OPTION]...\n"
      "Plays the show in this terminal; Escape or q ends it.\n"
      "\n";
  // The help words fill the lines up to kHelpWidth columns, each line
  // past the first under the first.
  for (const TOptionRow& option : table) {
    std::string line = "  " + left(option);
    line.resize(column, ' ');
    std::string_view help = option.Help;
    bool lineEmpty = true;
    while (!help.empty()) {
      // The last word has no space after it: find gives npos, and the two min calls keep the cut
      // within the text.
      const std::size_t end = std::min(help.find(' '), help.size());
      const std::string_view word = help.substr(0, end);
      help.remove_prefix(std::min(end + 1, help.size()));
      // The 1 is the space before the word. A word longer than the help column is not split:
      // lineEmpty lets it stand on a line of its own, past the width, without a blank line before
      // it.
      if (!lineEmpty && line.size() + 1 + word.size() > kHelpWidth) {
        text += line + '\n';
        line.assign(column, ' ');
        lineEmpty = true;
      }
      if (!lineEmpty) line += ' ';
      line += word;
      lineEmpty = false;
    }
    text += line + '\n';
  }
  text +=
      "\n"
      "Keys: Space pauses and resumes the picture and the music; Left and Right seek\n"
      "10 s back and forward; Page Up and Page Down (or [ and ]) jump to the start of\n"
      "the previous and the next scene (Page Up in the first 2 s of a scene: the one\n"
      "before it); Home starts the show again; q or Escape ends it.\n"
      "Environment: VORTHALUNE_ARCHIVE_PASSWORD sets the asset archive's password;\n"
      "COLORTERM chooses the colour mode when --colors is auto.\n"
      "Exit status: 0 when the show ends or Escape or q is pressed, 1 on an error,\n"
      "2 for a bad command line.\n";
  return text;
}

std::string UsageText() { return UsageText(OptionTable()); }

std::string VersionText() { return std::string("vorthalune ") + VT_VERSION; }

}  // namespace vt
