/*
 * Ties a menu to a command and to one owner, and routes lookups and choices along the owner chain.
 * Each constructor records its owner and then looks up the command through it. FindCommand,
 * FindShortcut and GetOwnerPainter climb through parent menus until another kind of owner answers.
 * A choice goes the other way: ChooseItem writes the item number into the command's value, then
 * SendChoice reports the command to the owner at the top.
 */
#include "toolbox/views/VMenu.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VLong.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/MenuDialogServices.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/WinMenuLine.h"

VMenu::VMenu(VFrame* ownerControl, int32_t commandNumber) : fOwnerControl(ownerControl) {
  // The owner must be set before this call, because the lookup goes through it.
  SetCommandByNumber(commandNumber);
}

VMenu::VMenu(VMenu* parentMenu, int32_t commandNumber) : fParentMenu(parentMenu) {
  SetCommandByNumber(commandNumber);
}

VMenu::VMenu(VMenuBar* ownerMenuBar, int32_t commandNumber) : fOwnerMenuBar(ownerMenuBar) {
  SetCommandByNumber(commandNumber);
}

VMenu::VMenu(MenuDialogOwner ownerDialog, int32_t commandNumber) : fOwnerDialog(ownerDialog.dialog) {
  SetCommandByNumber(commandNumber);
}

VControl* VMenu::GetOwnerControl() const { return AsControl(fOwnerControl); }

VMenu::~VMenu() {
  // Derived parts are already gone in a destructor, so the call names this class's own version.
  VMenu::DisposeNativeMenu(false);
  if (fCommand) fCommand->RemoveMenu(this);
}

// The menu stays in its command's list for as long as it keeps the command, built or not, so
// that a command deleted first is forgotten rather than left dangling.
void VMenu::DisposeNativeMenu(bool) { DestroyNativeHandle(); }

void VMenu::SetCommandByNumber(int32_t number) {
  // Leaves the old command's list before joining the new one, so the menu is listed only with the
  // command it holds. An unknown number leaves it with none.
  if (fCommand) fCommand->RemoveMenu(this);
  fCommand = FindCommand(number);
  if (fCommand) fCommand->AddMenu(this);
}

VCommand* VMenu::FindCommand(int32_t number) const {
  if (fOwnerControl) return fOwnerControl->GetCommand(number);
  if (fParentMenu) return fParentMenu->FindCommand(number);
  if (fOwnerMenuBar) return fOwnerMenuBar->FindCommand(number);
  if (fOwnerDialog) return Installed<MenuDialogServices>().findCommand(fOwnerDialog, number);
  return nullptr;
}

// An existing value object is reused and takes the number through FromLong; a VLong is created
// only when the command holds no value. The value is set before the choice is sent, so the
// receiver finds the new one. Without a command nothing happens.
void VMenu::ChooseItem(int32_t item) {
  if (!fCommand) return;
  VValueSingle* held = fCommand->GetValue();
  const bool fresh = !held;
  if (fresh) held = new VLong(0);
  held->FromLong(item);
  fCommand->SetValue(nullptr, *held, fresh, kRedrawLater);
  SendChoice(this, fCommand->GetNumber(), 0);
}

void VMenu::DrawFrame(VPainter* painter, int32_t width, int32_t height) {
  painter->SetFillColor(33);
  painter->FillRectCoords(0, 0, width, height);
  painter->SetLineColor(0);
  painter->DrawLineCoords(0, 0, 0, height - 1);
  painter->DrawLineCoords(0, 0, width - 1, 0);
  painter->SetLineColor(42);
  // Starting at 1 leaves the top-right and bottom-left corner pixels in the first edge colour.
  painter->DrawLineCoords(width - 1, 1, width - 1, height - 1);
  painter->DrawLineCoords(1, height - 1, width - 1, height - 1);
}

void VMenu::DestroyNativeHandle() {
  // Clearing the handle below makes repeated calls harmless, as when the menu is disposed of and
  // then destroyed.
  if (!fNativeMenu) return;
  DeleteMenuLines(this);
  TbDestroyNativeMenu(fNativeMenu);
  fNativeMenu = nullptr;
}

// The menu is not a frame: the control that shows it stands as the sender.
bool VMenu::SendChoice(VMenu* sender, int32_t commandNumber, intptr_t parameter) {
  // Climbs only to find the receiver; sender still names the menu where the choice began, which a
  // bar or dialog owner receives.
  VMenu* menu = this;
  while (menu->fParentMenu && !menu->fOwnerControl) menu = menu->fParentMenu;
  if (menu->fOwnerControl) {
    menu->fOwnerControl->SendMessage(menu->fOwnerControl, commandNumber, parameter);
    return true;
  }
  if (menu->fOwnerMenuBar) return menu->fOwnerMenuBar->SendChoice(sender, commandNumber, parameter);
  if (menu->fOwnerDialog)
    return Installed<MenuDialogServices>().menuChoice(menu->fOwnerDialog, sender, commandNumber, parameter);
  return false;
}

VShortcut* VMenu::FindShortcut(int32_t commandNumber) const {
  if (fOwnerControl) return fOwnerControl->GetShortcut(commandNumber);
  if (fParentMenu) return fParentMenu->FindShortcut(commandNumber);
  if (fOwnerMenuBar) return fOwnerMenuBar->FindShortcut(commandNumber);
  if (fOwnerDialog) return Installed<MenuDialogServices>().findShortcut(fOwnerDialog, commandNumber);
  return nullptr;
}

// Null for a menu whose chain ends in a dialog. ReleaseOwnerPainter follows the same chain, so a
// release reaches the owner that supplied the painter.
VPainter* VMenu::GetOwnerPainter() {
  if (fOwnerControl) return fOwnerControl->GetPainter();
  if (fParentMenu) return fParentMenu->GetOwnerPainter();
  if (fOwnerMenuBar) return fOwnerMenuBar->GetMeasuringPainter();
  return nullptr;
}

void VMenu::ReleaseOwnerPainter() {
  if (fOwnerControl) fOwnerControl->ReleasePainter();
  else if (fParentMenu) fParentMenu->ReleaseOwnerPainter();
  else if (fOwnerMenuBar) fOwnerMenuBar->ReleaseMeasuringPainter();
}

int32_t VMenu::GetCommandNumber() const { return fCommand ? fCommand->GetNumber() : 0; }
