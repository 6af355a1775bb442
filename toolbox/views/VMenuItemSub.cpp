/*
 * Holds the submenu a text item opens, passes look changes and native-menu disposal on to it, and
 * deletes it with the item or when another replaces it.
 */
#include "toolbox/views/VMenuItemSub.h"

#include "toolbox/views/VMenu.h"

VMenuItemSub::VMenuItemSub(VMenu* menu, int32_t commandNumber, const VString& text, VIcon* icon)
    : VMenuItemText(menu, commandNumber, text, icon, false) {}

VMenuItemSub::~VMenuItemSub() { delete fSubmenu; }

void VMenuItemSub::SetLookKind(int16_t lookKind) {
  VMenuItemText::SetLookKind(lookKind);
  if (fSubmenu) fSubmenu->SetLookKind(lookKind);
}

void VMenuItemSub::DisposeSubmenu(bool flag) {
  if (fSubmenu) fSubmenu->DisposeNativeMenu(flag);
}

void VMenuItemSub::SetSubmenu(VMenu* submenu) {
  // Setting the same submenu again must not delete it.
  if (submenu == fSubmenu) return;
  delete fSubmenu;
  fSubmenu = submenu;
}
