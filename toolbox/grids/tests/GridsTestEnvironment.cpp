// The grid tests start the toolbox up to its system services with the hooks of the graphics and of the
// view toolbox, so that the cell views have memory, frames and a painter on the headless screen.
#include "tests/SystemStart.h"

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallGridsTestHooks() {
  InstallGraphicsHooks();
  InstallViewsHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallGridsTestHooks));

}  // namespace
