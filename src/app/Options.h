// The program's command line. With no arguments the program plays the show
// in the terminal with sound; each option only adds to that. Parsing is a
// pure function of the arguments so it is tested without starting anything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/StartAt.h"
#include "console/CellModes.h"
#include "console/TerminalEncoder.h"

namespace vt {

struct TOptions {
  bool Help = false;
  bool Version = false;
  std::string RecordFile;     // --record: asciicast v2 output, no terminal
  std::string ScreenshotDir;  // --screenshots: PNG pictures of the cells
  std::string AudioOutFile;   // --audio-out: the soundtrack as a WAV file beside the recording
  std::string ContactSheetFile;  // --contact-sheet: one PNG with a grid of pictures
  std::string VideoFile;      // --video: the show as a video file with its sound
  std::int32_t VideoScale = 2;  // --video-scale: 1, 2 or 3; the 640 by 400 pictures enlarged that many times
  std::int32_t Every = 60;    // --every: process steps between pictures
  std::int32_t SheetColumns = 8;  // --sheet-columns: pictures in a row of the contact sheet
  std::int32_t SheetScale = 1;    // --sheet-scale: 1, 2 or 4; pictures reduced by that factor
  std::optional<std::int64_t> Steps;   // --steps: stop after this many process steps
  // --start-at: where the show starts (resolved to a step once it is loaded).
  std::optional<TStartAt> StartAt;
  std::optional<std::uint32_t> Seed;   // --seed: instead of the clock
  std::optional<std::string> Title;    // --title: the title text setting
  // --max-fps: frames a second at most; nullopt for one per process step, 0
  // for the loop that never waits.
  std::optional<std::int32_t> MaxFps;
  // --colors: the colour mode "16" or "truecolor" forces; nullopt for
  // "auto", where the environment (COLORTERM) chooses.
  std::optional<TColorMode> Colors;
  // --cells: how console cells reach the terminal (auto: the first of
  // wide, text and blocks that fits; in a recording text).
  TCellMode Cells = TCellMode::ceAuto;
  bool NoSound = false;

  // Recordings and pictures run on a virtual clock without a terminal.
  bool Offline() const {
    return !RecordFile.empty() || !ScreenshotDir.empty() || !ContactSheetFile.empty() || !VideoFile.empty();
  }
};

// The show steps a run covers, First to Last: the progress line's total
// and the place a later start step is taken from.
struct TStepRange {
  std::int64_t First = 0;
  std::int64_t Last = 0;
  std::int64_t Count() const { return Last - First; }
};

// From step `start` (--start-at, resolved) to --steps steps on, at most
// to the show's end at `showLength` steps (the loaded show's timeline).
TStepRange RunSteps(const TOptions& options, std::int64_t start, std::int64_t showLength);

struct TParseResult {
  TOptions Options;
  std::string Error;  // one line, empty when the command line is valid
  bool Ok() const { return Error.empty(); }
};

// One option of the command line: what the parser accepts and what --help
// says about it.
struct TOptionRow {
  // Sets what the option sets from its value (empty for a flag); false for
  // a value the option does not take.
  using TSetter = bool (*)(TOptions& options, std::string_view value);

  std::string_view Name;      // "--steps"
  std::string_view Value;     // the value as the help shows it ("N"); empty for a flag, which takes none
  std::string_view Expected;  // what a rejected value should have been ("1 to 100")
  std::string_view Help;      // the help text, one paragraph (--help wraps it)
  TSetter Set = nullptr;
  std::string_view Alias = {};  // a short name ("-h"), not in the help

  bool TakesValue() const { return !Value.empty(); }
};

// The program's options, in the order --help lists them.
std::span<const TOptionRow> OptionTable();

// args: the arguments after the program name. Accepts "--name value" and
// "--name=value" for the options of `table`.
TParseResult ParseCommandLine(std::span<const std::string_view> args, std::span<const TOptionRow> table);
TParseResult ParseCommandLine(std::span<const std::string_view> args);  // with OptionTable()

// The text --help prints: each option of `table` with its help wrapped to
// fit 79 columns (lines past the first under the first), between the usage
// line and the environment.
std::string UsageText(std::span<const TOptionRow> table);
std::string UsageText();  // with OptionTable()

// The text --version prints ("vorthalune 0.1.0").
std::string VersionText();

}  // namespace vt
