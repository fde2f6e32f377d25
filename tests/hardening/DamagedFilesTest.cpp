// The real program on a terminal with damaged files in its show folder:
// pictures truncated or corrupted, the archive truncated or with a flipped
// byte, the module damaged, the codec library missing or broken. Each time
// the program reports the error or message those files call for (or plays
// on where they call for that: the impact scene shows black), exits with
// status 1 when it stops (0 when it plays), gives the terminal back, and
// writes nothing: the folders are the same before and after, except for the
// empty archive created when there is none. A stop ends with the line that
// names the file and the folder it was read from.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>

#include "CastFile.h"
#include "HardeningKit.h"
#include "common/StartReports.h"
#include "common/VtermScreen.h"

namespace vt::test {
namespace {

constexpr const char* kArchiveMessage = "Could not load vorthalune.gfx!";
const std::vector<std::string> kMusicRows = {"Could not load the music.",
                                             "Start with --no-sound to play the show without sound."};
const std::vector<std::string> kArchiveRows = {"Loading...", kArchiveMessage};

// The rows after an archive that did not open: the show's, then the line
// that names the archive or the codec library and its folder.
std::vector<std::string> ArchiveStopRows(const std::string& report) {
  std::vector<std::string> rows = kArchiveRows;
  for (const std::string& row : TerminalRows({report})) rows.push_back(row);
  return rows;
}

// The program in an 80 by 52 pseudo-terminal, and what the user sees after.
struct TShowRun {
  TPtyRun Pty;
  std::vector<std::string> Rows;  // the normal screen after the end
  int Status = -1;
};

TShowRun RunShow(const TScratch& scratch, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {(scratch.Show / "vorthalune").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  TShowRun run;
  run.Pty = RunInPty(argv, scratch.Show, ShowEnvironment(scratch), 80, 52, 120);
  run.Status = ShellStatus(run.Pty.WaitStatus);
  TVtermScreen screen(80, 52);
  screen.Feed(run.Pty.Output);
  for (int y = 0; y < 52; ++y) run.Rows.push_back(screen.RowText(y));
  while (!run.Rows.empty() && run.Rows.back().empty()) run.Rows.pop_back();
  return run;
}

// Ended cleanly on a normal screen with the cursor shown and the modes as
// they were.
void ExpectTerminalBack(const TShowRun& run) {
  EXPECT_FALSE(run.Pty.TimedOut);
  EXPECT_TRUE(SameModes(run.Pty.Before, run.Pty.After)) << "terminal modes changed";
  const std::string& out = run.Pty.Output;
  const auto last = [&](const char* s) { const auto at = out.rfind(s); return at == std::string::npos ? -1L : static_cast<long>(at); };
  EXPECT_LE(last("\x1b[?1049h"), last("\x1b[?1049l")) << "left on the alternate screen";
  EXPECT_LE(last("\x1b[?25l"), last("\x1b[?25h")) << "cursor left hidden";
}

// Snapshots of the folders the program could write to: the show and HOME.
struct TFolders {
  explicit TFolders(const TScratch& s) : Scratch(s), Show(SnapshotTree(s.Show)), Home(SnapshotTree(s.Home)) {}
  std::vector<std::string> Changes() const {
    std::vector<std::string> changes = TreeChanges(Show, SnapshotTree(Scratch.Show));
    for (const std::string& c : TreeChanges(Home, SnapshotTree(Scratch.Home))) changes.push_back("home: " + c);
    return changes;
  }
  const TScratch& Scratch;
  TTreeState Show, Home;
};

void Damage(const fs::path& file, const std::function<void(std::string&)>& change) {
  std::string bytes = ReadText(file);
  change(bytes);
  WriteText(file, bytes);
}

// ---------------------------------------------------------------- pictures

struct TPictureDamage {
  const char* Name;
  std::function<void(std::string&)> Change;
  // The loader's text, one of these; empty when the damage may also load
  // (garbage pixels) so that the show plays.
  std::vector<std::string> Reasons;
};
void PrintTo(const TPictureDamage& c, std::ostream* os) { *os << c.Name; }

class DamagedPicture : public ::testing::TestWithParam<TPictureDamage> {};

TEST_P(DamagedPicture, ReportsTheLoaderErrorAndWritesNothing) {
  const TPictureDamage& damage = GetParam();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(VT_SHOW_DIR) / "gfx"))
    if (entry.path().extension() == ".tga") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TScratch scratch(std::string("picture-") + damage.Name);
    Damage(scratch.Show / "gfx" / name, damage.Change);
    const TFolders folders(scratch);
    const TShowRun run = RunShow(scratch, {"--steps", "20"});
    ExpectTerminalBack(run);
    EXPECT_EQ(folders.Changes(), std::vector<std::string>{});
    if (damage.Reasons.empty() && run.Status == 0) continue;  // it loaded
    EXPECT_EQ(run.Status, 1);
    ASSERT_GE(run.Rows.size(), 2u);
    EXPECT_EQ(run.Rows.front(), "Loading...");
    const std::vector<std::string> report(run.Rows.begin() + 1, run.Rows.end());
    if (damage.Reasons.empty()) {
      EXPECT_EQ(report.front().rfind("vorthalune: ", 0), 0u) << report.front();
      continue;
    }
    const auto named = [&](const std::string& reason) {
      return report == TerminalRows({PictureReport(reason, "gfx/" + name, scratch.Show)});
    };
    EXPECT_TRUE(std::any_of(damage.Reasons.begin(), damage.Reasons.end(), named)) << ::testing::PrintToString(report);
  }
}

