// libFuzzer target for the user's text on the command line and in the
// environment. An input is a flag byte, then NUL-separated pieces: the
// COLORTERM value, the VORTHALUNE_ARCHIVE_PASSWORD value (each set only
// when its flag bit, 1 and 2, is on) and the arguments. The command line is
// parsed; an accepted one goes through what takes its text: the colour
// mode, the window-title sequence, a recording of the title (its header and
// events checked as strict JSON) and the archive opened with the password.
// The show itself does not run. A title sequence with a control character
// or invalid UTF-8, an invalid recording, a crash or a sanitizer report is
// a bug.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CastCheck.h"
#include "app/ConsoleHostFactory.h"
#include "app/MainLoop.h"
#include "app/Options.h"
#include "archive/ShowArchive.h"
#include "console/TerminalEncoder.h"
#include "console/Utf8Text.h"
#include "console/recording/RecordingHost.h"
#include "platform/Clock.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with gfx/vorthalune.gfx (a Blowfish archive made with
// the password "pw") for the archive, and the recording beside it.
struct TScratch {
  fs::path Dir;
  std::string CastPath;
};

TScratch& Scratch() {
  static TScratch scratch;
  return scratch;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void SetVariable(const char* name, bool set, const std::string& value) {
  if (set) {
    setenv(name, value.c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// OSC 2, valid UTF-8 without a control character, BEL.
void CheckTitleSequence(const std::string& seq) {
  Check(seq.size() >= 5 && seq.compare(0, 4, "\x1b]2;") == 0 && seq.back() == '\a');
  const std::string_view text = std::string_view(seq).substr(4, seq.size() - 5);
  for (std::size_t at = 0; at < text.size();) {
    const auto b = static_cast<unsigned char>(text[at]);
    Check(b >= 0x20 && b != 0x7F);
    const vt::TUtf8Step step = vt::ReadUtf8(text, at);
    Check(step.Valid && !vt::IsControl(step.Code));
    at += step.Length;
  }
}

void RecordTitle(const vt::TOptions& options, vt::TColorMode mode, const std::string& titleText,
                 const std::string& title) {
  {
    vt::TVirtualClock clock;
    vt::TRecordingHostSettings settings;
    settings.ColorMode = mode;
    settings.Cells = options.Cells;
    settings.RecordFile = Scratch().CastPath;
    settings.CastTitle = titleText;
    vt::TRecordingHost host(clock, settings);
    Check(host.SetTitle(title));
    host.Close();
  }
  const vt::TCastCheck check = vt::CheckCastFile(Scratch().CastPath);
  Check(check.Ok());
  Check(check.Title.empty() == titleText.empty());
}

// The password as the program takes it, on the scratch archive.
void OpenArchive() {
  const int back = ::open(".", O_RDONLY | O_DIRECTORY);
  Check(back >= 0 && ::chdir(Scratch().Dir.c_str()) == 0);
  vt::TXarq archive;
  vt::OpenShowArchive(archive, vt::ShowArchivePassword());
  if (archive.Active()) {
    // Names first: a read may read the table again.
    std::vector<std::string> names;
    for (const vt::TXarqRecord& r : archive.Records()) names.push_back(r.Name);
    std::vector<std::uint8_t> out;
    for (const std::string& name : names) archive.ReadRecord(name, out);
  }
  Check(::fchdir(back) == 0);
  ::close(back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  TScratch& s = Scratch();
  s.Dir = fs::path(base) / ("vt-fuzz-cli-" + std::to_string(::getpid()));
  fs::create_directories(s.Dir / "gfx");
  fs::copy_file(VT_FUZZ_ARCHIVE, s.Dir / "gfx" / "vorthalune.gfx", fs::copy_options::overwrite_existing);
  s.CastPath = (s.Dir / "title.cast").string();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Scratch().Dir, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> pieces;
  for (std::size_t at = 0;;) {
    const std::size_t end = input.find('\0', at);
    pieces.emplace_back(input.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  pieces.resize(std::max<std::size_t>(pieces.size(), 2));
  SetVariable("COLORTERM", data[0] & 1, pieces[0]);
  SetVariable(vt::kShowArchivePasswordVariable, data[0] & 2, pieces[1]);
  const std::vector<std::string_view> args(pieces.begin() + 2, pieces.end());

  const vt::TParseResult parsed = vt::ParseCommandLine(args);
  if (!parsed.Ok()) return 0;
  const vt::TOptions& options = parsed.Options;
  if (options.Help) Check(!vt::UsageText().empty());

  const char* colorterm = std::getenv("COLORTERM");
  const vt::TColorMode mode = vt::ColorModeFor(options.Colors, colorterm ? colorterm : "");
  const std::string titleText = options.Title.value_or("Vorthalune");
  const std::string title = vt::FrameRateTitle(titleText, 60);
  std::string seq;
  vt::AppendTitleSequence(title, seq);
  CheckTitleSequence(seq);
  RecordTitle(options, mode, titleText, title);
  OpenArchive();
  return 0;
}
