// The soundtrack observer: the music's start, then the recording's clock.
#include "app/SoundtrackTaker.h"

#include "app/HaltDemo.h"
#include "platform/Files.h"

namespace vt {

TSoundtrackTaker::TSoundtrackTaker(const std::string& wavPath, const TRecordingHost& host, double moduleSeconds)
    : Host_(host) {
  if (!Soundtrack_.Load(std::string(kMusicFileName))) {
    Console->WriteLn(kNoMusicMessage);
    Console->Flush();
    SetExitHint("--audio-out: could not load the music from " + ResolvePath(kMusicFileName) + ".");
    HaltDemo();
  }
  if (moduleSeconds > 0.0) Soundtrack_.SetModulePosition(moduleSeconds);
  Soundtrack_.Start(wavPath, Host_.ElapsedMicroseconds());
}

void TSoundtrackTaker::AfterUpdate(std::int64_t) { Soundtrack_.RenderUntil(Host_.ElapsedMicroseconds()); }

void TSoundtrackTaker::Finish(const TRunEnd& end) {
  Soundtrack_.Finish(Host_.ElapsedMicroseconds(), end.ShowEnded ? TOfflineSoundtrack::TSoundEnd::seModuleEnd
                                                                : TOfflineSoundtrack::TSoundEnd::seRecordingEnd);
}

}  // namespace vt
