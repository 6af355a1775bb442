/*
 * Finds the item's command through its menu, enters the item in a text menu's list and takes it
 * out again, and answers for a plain item: the line height, no column widths and no text.
 */
#include "toolbox/views/VMenuItem.h"

#include "toolbox/values/VString.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VTextMenu.h"

VMenuItem::VMenuItem(VMenu* menu, int32_t commandNumber, bool toggles)
    : VMenuObject(menu), fCommand(menu ? menu->FindCommand(commandNumber) : nullptr), fToggles(toggles) {
  // Only the VMenuItem part exists at this point, so a virtual call on the item reaches
  // VMenuItem's version.
  if (auto* textMenu = dynamic_cast<VTextMenu*>(menu)) textMenu->InsertItem(this, 0);
}

VMenuItem::~VMenuItem() {
  if (auto* textMenu = dynamic_cast<VTextMenu*>(GetMenu())) textMenu->RemoveItem(this);
}

int32_t VMenuItem::GetCommandNumber() const { return fCommand ? fCommand->GetNumber() : 0; }

int32_t VMenuItem::Measure(VPainter*, int32_t lineHeight, int32_t* checkWidth, int32_t* textWidth,
                           int32_t* modifierWidth, int32_t* keyWidth) {
  *checkWidth = *textWidth = *modifierWidth = *keyWidth = 0;
  return lineHeight;
}

void VMenuItem::GetText(VString& text) const { text.Clear(); }
