// The manual page from the option table (see ManPage.h).
#include "ManPage.h"

namespace vt {

namespace {

// "\fBname\fR" for a name in bold, "\fIname\fR" for one in italics.
std::string Bold(std::string_view text) { return "\\fB" + RoffText(text) + "\\fR"; }
// Bold and Italic escape their text themselves, so they take plain text. Passing their result
// through RoffText again would print the font codes as words.
std::string Italic(std::string_view text) { return "\\fI" + RoffText(text) + "\\fR"; }

// A tagged paragraph: the tag on its own line, the body indented below it.
std::string Tagged(std::string_view tag, std::string_view body) {
  // Both arguments must already be roff source. The .TP macro takes exactly the next input line as
  // the tag, so a newline inside the tag would push its remainder into the body.
  return ".TP\n" + std::string(tag) + "\n" + std::string(body) + "\n";
}

// Builds the tag from the alias, the name and the value's placeholder. An alias -s, name --seed
// and value N would give "\fB\-s\fR, \fB\-\-seed\fR \fIN\fR".
std::string OptionTag(const TOptionRow& option) {
  // Without an alias the comma goes too, so the tag starts directly with the name.
  std::string tag = option.Alias.empty() ? "" : Bold(option.Alias) + ", ";
  tag += Bold(option.Name);
  if (option.TakesValue()) tag += " " + Italic(option.Value);
  return tag;
}

// The paragraphs of DESCRIPTION.
constexpr std::string_view kDescription[] = {
    "A real-time audiovisual demo that plays inside a text terminal. Every frame is drawn into an 80 by 50 "
    "true-colour bitmap; each pixel becomes one console cell (a code page 437 character and a 16-colour "
    "attribute). Twelve scenes play in a fixed order, joined by a tiled dissolve, with a tracker-module "
    "soundtrack; the show ends by itself after the last scene, or when Escape or q is pressed (see KEYS).",
    "Without a terminal the show is recorded (an asciicast v2 file, optionally with the soundtrack as a WAV "
    "file) or drawn into PNG pictures; these runs go on a virtual clock of one process step a frame, so a "
    "fixed seed gives the same bytes on every machine. Each output is written to a temporary file beside its "
    "target and renamed over it when complete.",
    "On a terminal the show draws on the alternate screen and gives the normal screen back when it ends. It "
    "sets the tab stops every 8 columns, the terminals' default, and leaves them so: the frames move the "
    "cursor with tabs.",
};

// KEYS: the keys (each in bold) and what they do while the show plays.
constexpr std::string_view kKeys[][3] = {
    {"Space", "", "Pause and resume the picture and the music."},
    {"Left", "Right", "Seek 10 seconds back and forward."},
    {"Page Up", "[", "Jump to the start of the scene on screen; in the first 2 seconds of a scene, to the start "
                     "of the scene before it."},
    {"Page Down", "]", "Jump to the start of the next scene."},
    {"Home", "", "Start the show again from the beginning."},
    {"q", "Escape", "End the show (exit status 0)."},
};

// Each row holds a command and its explanation, both as plain text; the page prints the
// explanation first.
constexpr std::string_view kExamples[][2] = {
    {"vorthalune", "Play the show in this terminal with sound."},
    {"vorthalune --no-sound --cells blocks", "Play in silence, two console cells in one half block (80 by 25)."},
    {"vorthalune --record show.cast --audio-out show.wav --seed 1",
     "Record the whole show and its soundtrack, the same bytes every time."},
    {"vorthalune --contact-sheet sheet.png --every 120 --seed 1",
     "One PNG with a picture every two seconds of the show."},
};

}  // namespace

// Escapes plain text so that roff prints it as written instead of obeying it. Apply it exactly
// once to each piece: a second pass would escape the backslashes added by the first.
std::string RoffText(std::string_view text) {
  std::string out;
  // Room for one extra character in eight covers ordinary escaping; text with more escapes just
  // makes the string grow.
  out.reserve(text.size() + text.size() / 8);
  // Starts true because the result may be placed at the beginning of an output line. Where it
  // lands in mid-line, as inside Bold, the added mark has no width and does not show.
  bool lineStart = true;
  for (const char c : text) {
    // A dot or apostrophe opening a line marks a roff request, and the line would vanish from the
    // page. The zero-width \& in front makes it text: ".cast" becomes "\&.cast".
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // A bare '-' may be set as a typographic hyphen, which breaks searching for an option or
      // copying it. "--seed" becomes "\-\-seed".
      out += "\\-";
    } else {
      out += c;
    }
    // Rechecked after each character, so every line of a multi-line text gets the same protection
    // as the first.
    lineStart = c == '\n';
  }
  return out;
}

