// The forms runtime tests start the toolbox up to its system services with the hooks of the
// graphics, the looks (with the program's colour icons) and the view toolbox (a form window's painter draws controls in the colours all looks
// share), the text editors' (the entry areas' text-edit frames) and the runtime's own (dialogs build
// its form contexts; the toolbox's dialog class reaches them through the call-back), the command library's with the shipped command syntax (the form commands that
// object methods run); the look manager lives from start-up to the end, as in the programs, for the
// objects drawn in the form looks.
#include "forms/runtime/FormsRuntimeHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

TbHandle LoadProgramIcon(int16_t number) {
  TbHandle copy = TbGetResource(kTbTypeColorIcon, number);
  if (!copy || TbHandToHand(&copy) != 0) return nullptr;
  return copy;
}

void InstallFormsTestHooks() {
  InstallGraphicsHooks();
  InstallLooksHooks();
  InstallHook<DialogIconServices>({.loadIcon = LoadProgramIcon});
  InstallViewsHooks();
  InstallTextHooks();
  InstallCommandsHooks();
  InstallFormsRuntimeHooks();
  InstallCallBackHooks();
  RefreshSystemColors();
}

class FormsStart : public SystemStart {
 public:
  FormsStart() : SystemStart(InstallFormsTestHooks) {}
  void SetUp() override {
    SystemStart::SetUp();
    shipped_syntax::Prepare();
    CreateLookManager();
  }
  void TearDown() override {
    DisposeLookManager();
    SystemStart::TearDown();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FormsStart);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
