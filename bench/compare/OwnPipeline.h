// The show's own road from frame to terminal bytes, on captured frames:
// Convert with the frame's converter into an 80 by 50 console, then the
// terminal encoding that Flush does (the viewport of the show: 80 by 50
// centred in an 80 by 52 pane), as a full redraw or as the diff against
// the frame one step earlier.
#pragma once

#include <memory>
#include <vector>

#include "bench/compare/ShowFrames.h"
#include "console/TerminalEncoder.h"
#include "console/WinConsole.h"
#include "graphics/BitmapEx.h"

namespace vt::bench {

class TOwnPipeline {
 public:
  explicit TOwnPipeline(const TShowCapture& capture);
  std::size_t Frames() const { return Frames_.size(); }

  // Convert only (frame i into the console's cells).
  void Convert(std::size_t i);
  // The terminal bytes of a full redraw of frame i's cells.
  std::size_t EncodeFull(std::size_t i, TColorMode mode);
  // Encoding only: the diff of frame i against its predecessor, then back
  // (each call alternates, so every call is a one-step diff).
  std::size_t EncodeDiff(std::size_t i, TColorMode mode);
  // Convert plus the diff encoding, alternating as EncodeDiff does.
  std::size_t ConvertDiff(std::size_t i, TColorMode mode);
  // The frame's pixels with alpha 255 (for the peers).
  const std::uint32_t* Opaque(std::size_t i) const { return Frames_[i].Opaque.data(); }

 private:
  struct TFrame {
    TBitmapEx Now, Before;
    const TASCIIMapper* Mapper = nullptr;
    std::vector<TConsoleCell> CellsNow, CellsBefore;
    std::vector<std::uint32_t> Opaque;
    TTerminalEncoder Diff[2];  // per colour mode, primed with the frame before
    bool AtNow[2] = {false, false};
  };
  std::size_t Encode(TTerminalEncoder& encoder, std::span<const TConsoleCell> cells);

  std::vector<TFrame> Frames_;
  std::unique_ptr<TWinConsole> Console_;
  TTerminalEncoder Full_[2];
  TViewport View_;
};

}  // namespace vt::bench
