// The looks tests start the toolbox up to its system services (the memory manager, the program's
// resources, the international managers) with the hooks of the graphics and of the looks, so that
// the painter's look handlers are the platform looks'.
#include "tests/SystemStart.h"

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"

namespace {

void InstallLooksTestHooks() {
  InstallGraphicsHooks();
  InstallLooksHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallLooksTestHooks));

}  // namespace
