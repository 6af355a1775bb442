// The chart component's tests run on the toolbox started up to its system services, with the
// program's resources (the error texts) open.
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart);

}  // namespace