void Put(std::string& bytes, std::size_t at, std::string_view value) {
  if (bytes.size() >= at + value.size()) bytes.replace(at, value.size(), value);
}

const std::string kReadError = "Stream read error";

INSTANTIATE_TEST_SUITE_P(
    Hardening, DamagedPicture,
    ::testing::Values(
        TPictureDamage{"Empty", [](std::string& b) { b.clear(); }, {kReadError}},
        TPictureDamage{"HeaderCut", [](std::string& b) { b.resize(10); }, {kReadError}},
        TPictureDamage{"HalfCut", [](std::string& b) { b.resize(b.size() / 2); }, {kReadError}},
        TPictureDamage{"LastByteCut", [](std::string& b) { b.pop_back(); }, {kReadError}},
        TPictureDamage{"ImageType", [](std::string& b) { Put(b, 2, "\x01"); },
                       {"Invalid TARGA color format (only TrueColor and RLE are supported)"}},
        TPictureDamage{"ColourMap", [](std::string& b) { Put(b, 1, "\x01"); },
                       {"Color-mapped TARGA is not supported"}},
        TPictureDamage{"Depth", [](std::string& b) { Put(b, 16, "\x10"); },
                       {"Unsupported TARGA bitdepth (only 24 and 32-bit depths are supported)"}},
        TPictureDamage{"HugeSize", [](std::string& b) { Put(b, 12, "\xff\xff\xff\xff"); },
                       {"Bitmap size out of range", kReadError}},
        TPictureDamage{"Garbage",
                       [](std::string& b) {
                         std::mt19937 random(5);
                         for (std::size_t i = 18; i < b.size(); ++i) b[i] = static_cast<char>(random());
                       },
                       {}}),
    [](const ::testing::TestParamInfo<TPictureDamage>& p) { return std::string(p.param.Name); });

// ----------------------------------------------------------------- archive

// Every cell of the terminal shows black: what a black frame becomes.
bool AllBlack(const TVtermScreen& screen) {
  for (int y = 0; y < screen.Rows(); ++y) {
    for (int x = 0; x < screen.Columns(); ++x) {
      const TVtermScreen::TShown c = screen.At(x, y);
      const TShownColours shown = ShownColours(c.Char);
      if ((shown.Fore && c.Fore != 0) || (shown.Back && c.Back != 0)) return false;
    }
  }
  return true;
}

