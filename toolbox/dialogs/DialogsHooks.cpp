#include "toolbox/dialogs/DialogsHooks.h"

#include "toolbox/dialogs/AIcon.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/dialogs/SpellingDialog.h"
#include "toolbox/dialogs/VEngineObjectDialog.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/grids/GridListServices.h"
#include "toolbox/streams/EngineObjectEditServices.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/PseudoResDialogServices.h"
#include "toolbox/streams/ResourceListenerServices.h"
#include "toolbox/system/ToolboxWrapperServices.h"
#include "toolbox/text/SpellingDialogServices.h"

namespace {

bool ConfirmForWrappers(const unsigned char* message) { return ShowConfirmDialog(nullptr, message); }

}  // namespace

namespace {

TbHandle LoadFrameworkIcon(int16_t number) { return AIcon(number, 0).DetachData(); }

bool LoadGridListItems(int16_t list, std::vector<GridListItem>* items) {
  items->clear();
  std::vector<std::pair<int32_t, std::string>> read;
  if (!LoadChoiceListItems(list, &read)) return false;
  for (auto& [number, text] : read) items->push_back({number, std::move(text)});
  return true;
}

}  // namespace

void InstallDialogsHooks() {
  InstallHook<EngineObjectEditServices>({EditEngineObject});
  InstallHook<PseudoResDialogServices>({ShowToolboxAlert, ShowConfirmDialog});
  ToolboxWrapperServices wrappers = Installed<ToolboxWrapperServices>();
  wrappers.confirm = ConfirmForWrappers;
  InstallHook<ToolboxWrapperServices>(wrappers);
  InstallHook<DialogIconServices>({LoadFrameworkIcon});
  InstallHook<ResourceListenerServices>({NotifyResourceListeners});
  InstallHook<FileDialogServices>({ChoosePathToSave, ChoosePathToOpen});
  InstallHook<GridListServices>({LoadGridListItems});
  InstallHook<SpellingDialogServices>({RunSpellingDialog});
}
