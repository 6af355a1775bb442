// The chart tests start the toolbox as the programs do, with the command library's hooks and this
// folder's (its way in for the command library), the program's resources (the error texts) and
// the shipped command syntax.
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "services/charts/ChartsHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "toolbox/graphics/GraphicsHooks.h"

namespace {

void InstallHooks() {
  InstallGraphicsHooks();
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallChartsHooks();
}

class ChartsTestEnvironment : public SystemStart {
 public:
  ChartsTestEnvironment() : SystemStart(InstallHooks) {}

  void SetUp() override {
    SystemStart::SetUp();
    shipped_syntax::Prepare();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ChartsTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
