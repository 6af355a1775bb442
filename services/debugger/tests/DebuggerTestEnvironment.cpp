// The debugger's tests run on the toolbox started up as the programs start it, with the hooks of the
// folders a method runs through (the language core, the commands, the call-back), the method
// editor's tokenisers (the watches and conditions are typed text), the debugger's own hooks and the
// shipped command syntax.
#include "design/methods/MethodsHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "services/debugger/DebuggerHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

namespace {

void InstallHooks() {
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallCallBackHooks();
  InstallMethodsHooks();
  InstallDebuggerHooks();
}

class DebuggerTestEnvironment : public SystemStart {
 public:
  DebuggerTestEnvironment() : SystemStart(InstallHooks) {}
  void SetUp() override {
    SystemStart::SetUp();
    shipped_syntax::Prepare();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DebuggerTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
