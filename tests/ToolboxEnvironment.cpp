// Every test program starts as the programs do at start-up: the toolbox started up to its system
// services (tests/SystemStart.h), with the low-memory handler in place.
#include "tests/SystemStart.h"

#include "language/core/LowMemoryHandler.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallLowMemoryHandler));

}  // namespace
