#include "toolbox/dialogs/DialogsHooks.h"

#include "toolbox/dialogs/AIcon.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/PseudoResDialogServices.h"
#include "toolbox/streams/ResourceListenerServices.h"
#include "toolbox/system/ToolboxWrapperServices.h"

namespace {

bool ConfirmForWrappers(const unsigned char* message) { return ShowConfirmDialog(nullptr, message); }

}  // namespace

namespace {

TbHandle LoadFrameworkIcon(int16_t number) { return AIcon(number, 0).DetachData(); }

}  // namespace

void InstallDialogsHooks() {
  InstallHook<PseudoResDialogServices>({ShowToolboxAlert, ShowConfirmDialog});
  ToolboxWrapperServices wrappers = Installed<ToolboxWrapperServices>();
  wrappers.confirm = ConfirmForWrappers;
  InstallHook<ToolboxWrapperServices>(wrappers);
  InstallHook<DialogIconServices>({LoadFrameworkIcon});
  InstallHook<ResourceListenerServices>({NotifyResourceListeners});
  InstallHook<FileDialogServices>({ChoosePathToSave, ChoosePathToOpen});
}
