// The forms runtime tests start the toolbox up to its system services with the hooks of the
// graphics, the view toolbox and the looks, so that a form window's painter draws controls in the
// platform looks, as in the programs.
#include "tests/SystemStart.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallFormsTestHooks() {
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallLooksHooks();
  RefreshSystemColors();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallFormsTestHooks));

}  // namespace
