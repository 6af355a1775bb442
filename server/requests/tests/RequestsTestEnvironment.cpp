// The request handling's tests run on the toolbox started up to its system services, the scheduler
// made by RunServer itself.
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart());

}  // namespace
