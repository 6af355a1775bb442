// The dialog tests start the toolbox up to its system services with the dialogs' own hooks: the
// module's resources hold the dialogs and alerts they show.
#include "tests/SystemStart.h"

#include "toolbox/dialogs/DialogsHooks.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallDialogsHooks));

}  // namespace
