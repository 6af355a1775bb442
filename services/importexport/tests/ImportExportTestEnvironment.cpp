// The import and export tests start the toolbox as the programs do, with the command library's hooks
// and this folder's (its commands), and the shipped command syntax.
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "services/importexport/ImportExportHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "toolbox/graphics/GraphicsHooks.h"

namespace {

void InstallHooks() {
  InstallGraphicsHooks();
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallImportExportHooks();
}

class ImportExportTestEnvironment : public SystemStart {
 public:
  ImportExportTestEnvironment() : SystemStart(InstallHooks) {}

  void SetUp() override {
    SystemStart::SetUp();
    shipped_syntax::Prepare();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ImportExportTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
