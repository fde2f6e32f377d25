// Play order of the show.
#include "parts/ShowParts.h"

#include "parts/DemoPart1.h"
#include "parts/DemoPart2.h"
#include "parts/DemoPart3.h"
#include "parts/DemoPartB.h"
#include "parts/DemoPartBexil.h"
#include "parts/DemoPartC.h"
#include "parts/DemoPartCredits.h"
#include "parts/DemoPartE.h"
#include "parts/DemoPartGreetz.h"
#include "parts/DemoPartMatrix.h"
#include "parts/DemoPartNardun.h"
#include "parts/DemoPartTavik.h"

namespace vt {

// Builds every scene up front and hands the caller a list that owns them, its order being the play
// order. Constructors load their pictures and fonts here, so a file error leaves this function and
// the scenes already built are freed.
std::vector<std::unique_ptr<TDemoPart>> CreateShowParts() {
  // Play order, one push per part: 0 TDemoPartMatrix, 1 TDemoPartAfterM,
  // 2 TDemoPart1, 3 TDemoPartE, 4 TDemoPartC, 5 TDemoPart2, 6 TDemoPart3,
  // 7 TDemoPartCredits, 8 TDemoPartNardun, 9 TDemoPartBexil,
  // 10 TDemoPartTavik, 11 TDemoPartGreetz.
  std::vector<std::unique_ptr<TDemoPart>> parts;
  // Its constructor takes 301 * 3 = 903 numbers from the shared random generator. Restart draws
  // only the columns again, so each drop's speed and trail length depend on what was drawn before
  // this point.
  parts.push_back(std::make_unique<TDemoPartMatrix>());
  parts.push_back(std::make_unique<TDemoPartAfterM>());
  parts.push_back(std::make_unique<TDemoPart1>());
  parts.push_back(std::make_unique<TDemoPartE>());
  parts.push_back(std::make_unique<TDemoPartC>());
  parts.push_back(std::make_unique<TDemoPart2>());
  parts.push_back(std::make_unique<TDemoPart3>());
  parts.push_back(std::make_unique<TDemoPartCredits>());
  parts.push_back(std::make_unique<TDemoPartNardun>());
  parts.push_back(std::make_unique<TDemoPartBexil>());
  parts.push_back(std::make_unique<TDemoPartTavik>());
  parts.push_back(std::make_unique<TDemoPartGreetz>());
  return parts;
}

}  // namespace vt
