// The looks tests start the toolbox up to its system services (the memory manager, the program's
// resources, the international managers) with the hooks of the graphics and of the looks, so that
// the painter's look handlers are the platform looks'; the framework's colour icons come from the
// program's resources, as the dialogs give them, the system colours are read and the look manager
// lives from start-up to the end, as in the programs.
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/SystemStart.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/SystemColors.h"

namespace {

TbHandle LoadProgramIcon(int16_t number) {
  TbHandle copy = TbGetResource(kTbTypeColorIcon, number);
  if (!copy || TbHandToHand(&copy) != 0) return nullptr;
  return copy;
}

void InstallLooksTestHooks() {
  InstallGraphicsHooks();
  InstallLooksHooks();
  InstallHook<DialogIconServices>({.loadIcon = LoadProgramIcon});
  RefreshSystemColors();
}

class LooksStart : public SystemStart {
 public:
  LooksStart() : SystemStart(InstallLooksTestHooks) {}
  void SetUp() override {
    SystemStart::SetUp();
    CreateLookManager();
  }
  void TearDown() override {
    DisposeLookManager();
    SystemStart::TearDown();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LooksStart);

}  // namespace
