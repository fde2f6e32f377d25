// libcaca and chafa behind two small classes.
#include "bench/compare/Peers.h"

#include <caca.h>
#include <chafa.h>

#include <cstdlib>

#include "bench/compare/ShowFrames.h"

namespace vt::bench {

TCacaPeer::TCacaPeer() {
  // Canvas and dither are kept as untyped pointers so that the header needs no libcaca types; the
  // casts in Render and the destructor must match these.
  caca_canvas_t* canvas = caca_create_canvas(kFrameWidth, kFrameHeight);
  // 32-bit words, blue in the low byte; alpha ignored as the show ignores it.
  caca_dither_t* dither = caca_create_dither(32, kFrameWidth, kFrameHeight, kFrameWidth * 4, 0x00FF0000,
                                             0x0000FF00, 0x000000FF, 0);
  Canvas_ = canvas;
  Dither_ = dither;
}

TCacaPeer::~TCacaPeer() {
  caca_free_dither(static_cast<caca_dither_t*>(Dither_));
  caca_free_canvas(static_cast<caca_canvas_t*>(Canvas_));
}

std::size_t TCacaPeer::Render(const std::uint32_t* pixels) {
  auto* canvas = static_cast<caca_canvas_t*>(Canvas_);
  // The target rectangle is the whole canvas, so each frame replaces the one before.
  caca_dither_bitmap(canvas, 0, 0, kFrameWidth, kFrameHeight, static_cast<caca_dither_t*>(Dither_), pixels);
  size_t bytes = 0;
  // The export hands over a malloc buffer that the caller must free; only its size, written to
  // bytes, is wanted here.
  void* out = caca_export_canvas_to_memory(canvas, "utf8", &bytes);
  std::free(out);
  return bytes;
}

TChafaPeer::TChafaPeer(TChafaColors colors) {
  // One thread: instruction counts and CPU time then mean the same.
  chafa_set_n_threads(1);
  // Geometry and mode have to be set before chafa_canvas_new, which builds the canvas from this
  // configuration.
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, kFrameWidth, kFrameHeight);
  chafa_canvas_config_set_canvas_mode(config, colors == TChafaColors::ch16 ? CHAFA_CANVAS_MODE_INDEXED_16
                                                                            : CHAFA_CANVAS_MODE_TRUECOLOR);
  Config_ = config;
  Canvas_ = chafa_canvas_new(config);
  // A fixed, null-terminated environment list stands in for the real one, so the printed sequences
  // do not depend on the terminal that runs the benchmark.
  gchar* env[] = {const_cast<gchar*>("TERM=xterm-256color"), const_cast<gchar*>("COLORTERM=truecolor"), nullptr};
  TermInfo_ = chafa_term_db_detect(chafa_term_db_get_default(), env);
}

TChafaPeer::~TChafaPeer() {
  // Drops the references the constructor obtained, one for each handle.
  chafa_term_info_unref(static_cast<ChafaTermInfo*>(TermInfo_));
  chafa_canvas_unref(static_cast<ChafaCanvas*>(Canvas_));
  chafa_canvas_config_unref(static_cast<ChafaCanvasConfig*>(Config_));
}

std::size_t TChafaPeer::Render(const std::uint32_t* pixels) {
  auto* canvas = static_cast<ChafaCanvas*>(Canvas_);
  // In memory the word 0xFF102030 is the bytes 30 20 10 FF on a little-endian machine, which is
  // BGRA order. Chafa honours alpha, so callers pass opaque pixels.
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_BGRA8_UNASSOCIATED, reinterpret_cast<const guint8*>(pixels),
                               kFrameWidth, kFrameHeight, kFrameWidth * 4);
  // The returned string belongs to the caller. TRUE frees the text along with the GString, so the
  // length is read first.
  GString* text = chafa_canvas_print(canvas, static_cast<ChafaTermInfo*>(TermInfo_));
  const std::size_t bytes = text->len;
  g_string_free(text, TRUE);
  return bytes;
}

}  // namespace vt::bench
