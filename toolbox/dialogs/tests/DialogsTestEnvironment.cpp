// The dialog tests start the toolbox up to its system services with the dialogs' own hooks and the text
// services their edit areas type into: the module's resources hold the dialogs and alerts they show.
#include "tests/SystemStart.h"

#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/text/TextHooks.h"

namespace {

void InstallDialogsTestHooks() {
  InstallTextHooks();
  InstallDialogsHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallDialogsTestHooks));

}  // namespace
