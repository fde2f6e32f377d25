/*
 * Copies raw field bytes between objects and a checkpoint: the writer appends to a caller-owned
 * vector, the reader advances an offset through a span. Fields carry no tags, so both must visit
 * them in the same order.
 */
#include "base/StateVisitor.h"

#include <cstring>

#include "base/Exception.h"

namespace vt {

void TStateWriter::Bytes(void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  Out_.insert(Out_.end(), bytes, bytes + size);
}

std::size_t TStateWriter::CheckedCount(std::uint64_t count, std::size_t) const {
  return static_cast<std::size_t>(count);
}

void TStateReader::Bytes(void* data, std::size_t size) {
  if (size > Remaining()) throw Exception("Checkpoint data ends early");
  if (size != 0) std::memcpy(data, In_.data() + Offset_, size);
  Offset_ += size;
}

// Dividing avoids overflow in count * elementSize; with 10 bytes left, three 4-byte elements are
// refused.
std::size_t TStateReader::CheckedCount(std::uint64_t count, std::size_t elementSize) const {
  // Checked before the resize, so damaged data cannot ask for a huge vector.
  if (elementSize != 0 && count > Remaining() / elementSize) {
    throw Exception("Checkpoint data ends early");
  }
  return static_cast<std::size_t>(count);
}

}  // namespace vt
