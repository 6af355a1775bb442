// The system's tests run on the toolbox started up to its system services, with no later subsystem
// installed: every hook of the system keeps its default.
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart);

}  // namespace
