// The forms runtime tests start the toolbox up to its system services with the hooks of the
// graphics and the view toolbox, so that a form window's painter draws controls in the colours
// all looks share.
#include "tests/SystemStart.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallFormsTestHooks() {
  InstallGraphicsHooks();
  InstallViewsHooks();
  RefreshSystemColors();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallFormsTestHooks));

}  // namespace
