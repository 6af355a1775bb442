// The debugger's tests run on the toolbox started up to its system services, with the debugger's
// hooks installed.
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

#include "services/debugger/DebuggerHooks.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallDebuggerHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
