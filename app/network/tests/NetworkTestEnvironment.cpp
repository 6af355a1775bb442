// The toolbox started as the programs start it, for the TCP/IP component's waits on the scheduler.
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart());
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
