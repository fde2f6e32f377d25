// Pictures an offline run takes of the recorded terminal: PNG screenshots
// every N process steps, and a contact sheet of the same moments labelled
// with the step and the scene on show. Both are step observers and paint
// with the pictures' 8 by 8 font: the show's proportions, 640 by 400 pixels
// for the 80 by 50 console. Their files go into temporary files
// (TOutputFile), renamed over the files named when the run finishes; a run
// that fails leaves the old files and removes what it made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/StepObserver.h"
#include "console/recording/CellPainter.h"
#include "console/recording/ContactSheet.h"
#include "console/recording/OutputFile.h"
#include "console/recording/PsfFont.h"
#include "console/recording/RecordingHost.h"

namespace vt {

class TDemoMain;

// Steps N, 2N, 3N, ...: whether a picture is due after an update that
// brought the step count to `steps`; moves `next` on.
bool PictureDue(std::int64_t steps, std::int64_t every, std::int64_t& next);

class TScreenshotter final : public TStepObserver {
 public:
  // Creates the folder (TOutputFolder); raises vt::Exception ("Could not
  // create folder <dir>"). A run that starts at step `start` takes the
  // pictures of the multiples of `every` after it.
  TScreenshotter(const std::filesystem::path& dir, std::int32_t every, const TRecordingHost& host,
                 std::int64_t start = 0);
  // Writes "step-000120.png" and so on, each complete but under a
  // temporary name; raises vt::Exception ("Could not write picture <path>").
  void AfterUpdate(std::int64_t steps) override;
  // Renames every picture into place.
  void Finish(const TRunEnd&) override { Folder_.Keep(); }

 private:
  TOutputFolder Folder_;
  std::int64_t Every_;
  std::int64_t Next_;
  const TRecordingHost& Host_;
  TPsfFont Font_;
  TCellPainter Painter_;
};

// "step 120  TDemoPartMatrix"; during a dissolve the incoming scene follows
// ("... TDemoPartMatrix > TDemoPartAfterM"); after the last scene "(end)".
std::string SheetLabel(std::int64_t step, const TDemoMain& demo);

class TContactSheetTaker final : public TStepObserver {
 public:
  // Makes the sheet's temporary file at once, so an unwritable folder
  // stops the run before it starts (vt::Exception "Could not write picture
  // <path>"). `start` as for TScreenshotter.
  TContactSheetTaker(const std::string& path, std::int32_t every, std::int32_t columns, std::int32_t scale,
                     const TRecordingHost& host, const TDemoMain& demo, std::int64_t start = 0);
  void AfterUpdate(std::int64_t steps) override;
  // Writes the sheet and renames it over the file named; raises
  // vt::Exception as TContactSheet::Write.
  void Finish(const TRunEnd&) override;

 private:
  TOutputFile Out_;
  std::int64_t Every_;
  std::int64_t Next_;
  const TRecordingHost& Host_;
  const TDemoMain& Demo_;
  TPsfFont Font_;
  TContactSheet Sheet_;
};

}  // namespace vt
