// Command-line parsing: a table of options, each with its value check.
#include "app/Options.h"

#include <charconv>
#include <limits>

#ifndef VT_VERSION
#define VT_VERSION "0.0.0"
#endif

namespace vt {

namespace {

// A whole decimal number in lo .. hi, nothing else around it.
template <typename Int>
bool ParseNumber(std::string_view text, Int lo, Int hi, Int& out) {
  std::int64_t value = 0;
  if (text.empty()) return false;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  if (value < static_cast<std::int64_t>(lo) || value > static_cast<std::int64_t>(hi)) return false;
  out = static_cast<Int>(value);
  return true;
}

std::string BadValue(std::string_view name, std::string_view value, std::string_view expected) {
  return "invalid value '" + std::string(value) + "' for " + std::string(name) + " (expected " +
         std::string(expected) + ")";
}

// Applies one option that takes a value; returns an error text or "".
std::string ApplyValue(TOptions& o, std::string_view name, std::string_view value) {
  constexpr std::int64_t kMaxSteps = std::numeric_limits<std::int64_t>::max();
  if (name == "--record") {
    if (value.empty()) return BadValue(name, value, "a file name");
    o.RecordFile = value;
  } else if (name == "--screenshots") {
    if (value.empty()) return BadValue(name, value, "a folder");
    o.ScreenshotDir = value;
  } else if (name == "--audio-out") {
    if (value.empty()) return BadValue(name, value, "a file name");
    o.AudioOutFile = value;
  } else if (name == "--contact-sheet") {
    if (value.empty()) return BadValue(name, value, "a file name");
    o.ContactSheetFile = value;
  } else if (name == "--sheet-columns") {
    if (!ParseNumber<std::int32_t>(value, 1, 100, o.SheetColumns)) return BadValue(name, value, "1 to 100");
  } else if (name == "--sheet-scale") {
    if (value != "1" && value != "2" && value != "4") return BadValue(name, value, "1, 2 or 4");
    o.SheetScale = value[0] - '0';
  } else if (name == "--every") {
    if (!ParseNumber<std::int32_t>(value, 1, std::numeric_limits<std::int32_t>::max(), o.Every))
      return BadValue(name, value, "a whole number of steps, at least 1");
  } else if (name == "--steps") {
    std::int64_t n = 0;
    if (!ParseNumber<std::int64_t>(value, 1, kMaxSteps, n))
      return BadValue(name, value, "a whole number of steps, at least 1");
    o.Steps = n;
  } else if (name == "--seed") {
    std::uint32_t n = 0;
    if (!ParseNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max(), n))
      return BadValue(name, value, "a number from 0 to 4294967295");
    o.Seed = n;
  } else if (name == "--title") {
    o.Title = std::string(value);
  } else if (name == "--max-fps") {
    std::int32_t n = 0;
    if (!ParseNumber<std::int32_t>(value, 1, 100000, n)) return BadValue(name, value, "1 to 100000");
    o.MaxFps = n;
  } else if (name == "--colors") {
    if (value == "auto") {
      o.Colors.reset();
    } else if (value == "16") {
      o.Colors = TColorMode::cmAnsi16;
    } else if (value == "truecolor") {
      o.Colors = TColorMode::cmTrueColor;
    } else {
      return BadValue(name, value, "auto, 16 or truecolor");
    }
  }
  return {};
}

bool TakesValue(std::string_view name) {
  for (std::string_view known : {"--record", "--screenshots", "--audio-out", "--contact-sheet", "--sheet-columns",
                                 "--sheet-scale", "--every", "--steps", "--seed", "--title", "--max-fps",
                                 "--colors"}) {
    if (name == known) return true;
  }
  return false;
}

}  // namespace

TParseResult ParseCommandLine(std::span<const std::string_view> args) {
  TParseResult result;
  TOptions& o = result.Options;
  bool everyGiven = false;
  bool sheetGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    if (TakesValue(name)) {
      std::string_view value;
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        result.Error = "option " + std::string(name) + " needs a value";
        return result;
      }
      if (std::string error = ApplyValue(o, name, value); !error.empty()) {
        result.Error = std::move(error);
        return result;
      }
      if (name == "--every") everyGiven = true;
      if (name == "--sheet-columns" || name == "--sheet-scale") sheetGiven = true;
      continue;
    }
    if (inlineValue) {
      const bool flag = name == "--help" || name == "--version" || name == "--no-sound";
      result.Error = flag ? "option " + std::string(name) + " takes no value"
                          : "unknown option '" + std::string(name) + "' (try --help)";
      return result;
    }
    if (arg == "--help" || arg == "-h") {
      o.Help = true;
    } else if (arg == "--version") {
      o.Version = true;
    } else if (arg == "--no-sound") {
      o.NoSound = true;
    } else if (arg.starts_with("-")) {
      result.Error = "unknown option '" + std::string(arg) + "' (try --help)";
      return result;
    } else {
      result.Error = "unexpected argument '" + std::string(arg) + "' (try --help)";
      return result;
    }
  }
  if (everyGiven && o.ScreenshotDir.empty() && o.ContactSheetFile.empty()) {
    result.Error = "--every needs --screenshots or --contact-sheet";
  } else if (sheetGiven && o.ContactSheetFile.empty()) {
    result.Error = "--sheet-columns and --sheet-scale need --contact-sheet";
  } else if (!o.AudioOutFile.empty() && o.RecordFile.empty()) {
    result.Error = "--audio-out needs --record";
  } else if (!o.AudioOutFile.empty() && o.NoSound) {
    result.Error = "--audio-out and --no-sound exclude each other";
  }
  return result;
}

std::string UsageText() {
  return "Usage: vorthalune [OPTION]...\n"
         "Plays the show in this terminal; Escape ends it.\n"
         "\n"
         "  --colors auto|16|truecolor  colour mode (auto: 24-bit when COLORTERM is\n"
         "                              truecolor or 24bit, else the 16 colours)\n"
         "  --max-fps N                 draw at most N frames a second (default: as fast\n"
         "                              as the terminal takes them)\n"
         "  --no-sound                  play without sound\n"
         "  --seed N                    seed the random generator with N (0-4294967295)\n"
         "                              instead of the clock, for reproducible runs\n"
         "  --title TEXT                title text shown before the frame rate\n"
         "  --record FILE.cast          write an asciicast v2 recording instead of using\n"
         "                              the terminal; time runs one step per frame\n"
         "  --audio-out FILE.wav        with --record: also write the soundtrack as a WAV\n"
         "                              file (44100 Hz, 16-bit stereo) on the recording's\n"
         "                              clock, to make a video with sound\n"
         "  --screenshots DIR           write PNG pictures of the console into DIR\n"
         "  --contact-sheet FILE.png    write one PNG with the pictures in a grid, each\n"
         "                              labelled with its step and part\n"
         "  --sheet-columns N           pictures in a row of the contact sheet (default 8)\n"
         "  --sheet-scale 1|2|4         reduce the sheet's pictures by this factor\n"
         "  --every N                   one picture every N process steps (default 60)\n"
         "  --steps N                   stop after N process steps (60 a second)\n"
         "  --help                      show this help and exit\n"
         "  --version                   show the version and exit\n"
         "\n"
         "Environment: VORTHALUNE_ARCHIVE_PASSWORD sets the asset archive's password;\n"
         "COLORTERM chooses the colour mode when --colors is auto.\n"
         "Exit status: 0 when the show ends or Escape is pressed, 1 on an error,\n"
         "2 for a bad command line.\n";
}

std::string VersionText() { return std::string("vorthalune ") + VT_VERSION; }

}  // namespace vt
