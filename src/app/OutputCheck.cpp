// The outputs' check before the run.
#include "app/OutputCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "archive/CorvaneEx.h"
#include "archive/ShowArchive.h"
#include "console/recording/ContactSheet.h"
#include "music/MusicSystem.h"
#include "platform/Files.h"
#include "sequencing/DemoMain.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

// Finds outputs that would overwrite one another or a file the show reads, and a contact sheet
// that is too large. ShowInputs lists the files read; CheckOutputs turns inputs and outputs into
// TFileKey values through KeyOf and compares those rather than the path text. When no files clash,
// SheetCheck works out the sheet's size from the options. The first problem found is returned as a
// message.
constexpr int kPictureFontHeight = 8;  // the pictures' 8 by 8 font

// One file as compared: its device and inode when it exists, its resolved
// path otherwise.
struct TFileKey {
  std::optional<std::pair<dev_t, ino_t>> Node;
  fs::path Resolved;
  // A file that exists never equals one that does not: with a node on one side only, the optionals
  // differ and the paths are not compared.
  bool operator==(const TFileKey& other) const {
    if (Node || other.Node) return Node == other.Node;
    return Resolved == other.Resolved;
  }
};

// None for a character device (/dev/null takes any number of outputs).
std::optional<TFileKey> KeyOf(const fs::path& path) {
  TFileKey key;
  struct stat st {};
  // stat follows symbolic links, so a link and its target get the same key.
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode)) return std::nullopt;
    key.Node = std::pair{st.st_dev, st.st_ino};
  }
  std::error_code error;
  // The file may not exist yet: weakly_canonical resolves the part of the path that does and
  // appends the rest.
  key.Resolved = fs::weakly_canonical(path, error);
  if (error) key.Resolved = fs::absolute(path, error).lexically_normal();
  return key;
}

std::string SheetCheck(const TOptions& o) {
  if (o.ContactSheetFile.empty()) return {};
  const std::int64_t steps = std::min(o.Steps.value_or(kShowSteps), kShowSteps);
  // Every is at least 1, from the parser or its default. A whole show with --every 60 gives 18633
  // / 60 = 310 pictures.
  const std::int64_t pictures = steps / o.Every;
  const TSheetSize size = TContactSheet::SizeFor(pictures, o.SheetColumns, o.SheetScale, TDemoMain::kFrameWidth,
                                                 TDemoMain::kFrameHeight, kPictureFontHeight);
  if (size.Fits()) return {};
  return "--contact-sheet " + o.ContactSheetFile + ": " + std::to_string(pictures) + " pictures make a sheet of " +
         std::to_string(size.Width) + " by " + std::to_string(size.Height) + " pixels holding " +
         std::to_string(size.KeptBytes >> 20) + " MiB of pictures; at most " +
         std::to_string(TContactSheet::kMaxSide) + " by " + std::to_string(TContactSheet::kMaxSide) + " and " +
         std::to_string(TContactSheet::kMaxKeptBytes >> 20) + " MiB (a larger --every or fewer --steps)";
}

}  // namespace

std::vector<fs::path> ShowInputs() {
  std::vector<fs::path> inputs{ResolvePath(kMusicFileName), ResolvePath(kShowArchiveFileName), CodecLibraryPath(),
                               "/proc/self/exe"};
  std::error_code error;
  const fs::path gfx = ResolvePath("gfx");
  // A missing gfx folder sets error, and the loop then adds nothing.
  for (fs::directory_iterator it(gfx, error), end; !error && it != end; it.increment(error)) inputs.push_back(it->path());
  return inputs;
}

std::string CheckOutputs(const TOptions& options, const std::vector<fs::path>& inputs) {
  const std::pair<const char*, const std::string*> outputs[] = {{"--record", &options.RecordFile},
                                                                {"--audio-out", &options.AudioOutFile},
                                                                {"--contact-sheet", &options.ContactSheetFile},
                                                                {"--video", &options.VideoFile}};
  // Keeps the option beside each key so the message can name both options.
  std::vector<std::pair<const char*, TFileKey>> seen;
  std::vector<TFileKey> inputKeys;
  for (const fs::path& input : inputs) {
    std::optional<TFileKey> key = KeyOf(input);
    if (key && key->Node) inputKeys.push_back(std::move(*key));  // a missing input is read by no one
  }
  for (const auto& [option, path] : outputs) {
    if (path->empty()) continue;
    const std::optional<TFileKey> found = KeyOf(*path);
    if (!found) continue;
    const TFileKey& key = *found;
    for (const auto& [other, otherKey] : seen) {
      if (key == otherKey) return std::string(other) + " and " + option + " name the same file " + *path;
    }
    // Each input key has a node, so only an output that already exists can match one.
    if (std::ranges::find(inputKeys, key) != inputKeys.end()) {
      return std::string(option) + " " + *path + " is one of the show's own files";
    }
    seen.emplace_back(option, key);
  }
  return SheetCheck(options);
}

}  // namespace vt
