// The show as a video file with its soundtrack, a step observer of an
// offline run: after every update the recorded terminal's cells, painted
// as the screenshots are (8 by 8 pixels a cell, 640 by 400) and enlarged
// 1, 2 or 3 times pixel by pixel, are one frame at 60 a second; the
// module rendered as for --audio-out is the sound, from the music's
// start at the video's 0 s to the video's end. The picture of the first
// step taken is frame 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/OfflineSoundtrack.h"
#include "app/StepObserver.h"
#include "console/recording/CellPainter.h"
#include "console/recording/PsfFont.h"
#include "console/recording/RecordingHost.h"
#include "console/video/VideoOutput.h"

namespace vt {

class TVideoTaker final : public TStepObserver {
 public:
  // Loads the module (without one the program stops, as for --audio-out)
  // and opens the file (raises vt::Exception "Could not write video
  // <path>"). The video starts after process step `firstStep`: its first
  // frame is the next step's and its sound starts `firstStep` / 60 s into
  // the music.
  TVideoTaker(const std::string& path, int scale, std::int64_t firstStep, const TRecordingHost& host);

  void AfterUpdate(std::int64_t steps) override;
  // Ends the sound with the last frame and completes the file, also for a
  // run cut short; a video with no frame is removed. Raises when the file
  // could not be written.
  void Finish(const TRunEnd&) override;

 private:
  std::int64_t VideoMicroseconds() const { return Host_.ElapsedMicroseconds() - Start_; }

  const TRecordingHost& Host_;
  std::int64_t FirstStep_;
  std::int64_t Start_;  // the recording's time at the video's 0 s
  TPsfFont Font_;
  TCellPainter Painter_;
  TRgbImage Cells_;  // reused for every frame
  std::unique_ptr<TVideoOutput> Writer_;
  TOfflineSoundtrack Soundtrack_;  // after the writer, its sink
};

}  // namespace vt
