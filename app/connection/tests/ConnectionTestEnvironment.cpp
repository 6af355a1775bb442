// The connection's tests run on the toolbox started up to its system services, with the connection's
// hooks installed.
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

#include "app/connection/ConnectionHooks.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallConnectionHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
