// The text editors' tests run on the toolbox started up as the programs start it, with the hooks of
// the graphics and the view toolbox (for the edit boxes' windows) and the text editors' own.
#include "tests/SystemStart.h"

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallTextTestHooks() {
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallTextHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallTextTestHooks));

}  // namespace
