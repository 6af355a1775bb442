// The command library's tests start the toolbox as the programs do (tests/SystemStart.h), with the
// graphics' hooks (which start the QuickTime bridge with the toolbox), the language core's hooks and the command library's (the dispatcher, the commands' routines and the
// server's field access) installed, and the shipped command syntax (ShippedSyntax.h).
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "toolbox/graphics/GraphicsHooks.h"

namespace {

void InstallHooks() {
  InstallGraphicsHooks();
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
}

class CommandsTestEnvironment : public SystemStart {
 public:
  CommandsTestEnvironment() : SystemStart(InstallHooks) {}

  void SetUp() override {
    SystemStart::SetUp();
    shipped_syntax::Prepare();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CommandsTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
