// Screenshots and contact sheets of the recorded terminal.
#include "app/OfflinePictures.h"

#include <cstdio>

#include "sequencing/DemoMain.h"

namespace vt {

bool PictureDue(std::int64_t steps, std::int64_t every, std::int64_t& next) {
  if (steps < next) return false;
  // The first multiple of `every` past `steps`, so an update that jumps over several gives one
  // picture: with `every` 100 and `next` 100, step 250 is due and `next` becomes 300.
  next = (steps / every + 1) * every;
  return true;
}

// Next_ lies strictly after `start`: with `every` 100, a start at 250 gives 300 and a start at 300
// gives 400. `every` must not be 0, as it divides.
TScreenshotter::TScreenshotter(const std::filesystem::path& dir, std::int32_t every, const TRecordingHost& host,
                               std::int64_t start)
    : Folder_(dir), Every_(every), Next_((start / every + 1) * every), Host_(host), Font_(TPsfFont::LoadPictureFont()),
      Painter_(Font_) {}

void TScreenshotter::AfterUpdate(std::int64_t steps) {
  if (!PictureDue(steps, Every_, Next_)) return;
  char name[32];
  std::snprintf(name, sizeof name, "step-%06lld.png", static_cast<long long>(steps));
  const std::filesystem::path path = Folder_.Dir() / name;
  auto file = std::make_unique<TOutputFile>(path, "Could not write picture " + path.string());
  WritePng(*file, Painter_.Paint(Host_.TerminalCells(), Host_.Terminal().X, Host_.Terminal().Y));
  // The folder owns the file from here until Finish has it keep the pictures.
  Folder_.Add(std::move(file));
}

std::string SheetLabel(std::int64_t step, const TDemoMain& demo) {
  std::string label = "step " + std::to_string(step) + "  ";
  const std::int32_t current = demo.Current();
  // Past the last scene there is no part to index, so this returns before Parts() is read.
  if (current >= demo.PartCount()) return label + "(end)";
  label += demo.Parts()[static_cast<std::size_t>(current)]->ClassName();
  // The last scene has no follower; the second test keeps current + 1 inside Parts().
  if (demo.InTransition() && current + 1 < demo.PartCount()) {
    label += " > ";
    label += demo.Parts()[static_cast<std::size_t>(current + 1)]->ClassName();
  }
  return label;
}

TContactSheetTaker::TContactSheetTaker(const std::string& path, std::int32_t every, std::int32_t columns, std::int32_t scale,
                                       const TRecordingHost& host, const TDemoMain& demo, std::int64_t start)
    : Out_(path, "Could not write picture " + path), Every_(every), Next_((start / every + 1) * every), Host_(host), Demo_(demo),
      Font_(TPsfFont::LoadPictureFont()), Sheet_(Font_, columns, scale) {}

void TContactSheetTaker::Finish(const TRunEnd&) {
  Sheet_.Write(Out_);
  // Reached only when Write has not thrown, so a sheet that failed is not renamed over the old
  // file.
  Out_.Commit();
}

void TContactSheetTaker::AfterUpdate(std::int64_t steps) {
  if (!PictureDue(steps, Every_, Next_)) return;
  Sheet_.Add(Host_.TerminalCells(), Host_.Terminal().X, Host_.Terminal().Y, SheetLabel(steps, Demo_));
}

}  // namespace vt
