// The forms runtime tests start the toolbox up to its system services with the hooks of the
// graphics and the view toolbox (a form window's painter draws controls in the colours all looks
// share), the text editors' (the entry areas' text-edit frames) and the runtime's own (dialogs build
// its form contexts).
#include "forms/runtime/FormsRuntimeHooks.h"
#include "tests/SystemStart.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallFormsTestHooks() {
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallTextHooks();
  InstallFormsRuntimeHooks();
  RefreshSystemColors();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallFormsTestHooks));

}  // namespace
