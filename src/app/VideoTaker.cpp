// The video observer: one painted frame per step, the music on the same clock.
#include "app/VideoTaker.h"

#include "app/SoundtrackTaker.h"
#include "app/VideoLibrary.h"
#include "sequencing/ShowTimeline.h"

namespace vt {

TVideoTaker::TVideoTaker(const std::string& path, int scale, std::int64_t firstStep, const TRecordingHost& host)
    : Host_(host), FirstStep_(firstStep), Start_(host.ElapsedMicroseconds()),
      Font_(TPsfFont::LoadPictureFont()), Painter_(Font_),
      Cells_(host.Terminal().X * Painter_.CellWidth(), host.Terminal().Y * Painter_.CellHeight()) {
  LoadShowMusicOrHalt(Soundtrack_, "--video");
  TVideoSettings settings;
  settings.PictureWidth = Cells_.Width;
  settings.PictureHeight = Cells_.Height;
  settings.Scale = scale;
  settings.SampleRate = TOfflineSoundtrack::kSampleRate;
  settings.Channels = TOfflineSoundtrack::kChannels;
  Writer_ = OpenVideoOutput(path, settings);
  if (firstStep > 0) Soundtrack_.SetModulePosition(ShowSeconds(firstStep));
  Soundtrack_.Start(*Writer_, 0);
}

void TVideoTaker::AfterUpdate(std::int64_t steps) {
  if (steps <= FirstStep_) {
    Start_ = Host_.ElapsedMicroseconds();
    return;
  }
  Painter_.Paint(Host_.TerminalCells(), Host_.Terminal().X, Host_.Terminal().Y, Cells_);
  Writer_->WritePicture(Cells_);
  Soundtrack_.RenderUntil(VideoMicroseconds());
}

void TVideoTaker::Finish(const TRunEnd&) {
  if (Writer_->Pictures() == 0) return;  // nothing to play: the file goes with the writer
  // A module that ends first leaves silence up to the last frame's end.
  const std::int64_t end = VideoMicroseconds();
  Soundtrack_.Finish(end);
  Writer_->WriteSilence(TOfflineSoundtrack::FramesAt(end) - Writer_->Frames());
  Writer_->Close();
}

}  // namespace vt
