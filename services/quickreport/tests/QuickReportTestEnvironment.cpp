// The quick report's tests start the toolbox as the programs do, with the hooks of the folders a report
// is computed, edited and printed through (graphics, looks, views, text, the dialogs, the language core,
// the commands, the call-back, form printing) and the quick report's own commands; the shipped command syntax for the methods they run.
#include "forms/printing/FormsPrintingHooks.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "services/quickreport/QuickReportHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

void InstallQuickReportTestHooks() {
  InstallGraphicsHooks();
  InstallLooksHooks();
  InstallViewsHooks();
  InstallTextHooks();
  InstallDialogsHooks();
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallCallBackHooks();
  InstallFormsRuntimeHooks();
  InstallFormsPrintingHooks();
  InstallQuickReportHooks();
  RefreshSystemColors();
}

class QuickReportStart : public SystemStart {
 public:
  QuickReportStart() : SystemStart(InstallQuickReportTestHooks) {}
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

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QuickReportStart);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
