/*
 * Runs menu operations either on the shown menu list or on a bar's own. The Tb calls act on the
 * layer's current list, so the operations on a bar's menus open a MenuListScope, which switches
 * lists and puts the former one back on return, while Install leaves its list current. The Process
 * functions first ask BackProcessBar which list is meant and call the layer directly when it
 * answers null.
 */
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/SystemState.h"

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// The running process's own bar when it is not the one in front; null when the shown list is meant.
VQ9MenuBar* BackProcessBar() {
  const int16_t process = CurrentProcessNumber();
  if (process == 0 || CurrentProcessOwnsMenuBar()) return nullptr;
  return GetProcessMenuBar(process);
}

// The menu the number finds taken out of every list and disposed of; another menu of that number
// stays where it is (deleting by the number would take it out too, undisposed).
void DeleteAndDisposeMenu(int16_t menuID) { TbDisposeMenu(TbGetMenuHandle(menuID)); }

}  // namespace

VQ9MenuBar::VQ9MenuBar(Kind kind)
    : fMenuList(kind == kCurrentList ? TbCurrentMenuList() : TbNewMenuList()), fOwnsList(kind != kCurrentList) {}

VQ9MenuBar::~VQ9MenuBar() {
  // Without this, GetInstalled would go on answering a bar that no longer exists.
  if (CurrentSystemState().tables.installedMenuBar == this) CurrentSystemState().tables.installedMenuBar = nullptr;
  if (fOwnsList) TbDisposeMenuList(fMenuList);
}

void VQ9MenuBar::Install() {
  CurrentSystemState().tables.installedMenuBar = this;
  // Counted even when the list is already current, so installing the same bar again still raises
  // InstallCount.
  ++CurrentSystemState().tables.menuBarInstallCount;
  if (TbCurrentMenuList() != fMenuList) TbSetCurrentMenuList(fMenuList);
}

// Compares lists, not the recorded bar: a bar made with kCurrentList answers true before any
// Install, as long as that list stays current.
bool VQ9MenuBar::IsInstalled() const { return TbCurrentMenuList() == fMenuList; }

void VQ9MenuBar::InsertMenu(TbMenuHandle menu, int16_t before) {
  MenuListScope scope(fMenuList);
  TbInsertMenu(menu, before);
}

TbMenuHandle VQ9MenuBar::GetMenuHandle(int16_t menuID) {
  MenuListScope scope(fMenuList);
  // The handle is looked up before the scope's destructor puts the other list back.
  return TbGetMenuHandle(menuID);
}

void VQ9MenuBar::DeleteMenu(int16_t menuID) {
  MenuListScope scope(fMenuList);
  TbDeleteMenu(menuID);
}

void VQ9MenuBar::DisposeMenu(int16_t menuID) {
  MenuListScope scope(fMenuList);
  // The lookup by number must run inside the scope, or it could find and dispose of a menu with
  // the same number in the shown list.
  DeleteAndDisposeMenu(menuID);
}

TbMenuHandle VQ9MenuBar::GetNthMenu(int16_t index) {
  MenuListScope scope(fMenuList);
  return TbGetIndMenuBarMenu(index);
}

int16_t VQ9MenuBar::CountMenus() {
  MenuListScope scope(fMenuList);
  return TbCountMenuBarMenus();
}

void VQ9MenuBar::Clear() {
  MenuListScope scope(fMenuList);
  TbClearMenuBar();
}

VQ9MenuBar* VQ9MenuBar::GetInstalled() { return CurrentSystemState().tables.installedMenuBar; }

int32_t VQ9MenuBar::InstallCount() { return CurrentSystemState().tables.menuBarInstallCount; }

void ProcessInsertMenu(TbMenuHandle menu, int16_t before) {
  if (VQ9MenuBar* bar = BackProcessBar()) bar->InsertMenu(menu, before);
  else TbInsertMenu(menu, before);
}

TbMenuHandle ProcessGetMenuHandle(int16_t menuID) {
  VQ9MenuBar* bar = BackProcessBar();
  return bar ? bar->GetMenuHandle(menuID) : TbGetMenuHandle(menuID);
}

void ProcessDeleteMenu(int16_t menuID) {
  if (VQ9MenuBar* bar = BackProcessBar()) bar->DeleteMenu(menuID);
  else TbDeleteMenu(menuID);
}

void ProcessDisposeMenu(int16_t menuID) {
  if (VQ9MenuBar* bar = BackProcessBar()) bar->DisposeMenu(menuID);
  else DeleteAndDisposeMenu(menuID);
}

void ProcessDrawMenuBar() {
  if (!BackProcessBar()) TbDrawMenuBar();
}
