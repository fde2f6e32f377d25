// Play order of the show.
#include "parts/ShowParts.h"

#include "parts/DemoPartB.h"
#include "parts/DemoPartMatrix.h"

namespace vt {

std::vector<std::unique_ptr<TDemoPart>> CreateShowParts() {
  std::vector<std::unique_ptr<TDemoPart>> parts;
  parts.push_back(std::make_unique<TDemoPartMatrix>());
  parts.push_back(std::make_unique<TDemoPartAfterM>());
  return parts;
}

}  // namespace vt
