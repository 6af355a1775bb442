// The form printing tests start the toolbox as the programs do, with the hooks of the folders a
// printed form is drawn and its methods run through (graphics, looks, views, text, the language
// core, the commands, the forms runtime), the dialogs and the call-back the label editor's dialog
// goes through, and form printing's own; the pseudo-resources for the
// structure files the tests make, and the shipped command syntax for the methods they run.
#include "forms/printing/FormsPrintingHooks.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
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

void InstallPrintingTestHooks() {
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
  RefreshSystemColors();
}

class PrintingStart : public SystemStart {
 public:
  PrintingStart() : SystemStart(InstallPrintingTestHooks) {}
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

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrintingStart);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
