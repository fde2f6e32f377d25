// The show's conversion and encoding on captured frames.
#include "bench/compare/OwnPipeline.h"

#include <cstring>

#include "console/MemoryHost.h"

namespace vt::bench {

namespace {

// The copy goes row by row because each bitmap row is reached through its own ScanLine32 pointer,
// while the captured pixels lie in one run. Format and size come first, since the row pointers
// depend on them. The vector must hold a whole frame.
void Fill(TBitmapEx& bitmap, const std::vector<std::uint32_t>& pixels) {
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(kFrameWidth, kFrameHeight);
  for (std::int32_t y = 0; y < kFrameHeight; ++y)
    std::memcpy(bitmap.ScanLine32(y), pixels.data() + static_cast<std::size_t>(y) * kFrameWidth, kFrameWidth * 4);
}

// Index into Full_, Diff and AtNow. The initializer of Full_ and the priming loop in the
// constructor use the same order, so all of them change together.
int M(TColorMode mode) { return mode == TColorMode::cmTrueColor ? 1 : 0; }

// The console cursor of the show's frames lies outside the picture's
// changes; the first column of row 22 is where the loading text left it.
constexpr TCoord kCursor{0, 22};

}  // namespace

// Each frame keeps a pointer into capture.Mappers, so the capture must outlive this object and its
// mappers must stay in place.
TOwnPipeline::TOwnPipeline(const TShowCapture& capture)
    : Full_{TTerminalEncoder(TColorMode::cmAnsi16), TTerminalEncoder(TColorMode::cmTrueColor)} {
  TMemoryHostSettings host;
  host.Size = {kFrameWidth, kFrameHeight};
  host.MaximumWindowSize = {kFrameWidth, kFrameHeight};
  Console_ = std::make_unique<TWinConsole>(std::make_unique<TMemoryHost>(host));
  View_ = PlaceViewport({kFrameWidth, kFrameHeight}, {0, 0, kFrameWidth - 1, kFrameHeight - 1}, {80, 52},
                        TPlacement::plCentre);
  Frames_ = std::vector<TFrame>(capture.Frames.size());
  for (std::size_t i = 0; i < Frames_.size(); ++i) {
    const TShowFrame& s = capture.Frames[i];
    TFrame& f = Frames_[i];
    Fill(f.Now, s.Pixels);
    Fill(f.Before, s.Previous);
    f.Mapper = &capture.Mappers[static_cast<std::size_t>(s.Mapper)];
    f.Mapper->Convert(f.Before, *Console_);
    // Every Convert overwrites the one shared console, so these cells are copied out before Now is
    // converted.
    f.CellsBefore.assign(Console_->Cells().begin(), Console_->Cells().end());
    f.Mapper->Convert(f.Now, *Console_);
    f.CellsNow.assign(Console_->Cells().begin(), Console_->Cells().end());
    f.Opaque = s.Pixels;
    for (std::uint32_t& p : f.Opaque) p |= 0xFF000000u;
    for (int m = 0; m < 2; ++m) {
      f.Diff[m].SetColorMode(m ? TColorMode::cmTrueColor : TColorMode::cmAnsi16);
      // Leaves the encoder at the frame before, matching AtNow false, so the first diff call goes
      // from Before to Now.
      Encode(f.Diff[m], f.CellsBefore);
    }
  }
}

std::size_t TOwnPipeline::Encode(TTerminalEncoder& encoder, std::span<const TConsoleCell> cells) {
  return encoder.EncodeFrame(cells, {kFrameWidth, kFrameHeight}, View_, kCursor).size();
}

void TOwnPipeline::Convert(std::size_t i) { Frames_[i].Mapper->Convert(Frames_[i].Now, *Console_); }

std::size_t TOwnPipeline::EncodeFull(std::size_t i, TColorMode mode) {
  // Forgets what the encoder last sent; without this a repeat of the same cells would be encoded
  // as a diff.
  Full_[M(mode)].Invalidate();
  return Encode(Full_[M(mode)], Frames_[i].CellsNow);
}

std::size_t TOwnPipeline::EncodeDiff(std::size_t i, TColorMode mode) {
  TFrame& f = Frames_[i];
  const int m = M(mode);
  // The flip comes before the encoding, so AtNow names the state the encoder holds after the call.
  // ConvertDiff shares both flag and encoder, so the two may be mixed.
  f.AtNow[m] = !f.AtNow[m];
  return Encode(f.Diff[m], f.AtNow[m] ? f.CellsNow : f.CellsBefore);
}

std::size_t TOwnPipeline::ConvertDiff(std::size_t i, TColorMode mode) {
  TFrame& f = Frames_[i];
  const int m = M(mode);
  f.AtNow[m] = !f.AtNow[m];
  f.Mapper->Convert(f.AtNow[m] ? f.Now : f.Before, *Console_);
  return Encode(f.Diff[m], Console_->Cells());
}

}  // namespace vt::bench
