// The shell's tests run on the toolbox started up to its system services, with the hooks of the
// folders below the shell and the shell's own installed, as the programs install them.
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

#include "app/shell/ProgramStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallProgramHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