// The screen of an offline recording of the first `steps` steps, before
// the terminal is given back: for the middle of the impact scene.
std::optional<bool> ImpactSceneIsBlack(const TScratch& scratch) {
  const fs::path cast = scratch.Root / "impact.cast";
  const TPlainRun run = RunPlain({(scratch.Show / "vorthalune").string(), "--record", cast.string(), "--steps", "4400",
                                  "--seed", "3", "--colors", "16"},
                                 scratch.Show, ShowEnvironment(scratch));
  EXPECT_EQ(ShellStatus(run.WaitStatus), 0) << run.Err;
  const TCastFile file = ReadCastFile(cast.string());
  fs::remove(cast);
  if (!file.Ok || file.Events.empty()) return std::nullopt;
  TVtermScreen screen(80, 50);
  for (const TCastEvent& e : file.Events) {
    if (e.Bytes.find("\x1b[?1049l") != std::string::npos) break;
    screen.Feed(e.Bytes);
  }
  return AllBlack(screen);
}

enum class TOutcome { oMessage, oPicture, oBlackImpact, oMessageOrBlackImpact };

struct TArchiveDamage {
  const char* Name;
  std::function<void(std::string&)> Change;  // nullptr: the archive is removed
  TOutcome Outcome;
};
void PrintTo(const TArchiveDamage& c, std::ostream* os) { *os << c.Name; }

class DamagedArchive : public ::testing::TestWithParam<TArchiveDamage> {};

TEST_P(DamagedArchive, StopsWithTheMessageOrShowsTheImpactBlack) {
  const TArchiveDamage& damage = GetParam();
  TScratch scratch(std::string("archive-") + damage.Name);
  const fs::path archive = scratch.Show / "gfx" / "vorthalune.gfx";
  if (damage.Change) {
    Damage(archive, damage.Change);
  } else {
    fs::remove(archive);
  }
  const TFolders folders(scratch);
  const TShowRun run = RunShow(scratch, {"--steps", "20"});
  ExpectTerminalBack(run);
  // Nothing written, but for the empty archive made when there is none.
  std::vector<std::string> expected;
  if (!damage.Change) expected.push_back("created gfx/vorthalune.gfx (64 bytes)");
  EXPECT_EQ(folders.Changes(), expected);
  const bool message = run.Rows == ArchiveStopRows(MissingFileReport("gfx/vorthalune.gfx", scratch.Show));
  EXPECT_EQ(run.Status, message ? 1 : 0) << "the stop is a failure; the show playing to its steps is not";
  switch (damage.Outcome) {
    case TOutcome::oMessage: EXPECT_TRUE(message) << ::testing::PrintToString(run.Rows); return;
    case TOutcome::oMessageOrBlackImpact: if (message) return; break;
    default: EXPECT_FALSE(message); break;
  }
  // The show played: the normal screen is as it was, and the impact scene
  // is black exactly when its sheet could not be read.
  EXPECT_EQ(run.Rows, std::vector<std::string>{});
  EXPECT_EQ(ImpactSceneIsBlack(scratch), std::optional<bool>(damage.Outcome != TOutcome::oPicture));
}

void Flip(std::string& bytes, std::size_t at) {
  if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, DamagedArchive,
    ::testing::Values(
        TArchiveDamage{"Intact", [](std::string&) {}, TOutcome::oPicture},
        TArchiveDamage{"Missing", nullptr, TOutcome::oBlackImpact},
        TArchiveDamage{"Empty", [](std::string& b) { b.clear(); }, TOutcome::oMessage},
        TArchiveDamage{"HeaderCut", [](std::string& b) { b.resize(30); }, TOutcome::oMessage},
        TArchiveDamage{"TableGone", [](std::string& b) { b.resize(64); }, TOutcome::oMessageOrBlackImpact},
        TArchiveDamage{"HalfCut", [](std::string& b) { b.resize(b.size() / 2); }, TOutcome::oMessageOrBlackImpact},
        TArchiveDamage{"LastByteCut", [](std::string& b) { b.pop_back(); }, TOutcome::oMessageOrBlackImpact},
        TArchiveDamage{"NewerFormat", [](std::string& b) { Put(b, 7, "\x03"); }, TOutcome::oMessage},
        TArchiveDamage{"RecordCountHuge", [](std::string& b) { Put(b, 8, "\xff\xff\xff\x7f"); },
                       TOutcome::oMessageOrBlackImpact},
        TArchiveDamage{"OtherCipher", [](std::string& b) { Put(b, 20, "\x04"); }, TOutcome::oBlackImpact},
        TArchiveDamage{"DataByteFlipped", [](std::string& b) { Flip(b, b.size() / 2); }, TOutcome::oBlackImpact},
        TArchiveDamage{"NameByteFlipped", [](std::string& b) { Flip(b, b.size() - 64 + 1); }, TOutcome::oBlackImpact},
        TArchiveDamage{"DigestFlipped", [](std::string& b) { Flip(b, 64 + 64); }, TOutcome::oBlackImpact}),
    [](const ::testing::TestParamInfo<TArchiveDamage>& p) { return std::string(p.param.Name); });

