// Version, capabilities and zlib compression of the codec library.
#include <zlib.h>

#include "archive/codec/CorvaneExApi.h"

extern "C" {

int32_t CorvaneExVersion(void) { return 0x0100; }

int32_t CorvaneExCaps(void) {
  return CORVANEEX_CAP_COMPRESS | CORVANEEX_CAP_HASH | CORVANEEX_CAP_CIPHER | CORVANEEX_CAP_PIXEL;
}

int32_t CompressData(const void* source, void* target, int32_t sourceLength, int32_t targetCapacity) {
  if (sourceLength < 0 || (sourceLength > 0 && !source)) return -1;
  const uLong bound = compressBound(static_cast<uLong>(sourceLength));
  if (bound > 0x7FFFFFFF) return -1;
  if (!target) return static_cast<int32_t>(bound);
  if (targetCapacity < 0) return -1;
  // zlib wants a valid pointer even for an empty input.
  static const Bytef kEmptyInput = 0;
  uLongf written = static_cast<uLongf>(targetCapacity);
  const Bytef* from = sourceLength > 0 ? static_cast<const Bytef*>(source) : &kEmptyInput;
  if (compress2(static_cast<Bytef*>(target), &written, from, static_cast<uLong>(sourceLength), 9) != Z_OK)
    return -1;
  return static_cast<int32_t>(written);
}

int32_t DecompressData(const void* source, void* target, int32_t sourceLength, int32_t targetCapacity) {
  if (sourceLength <= 0 || !source || targetCapacity < 0 || (targetCapacity > 0 && !target)) return -1;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return -1;
  // A one-byte scratch lets an empty target still see whether the stream
  // would produce anything (which then does not fit).
  Bytef scratch = 0;
  zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
  zs.avail_in = static_cast<uInt>(sourceLength);
  zs.next_out = targetCapacity > 0 ? static_cast<Bytef*>(target) : &scratch;
  zs.avail_out = targetCapacity > 0 ? static_cast<uInt>(targetCapacity) : 1;
  const int rc = inflate(&zs, Z_FINISH);
  const uLong produced = zs.total_out;
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || produced > static_cast<uLong>(targetCapacity)) return -1;
  return static_cast<int32_t>(produced);
}

}  // extern "C"
