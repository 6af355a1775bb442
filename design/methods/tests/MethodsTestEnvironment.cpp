// The method editor's tests start the toolbox as the programs do (tests/SystemStart.h), with the hooks
// of the folders its lines run through (the language core, the commands, the call-back), its own
// tokenisers, the views' and the text editors' (for the comment panes), and the shipped command
// syntax and names (the commands' ShippedSyntax.h).
#include "design/methods/MethodsHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallHooks() {
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallCallBackHooks();
  InstallMethodsHooks();
  InstallViewsHooks();
  InstallTextHooks();
}

class MethodsTestEnvironment : public SystemStart {
 public:
  MethodsTestEnvironment() : SystemStart(InstallHooks) {}

  void SetUp() override {
    SystemStart::SetUp();
    shipped_syntax::Prepare();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MethodsTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
