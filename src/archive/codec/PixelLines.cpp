// The pixel-line helpers of the codec library: format conversion between
// 24 and 32 bits per pixel, alpha insertion, colour keying and alpha
// searches. Each validates its arguments and touches only `pixels` pixels.
#include <cstring>

#include "archive/codec/CorvaneExApi.h"

namespace {

bool ValidBits(int32_t bits) { return bits == 24 || bits == 32; }

}  // namespace

extern "C" {

// Equal widths are accepted too, so 24 to 24 gives 1.
int32_t corvaneFormatConv(int32_t sourceBits, int32_t targetBits) {
  return ValidBits(sourceBits) && ValidBits(targetBits) ? 1 : 0;
}

// The first three bytes keep their order. Going from 24 to 32 bits adds alpha 255, going to 24
// drops the alpha, and equal widths copy every byte unchanged.
int32_t corvaneLineConv(const void* source, int32_t sourceBits, void* target, int32_t targetBits,
                        int32_t pixels) {
  if (!corvaneFormatConv(sourceBits, targetBits) || pixels < 0) return -1;
  if (pixels == 0) return 0;
  if (!source || !target) return -1;
  const auto* s = static_cast<const uint8_t*>(source);
  auto* t = static_cast<uint8_t*>(target);
  const int sstep = sourceBits / 8;
  const int tstep = targetBits / 8;
  if (sstep == tstep) {
    std::memmove(t, s, static_cast<size_t>(pixels) * static_cast<size_t>(sstep));
    return pixels;
  }
  for (int32_t i = 0; i < pixels; ++i, s += sstep, t += tstep) {
    // Copy through locals so overlapping in-place lines stay correct.
    const uint8_t b = s[0], g = s[1], r = s[2];
    t[0] = b;
    t[1] = g;
    t[2] = r;
    if (tstep == 4) t[3] = 255;
  }
  return pixels;
}

int32_t corvaneLineInsertAlpha(void* line, const void* alpha, int32_t pixels) {
  if (pixels < 0) return -1;
  if (pixels == 0) return 0;
  if (!line || !alpha) return -1;
  auto* p = static_cast<uint8_t*>(line);
  const auto* a = static_cast<const uint8_t*>(alpha);
  // Alpha is the fourth byte of each pixel: for i = 2 it is byte 11. The colour bytes are not
  // scaled by it.
  for (int32_t i = 0; i < pixels; ++i) p[4 * i + 3] = a[i];
  return pixels;
}

// Returns how many pixels matched. Every pixel's old alpha is overwritten with 0 or 255.
int32_t corvaneLineOpaqueColor(void* line, int32_t pixels, uint32_t color) {
  if (pixels < 0) return -1;
  if (pixels == 0) return 0;
  if (!line) return -1;
  auto* p = static_cast<uint8_t*>(line);
  int32_t keyed = 0;
  for (int32_t i = 0; i < pixels; ++i, p += 4) {
    // A color of 0x00FF8000 matches the bytes 00 80 FF, since byte 0 is the lowest; the top byte
    // of color is masked off.
    const uint32_t c = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    const bool key = c == (color & 0xFFFFFFu);
    p[3] = key ? 0 : 255;
    keyed += key ? 1 : 0;
  }
  return keyed;
}

// The result -1 stands both for a fully opaque line and for bad arguments.
int32_t corvaneLineFindAlpha(const void* line, int32_t pixels) {
  if (pixels <= 0 || !line) return -1;
  const auto* p = static_cast<const uint8_t*>(line);
  for (int32_t i = 0; i < pixels; ++i)
    if (p[4 * i + 3] != 255) return i;
  return -1;
}

// The comparison is strict: threshold 0 finds the first pixel that is not fully transparent, and
// 255 or more finds none.
int32_t corvaneLineFindAlphaG(const void* line, int32_t pixels, int32_t threshold) {
  if (pixels <= 0 || !line) return -1;
  const auto* p = static_cast<const uint8_t*>(line);
  for (int32_t i = 0; i < pixels; ++i)
    if (p[4 * i + 3] > threshold) return i;
  return -1;
}

}  // extern "C"
