// The web folder's tests run on the toolbox started up to its system services, with the web hooks
// installed.
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

#include "services/web/WebHooks.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallWebHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
