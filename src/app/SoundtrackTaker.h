// The soundtrack of a recording as a step observer: the WAV file starts at
// the recording's time when the observer is made (where the music starts),
// follows the recording's clock after each update and ends with the
// recording, or with the module's own end when the show ended by itself.
#pragma once

#include <string>

#include "app/OfflineSoundtrack.h"
#include "app/StepObserver.h"
#include "console/recording/RecordingHost.h"

namespace vt {

// Loads the show's module into `soundtrack`; without one the program stops
// (the music message on the console, "<option>: could not load the music
// from <path>." for standard error, HaltDemo).
void LoadShowMusicOrHalt(TOfflineSoundtrack& soundtrack, const std::string& option);

class TSoundtrackTaker final : public TStepObserver {
 public:
  // Loads the show's module from its data folder and creates the WAV
  // file (raises vt::Exception "Could not write sound file <path>"). Without
  // a module the program stops here: the music message on the console, a
  // hint for standard error, HaltDemo. The module plays from
  // `moduleSeconds` (a run that starts late).
  TSoundtrackTaker(const std::string& wavPath, const TRecordingHost& host, double moduleSeconds = 0.0);

  void AfterUpdate(std::int64_t steps) override;
  // Renders to the end and completes the file; raises when it could not be
  // written. A taker destroyed before that (a failed run) removes its
  // temporary file; a file already at the path is kept untouched.
  void Finish(const TRunEnd& end) override;

 private:
  const TRecordingHost& Host_;
  TOfflineSoundtrack Soundtrack_;
};

}  // namespace vt