// Builds the page as one string, section by section. Only OPTIONS comes from the table; the
// folders fill in paths under ENVIRONMENT and FILES. Each appended piece ends with a newline,
// because the next one opens with a macro that roff recognises only at the start of a line.
std::string ManPageText(std::span<const TOptionRow> table, const TManPageFolders& folders) {
  // The empty third argument holds the place of the date, so that the version stays fourth. The
  // quotes keep a version text with spaces together as one argument.
  std::string page = ".TH VORTHALUNE 6 \"\" \"" + RoffText(VersionText()) + "\" \"Games\"\n";
  page += ".nh\n";  // no hyphenation: option names are not split at line ends
  // Already roff source, so its hyphens are escaped by hand. Tools such as whatis and apropos
  // split this line at the " \- " between name and summary.
  page += ".SH NAME\nvorthalune \\- a real\\-time audiovisual demo for the text terminal\n";
  page += ".SH SYNOPSIS\n" + Bold("vorthalune") + " [" + Italic("OPTION") + "]...\n";
  page += ".SH DESCRIPTION\n";
  // Each paragraph is one long input line; the formatter breaks it to the reader's width.
  for (const std::string_view paragraph : kDescription) page += ".PP\n" + RoffText(paragraph) + "\n";

  page += ".SH OPTIONS\n";
  // The options appear in the table's own order, and Help is escaped here, so the table holds
  // plain text.
  for (const TOptionRow& option : table) page += Tagged(OptionTag(option), RoffText(option.Help));

  page += ".SH KEYS\n";
  for (const auto& [key, other, what] : kKeys) {
    // An empty second key drops the separator: "Space" stands alone, while the next row gives
    // "Left, Right" with each key in bold.
    page += Tagged(Bold(key) + (other.empty() ? "" : ", " + Bold(other)), RoffText(what));
  }
  // The .PP ends the indentation of the last tagged paragraph; without it this sentence would read
  // as part of the entry for q.
  page += ".PP\n" + RoffText("While paused, and for 2 seconds after a seek or a jump, the title shows the "
                              "position, the show's length and the scene's name after the frame rate.") + "\n";

  page += ".SH ENVIRONMENT\n";
  page += Tagged(Bold("VORTHALUNE_ARCHIVE_PASSWORD"),
                 RoffText("The password of the asset archive gfx/vorthalune.gfx (unset: the show's own)."));
  page += Tagged(Bold("COLORTERM"),
                 RoffText("With --colors auto, truecolor or 24bit chooses 24-bit colour; anything else the 16 "
                          "colours."));
  // The folder is joined to the sentence before escaping, so a hyphen or backslash in the path is
  // treated like the rest of the text.
  page += Tagged(Bold("VORTHALUNE_DATA"),
                 RoffText("The show's data folder (gfx/ and vorthalune.it), searched first. Without it the "
                          "program's own folder is used when it holds the show's files, else " +
                          folders.Data + "."));
  page += Tagged(Bold("SDL_AUDIODRIVER"),
                 RoffText("The sound driver SDL opens (pipewire, pulseaudio, alsa, ...). When no sound device "
                          "opens, the show stops with status 1; --no-sound plays without one."));

  page += ".SH FILES\n";
  page += Tagged(Italic(folders.Bin + "/vorthalune"), RoffText("The program."));
  page += Tagged(Italic(folders.Lib + "/libCorvaneEx.so"),
                 RoffText("The codec library that unpacks the asset archive, loaded by its absolute path."));
  page += Tagged(Italic(folders.Lib + "/libVorthaluneVideo.so"),
                 RoffText("The video writer on FFmpeg's libraries, loaded beside the codec library by --video only."));
  page += Tagged(Italic(folders.Data + "/gfx/"),
                 RoffText("The pictures and glyph pictures (Targa) and the asset archive vorthalune.gfx."));
  page += Tagged(Italic(folders.Data + "/vorthalune.it"), RoffText("The soundtrack, an Impulse Tracker module."));
  // The newline inside the literal passes through RoffText unchanged and ends the line, so none is
  // added after the call.
  page += ".PP\n" + RoffText("Nothing is written into the current folder; only the outputs the options name.\n");

  page += ".SH EXIT STATUS\n";
  page += Tagged(Bold("0"), RoffText("The show ended by itself or Escape or q was pressed; also after --help and --version."));
  page += Tagged(Bold("1"), RoffText("An error: a missing or damaged file, no sound device, an output that could "
                                     "not be written."));
  page += Tagged(Bold("2"), RoffText("A bad command line (one line on standard error says what is wrong)."));
  page += Tagged(Bold("128+N"), RoffText("The run was ended by signal N, its outputs complete."));

  page += ".SH EXAMPLES\n";
  for (const auto& [command, what] : kExamples) {
    // The second .PP starts a new paragraph, so the command is not run into its explanation. .RS
    // indents the command and .RE undoes that; the two must stay paired, or each example would sit
    // further right than the last.
    page += ".PP\n" + RoffText(what) + "\n.PP\n.RS\n" + Bold(command) + "\n.RE\n";
  }
  return page;
}

}  // namespace vt
