/*
 * Builds the whole menu as one owner-drawn native item whose data is the VMenuFull, and takes both
 * down again together on dispose.
 */
#include "toolbox/views/VCustomMenu.h"

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/views/VMenuObject.h"
#include "toolbox/views/WinMenuLine.h"

VCustomMenu::VCustomMenu(VMenu* parentMenu, int32_t commandNumber) : VMenu(parentMenu, commandNumber) {}

VCustomMenu::VCustomMenu(VFrame* ownerControl, int32_t commandNumber) : VMenu(ownerControl, commandNumber) {}

VCustomMenu::~VCustomMenu() { VCustomMenu::DisposeNativeMenu(false); }

// The one item has no identifier: the choice comes back as the hilited cell.
void VCustomMenu::BuildNativeMenu(VPainter*, bool, bool) {
  // A menu already built is kept, so LoadResources runs once for each native menu.
  if (GetNativeMenu()) return;
  fFull = new VMenuFull(this);
  SetNativeMenu(TbCreatePopupMenu());
  TbNativeMenuItem item;
  item.ownerDrawn = true;
  item.data = fFull;
  TbAppendNativeMenuItem(GetNativeMenu(), item);
  LoadResources();
}

void VCustomMenu::DisposeNativeMenu(bool flag) {
  ReleaseResources();
  DeleteMenuLines(this);
  delete fFull;
  // Null again, so that a second call deletes nothing twice.
  fFull = nullptr;
  VMenu::DisposeNativeMenu(flag);
}
