/*
 * Joins the service records that lower toolbox layers call to the dialog functions of this layer.
 * InstallDialogsHooks puts the function pointers into their records; small local functions stand
 * between where the two sides differ in arguments or types. A call through an installed service
 * then runs the dialog code without the caller including its headers.
 */
#include "toolbox/dialogs/DialogsHooks.h"

#include "toolbox/dialogs/AIcon.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/ColorChooserDialog.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/dialogs/SpellingDialog.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/dialogs/VEngineObjectDialog.h"
#include "toolbox/dialogs/VToolbarsUserDialog.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/grids/GridListServices.h"
#include "toolbox/streams/EngineObjectEditServices.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/PseudoResDialogServices.h"
#include "toolbox/streams/ResourceListenerServices.h"
#include "toolbox/system/ColorDialogServices.h"
#include "toolbox/system/ToolboxWrapperServices.h"
#include "toolbox/text/SpellingDialogServices.h"
#include "toolbox/views/PlugInDialogServices.h"
#include "toolbox/views/ToolbarsDialogServices.h"

namespace {

// This hook passes a message alone, so the first argument of ShowConfirmDialog is filled with null
// here.
bool ConfirmForWrappers(const unsigned char* message) { return ShowConfirmDialog(nullptr, message); }

}  // namespace

namespace {

// The AIcon is a temporary that ends with this statement, so its data is detached first and the
// handle outlives it.
TbHandle LoadFrameworkIcon(int16_t number) { return AIcon(number, 0).DetachData(); }

bool LoadGridListItems(int16_t list, std::vector<GridListItem>* items) {
  // Emptied before the load, so a list that cannot be read leaves no earlier items behind.
  items->clear();
  std::vector<std::pair<int32_t, std::string>> read;
  if (!LoadChoiceListItems(list, &read)) return false;
  for (auto& [number, text] : read) items->push_back({number, std::move(text)});
  return true;
}

// A null dialog, or one that is not a VDialQ9, fails the cast and the call does nothing.
void AddDialogPlugIn(VObject* dialog, VPlugIn* panel) { if (auto* d = dynamic_cast<VDialQ9*>(dialog)) d->AddPlugIn(panel); }

void RemoveDialogPlugIn(VObject* dialog, VPlugIn* panel) { if (auto* d = dynamic_cast<VDialQ9*>(dialog)) d->RemovePlugIn(panel); }

// The dialog's handling, then its context released so that what the command changed shows at once.
intptr_t HandleDialogPlugInCommand(VObject* dialog, VFrame* sender, int32_t code, intptr_t parameter) {
  auto* owner = dynamic_cast<VDialQ9*>(dialog);
  if (!owner) return 0;
  // The answer is kept before the context is released, since it has to be returned after that
  // step.
  const bool handled = owner->HandleCommand(sender, code, parameter);
  owner->ReleaseContext();
  return handled;
}

}  // namespace

void InstallDialogsHooks() {
  InstallHook<PlugInDialogServices>({
      .addPlugIn = AddDialogPlugIn,
      .removePlugIn = RemoveDialogPlugIn,
      .handleCommand = HandleDialogPlugInCommand,
  });
  InstallHook<EngineObjectEditServices>({.edit = EditEngineObject});
  InstallHook<PseudoResDialogServices>({.showAlert = ShowAlertWithoutForm, .showConfirmDialog = ShowConfirmDialog});
  // The installed record is copied and only its confirm entry changed; installing a new record
  // with confirm alone would drop the other functions already in it.
  ToolboxWrapperServices wrappers = Installed<ToolboxWrapperServices>();
  wrappers.confirm = ConfirmForWrappers;
  InstallHook<ToolboxWrapperServices>(wrappers);
  InstallHook<DialogIconServices>({.loadIcon = LoadFrameworkIcon});
  InstallHook<ResourceListenerServices>({.notify = NotifyResourceListeners});
  InstallHook<FileDialogServices>(
      {.runSaveDialog = ChoosePathToSave, .runOpenDialog = ChoosePathToOpen, .runFolderDialog = ChooseFolderPath});
  InstallHook<GridListServices>({.loadItems = LoadGridListItems});
  InstallHook<ColorDialogServices>({.chooseColor = ChooseColorInDialog});
  InstallHook<SpellingDialogServices>({.runDialog = RunSpellingDialog});
  InstallHook<ToolbarsDialogServices>({.run = RunToolbarsUserDialog});
}
