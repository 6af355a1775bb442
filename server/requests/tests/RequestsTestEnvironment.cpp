// The request handling's tests run on the toolbox started up to its system services, with the
// connection's hooks (its built-in TCP/IP component) installed; the scheduler is made by the server
// they start.
#include "tests/SystemStart.h"

#include "app/connection/ConnectionHooks.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallConnectionHooks));

}  // namespace
