// The grid tests start the toolbox up to its system services with the hooks of the graphics, of the
// view toolbox, of the text editors (for the cell text boxes) and the grids' own, so that the cell
// views have memory, frames and a painter on the headless screen.
#include "tests/SystemStart.h"

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/grids/GridsHooks.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallGridsTestHooks() {
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallTextHooks();
  InstallGridsHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallGridsTestHooks));

}  // namespace
