// The data-entry tests start the toolbox up to its system services with the hooks that a form window
// on the headless screen needs: graphics, the looks and their manager (the objects are drawn in the
// form looks), the views, the text editors, the language core, the command library and the forms runtime, then data
// entry's own; the pseudo-resources, for the structure files the tests make, and the shipped command
// syntax, for the methods the tests run.
#include "app/dataentry/DataEntryHooks.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallDataEntryTestHooks() {
  InstallGraphicsHooks();
  InstallLooksHooks();
  InstallViewsHooks();
  InstallTextHooks();
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallFormsRuntimeHooks();
  InstallDataEntryHooks();
  RefreshSystemColors();
}

class DataEntryStart : public SystemStart {
 public:
  DataEntryStart() : SystemStart(InstallDataEntryTestHooks) {}
  void SetUp() override {
    SystemStart::SetUp();
    InitPseudoResources();
    shipped_syntax::Prepare();
    CreateLookManager();
  }
  void TearDown() override {
    DisposeLookManager();
    SystemStart::TearDown();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DataEntryStart);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
