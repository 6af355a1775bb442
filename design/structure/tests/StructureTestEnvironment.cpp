// The structure editor's tests start the toolbox as the programs do (tests/SystemStart.h), with the
// language core's hooks, and reset the program's state after each test.
#include "language/core/LanguageCoreHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallLanguageCoreHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