// ------------------------------------------- module and codec library

struct TFileDamage {
  const char* Name;
  const char* File;                            // in the show folder
  std::function<void(std::string&)> Change;  // nullptr: the file is removed
  // The last lines on the screen; empty when the show may also play.
  std::vector<std::string> LastRows;
  // With Change nullptr: what stands in the file's place, "folder" or the
  // target of a symbolic link; nothing when null.
  const char* Instead = nullptr;
};
void PrintTo(const TFileDamage& c, std::ostream* os) { *os << c.Name; }

class DamagedFile : public ::testing::TestWithParam<TFileDamage> {};

TEST_P(DamagedFile, StopsWithTheMessage) {
  const TFileDamage& damage = GetParam();
  TScratch scratch(std::string("file-") + damage.Name);
  if (damage.Change) {
    Damage(scratch.Show / damage.File, damage.Change);
  } else {
    fs::remove(scratch.Show / damage.File);
    if (damage.Instead && std::string_view(damage.Instead) == "folder") {
      fs::create_directory(scratch.Show / damage.File);
    } else if (damage.Instead) {
      fs::create_symlink(damage.Instead, scratch.Show / damage.File);
    }
  }
  const TFolders folders(scratch);
  const TShowRun run = RunShow(scratch, {"--steps", "30"});
  ExpectTerminalBack(run);
  EXPECT_EQ(run.Status, run.Rows.empty() ? 0 : 1) << "a stop with a message is a failure";
  EXPECT_EQ(folders.Changes(), std::vector<std::string>{});
  if (damage.LastRows.empty() && run.Rows.empty()) return;  // it played
  // A music message comes after the show's set-up has blanked the screen.
  std::vector<std::string> expected = damage.LastRows.empty() ? kMusicRows : damage.LastRows;
  if (expected == kArchiveRows) expected = ArchiveStopRows(CodecReport(scratch.Show));
  ASSERT_GE(run.Rows.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(run.Rows.end() - static_cast<std::ptrdiff_t>(expected.size()), run.Rows.end()),
            expected);
}

std::string Noise(std::size_t size) {
  std::mt19937 random(11);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, DamagedFile,
    ::testing::Values(
        TFileDamage{"ModuleMissing", "vorthalune.it", nullptr, kMusicRows},
        TFileDamage{"ModuleEmpty", "vorthalune.it", [](std::string& b) { b.clear(); }, kMusicRows},
        TFileDamage{"ModuleNoise", "vorthalune.it", [](std::string& b) { b = Noise(4096); }, kMusicRows},
        TFileDamage{"ModuleHeaderCut", "vorthalune.it", [](std::string& b) { b.resize(100); }, {}},
        TFileDamage{"ModuleHalfCut", "vorthalune.it", [](std::string& b) { b.resize(b.size() / 2); }, {}},
        TFileDamage{"ModuleTagFlipped", "vorthalune.it", [](std::string& b) { Flip(b, 0); }, {}},
        TFileDamage{"ModuleNoisyPatterns", "vorthalune.it",
                    [](std::string& b) { b.replace(b.size() / 4, 65536, Noise(65536)); }, {}},
        // Not a file at all: a folder, a device that never ends.
        TFileDamage{"ModuleIsAFolder", "vorthalune.it", nullptr, kMusicRows, "folder"},
        TFileDamage{"ModuleIsEndless", "vorthalune.it", nullptr, kMusicRows, "/dev/zero"},
        TFileDamage{"CodecIsAFolder", "libCorvaneEx.so", nullptr, kArchiveRows, "folder"},
        TFileDamage{"CodecMissing", "libCorvaneEx.so", nullptr, kArchiveRows},
        TFileDamage{"CodecEmpty", "libCorvaneEx.so", [](std::string& b) { b.clear(); }, kArchiveRows},
        // Its headers intact, its segments cut off: once a crash in dlopen.
        TFileDamage{"CodecCut", "libCorvaneEx.so", [](std::string& b) { b.resize(4096); }, kArchiveRows},
        TFileDamage{"CodecNoise", "libCorvaneEx.so", [](std::string& b) { b = Noise(8192); }, kArchiveRows}),
    [](const ::testing::TestParamInfo<TFileDamage>& p) { return std::string(p.param.Name); });

