// The view toolbox tests start the toolbox up to its system services with the hooks of the graphics
// and of the view toolbox, so that the painter reads the frames. The looks are not started: the
// painter has the colours all looks share.
#include "tests/SystemStart.h"

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallViewsTestHooks() {
  InstallGraphicsHooks();
  InstallViewsHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallViewsTestHooks));

}  // namespace
