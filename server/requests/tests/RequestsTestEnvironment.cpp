// The request handling's tests run on the toolbox started up to its system services, with the
// connection's hooks (its built-in TCP/IP component) and the language core's installed; the
// scheduler is made by the server they start. Every test starts from the started program's state.
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

#include "app/connection/ConnectionHooks.h"
#include "language/core/LanguageCoreHooks.h"

namespace {

// The language core's hooks too, so that the methods the server and the clients run end as the
// programs' do.
void InstallHooks() {
  InstallLanguageCoreHooks();
  InstallConnectionHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
