// The soundtrack observer: the music's start, then the recording's clock.
#include "app/SoundtrackTaker.h"

#include "app/HaltDemo.h"
#include "platform/Files.h"

namespace vt {

void LoadShowMusicOrHalt(TOfflineSoundtrack& soundtrack, const std::string& option) {
  if (soundtrack.Load(std::string(kMusicFileName))) return;
  // The message is flushed and the exit hint set first, since HaltDemo does not come back.
  Console->WriteLn(kNoMusicMessage);
  Console->Flush();
  SetExitHint(option + ": could not load the music from " + ResolvePath(kMusicFileName) + ".");
  HaltDemo();
}

TSoundtrackTaker::TSoundtrackTaker(const std::string& wavPath, const TRecordingHost& host, double moduleSeconds)
    : Host_(host) {
  // The module must be loaded before it can be positioned, and positioned before Start takes the
  // recording's current time as the sound's beginning.
  LoadShowMusicOrHalt(Soundtrack_, "--audio-out");
  if (moduleSeconds > 0.0) Soundtrack_.SetModulePosition(moduleSeconds);
  Soundtrack_.Start(wavPath, Host_.ElapsedMicroseconds());
}

// The step count is ignored: sound is rendered up to the host's clock, so its length follows the
// recording's time.
void TSoundtrackTaker::AfterUpdate(std::int64_t) { Soundtrack_.RenderUntil(Host_.ElapsedMicroseconds()); }

void TSoundtrackTaker::Finish(const TRunEnd& end) {
  Soundtrack_.Finish(Host_.ElapsedMicroseconds(), end.ShowEnded ? TOfflineSoundtrack::TSoundEnd::seModuleEnd
                                                                : TOfflineSoundtrack::TSoundEnd::seRecordingEnd);
}

}  // namespace vt
