// The program's tests read the files the server leaves with the data engine: the toolbox started as
// the programs start it.
#include "app/shell/ProgramStart.h"
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallProgramHooks));

}  // namespace
