// The call-back's tests start the toolbox as the programs do, up to its system services
// (tests/SystemStart.h), with the call-back's dispatcher installed as the engine's entry.
#include "language/callback/CallBackHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallCallBackHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