// ------------------------------------------------------ nothing written

// Every file the program and its threads opened for writing, created,
// renamed, removed or changed, as strace saw them (successful calls only).
std::vector<std::string> WrittenPaths(const std::string& trace) {
  static const std::regex call(
      R"(^\d+ +(open|openat|creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|truncate|link|linkat|symlink|symlinkat|chmod|fchmodat|chown|fchownat|utimensat)\((.*)\) += (-?\d+))");
  static const std::regex path("\"([^\"]*)\"");
  std::vector<std::string> written;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, call) || std::stol(m[3]) < 0) continue;
    const std::string name = m[1], args = m[2];
    const bool opens = name == "open" || name == "openat";
    if (opens && args.find("O_WRONLY") == std::string::npos && args.find("O_RDWR") == std::string::npos &&
        args.find("O_CREAT") == std::string::npos && args.find("O_TRUNC") == std::string::npos)
      continue;
    std::smatch p;
    written.push_back(std::regex_search(args, p, path) ? p[1].str() : args);
  }
  return written;
}

// Terminals and the null device only; `archive` for the one file allowed.
std::vector<std::string> Unexpected(const std::vector<std::string>& written, const std::string& archive) {
  std::vector<std::string> out;
  for (const std::string& w : written) {
    if (w == "/dev/null" || w == "/dev/tty" || w.rfind("/dev/pts/", 0) == 0) continue;
    if (!archive.empty() && w == archive) continue;
    out.push_back(w);
  }
  return out;
}

TEST(WritesNothing, AnywhereAsStraceSeesIt) {
  if (Shell("command -v strace").empty()) GTEST_SKIP() << "strace not installed";
  if (Shell("strace -qq -o /dev/null true && echo traced") != "traced\n") GTEST_SKIP() << "tracing not allowed here";
  struct TCase {
    const char* Name;
    const char* Remove;   // a file taken away first, or nullptr
    const char* Shorten;  // a file cut to 100 bytes first, or nullptr
    bool Archive;         // the empty archive is created
    int Status;
  };
  for (const TCase& c : {TCase{"intact", nullptr, nullptr, false, 0},
                         TCase{"noarchive", "gfx/vorthalune.gfx", nullptr, true, 0},
                         TCase{"damagedpicture", nullptr, "gfx/font0.tga", false, 1},
                         TCase{"nomodule", "vorthalune.it", nullptr, false, 1}}) {
    SCOPED_TRACE(c.Name);
    TScratch scratch(std::string("strace-") + c.Name);
    if (c.Remove) fs::remove(scratch.Show / c.Remove);
    if (c.Shorten) fs::resize_file(scratch.Show / c.Shorten, 100);
    const fs::path trace = scratch.Root / "trace.txt";
    const TPtyRun run = RunInPty({"/usr/bin/strace", "-f", "-qq", "-o", trace.string(), "-e",
                                  "trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,"
                                  "truncate,link,linkat,symlink,symlinkat,chmod,fchmodat,chown,fchownat,utimensat",
                                  (scratch.Show / "vorthalune").string(), "--steps", "60"},
                                 scratch.Show, ShowEnvironment(scratch));
    EXPECT_EQ(ShellStatus(run.WaitStatus), c.Status);
    const std::vector<std::string> written = WrittenPaths(ReadText(trace));
    // Made in the show's folder, named by its absolute path.
    const std::string archive = c.Archive ? ProgramPath(scratch.Show) + "/gfx/vorthalune.gfx" : "";
    EXPECT_EQ(Unexpected(written, archive), std::vector<std::string>{});
    if (c.Archive) {
      EXPECT_NE(std::find(written.begin(), written.end(), archive), written.end());
    }
  }
}

}  // namespace
}  // namespace vt::test
