// The contract every scene of the show fulfils. A part counts its own
// process steps in Counter, draws into its own 80 by 50 Image and names the
// converter (0..4) that shows it. The sequencer calls the four virtual
// operations; overrides of Restart and Process call the base versions so
// that Counter counts the part's steps.
#pragma once

#include <cstdint>
#include <memory>

#include "base/StateVisitor.h"
#include "graphics/BitmapEx.h"

namespace vt {

class TDemoPart {
 public:
  // Creates Image: 80 by 50 pixels, 32 bits per pixel.
  TDemoPart();
  virtual ~TDemoPart();
  TDemoPart(const TDemoPart&) = delete;
  TDemoPart& operator=(const TDemoPart&) = delete;

  // Length of the part in process steps.
  virtual std::int32_t Duration() = 0;
  // Counter := 0.
  virtual void Restart();
  // Counter := Counter + 1.
  virtual void Process();
  // Draws the current state into Image. Nothing by default.
  virtual void Render();
  // What one shown frame asks of the current part: Render twice (a part
  // that filters its own layers at every Render smears them twice a
  // frame), or once where the second Render would change nothing.
  void RenderForFrame();
  // True when a Render right after another leaves Image, every field and
  // the shared random generator as the first left them. False by default.
  virtual bool RepeatedRenderChangesNothing() const { return false; }
  // Everything Restart, Process and Render change, saved or restored for a
  // checkpoint: Counter, MapperIndex and Image here; an override visits
  // its own fields after calling this one. Restoring a part's state and
  // playing on gives the frames it would have drawn from that moment.
  virtual void VisitState(TStateVisitor& state);

  // Process steps per Counter step from Restart on (a part that counts
  // every second step says 2), for the show's timeline.
  virtual std::int32_t StepsPerCount() const { return 1; }

  // The class name shown on contact sheets ("TDemoPartMatrix").
  virtual const char* ClassName() const = 0;

  std::int32_t Counter() const { return Counter_; }
  TBitmapEx& Image() { return *Image_; }
  const TBitmapEx& Image() const { return *Image_; }
  std::int32_t MapperIndex() const { return MapperIndex_; }
  void SetMapperIndex(std::int32_t index) { MapperIndex_ = index; }

 protected:
  std::int32_t Counter_ = 0;
  std::int32_t MapperIndex_ = 0;
  std::unique_ptr<TBitmapEx> Image_;
};

}  // namespace vt
