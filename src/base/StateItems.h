// A checkpoint of a collection that owns its items one by one (a vector of
// unique pointers to records that are not trivially copyable): the count,
// then each item through its own VisitState.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/StateVisitor.h"

namespace vt {

// A load rebuilds the collection item by item, so a damaged count ends at
// the data's end ("Checkpoint data ends early") instead of in one huge
// allocation.
template <class T>
void VisitOwnedItems(TStateVisitor& state, std::vector<std::unique_ptr<T>>& items) {
  std::uint64_t count = items.size();
  state.Field(count);
  if (state.Loading()) items.clear();
  for (std::uint64_t i = 0; i < count; ++i) {
    if (state.Loading()) items.push_back(std::make_unique<T>());
    items[static_cast<std::size_t>(i)]->VisitState(state);
  }
}

}  // namespace vt
