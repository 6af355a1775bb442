/*
 * Turns a key event into a menu choice in two stages: first the accelerator table kept in the
 * current system state, then the menu bar's own command keys. A matching accelerator that cannot
 * be used yields 0, and the event still goes on to the second stage if the command key is down.
 */
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/SystemState.h"

#include "platform/porting/TbMenus.h"

namespace {

// Modifier bits outside these three are masked off, so they do not prevent a match.
constexpr uint16_t kAcceleratorModifiers = kTbShiftKey | kTbOptionKey | kTbCmdKey;

bool InBar(int16_t menuID) {
  for (int16_t i = 1; i <= TbCountMenuBarMenus(); ++i)
    if (TbGetMenuID(TbGetIndMenuBarMenu(i)) == menuID) return true;
  return false;
}

int32_t AcceleratorChoice(const TbEventRecord* event) {
  const uint8_t keyCode = uint8_t((event->message >> 8) & 0xFF);
  const uint16_t modifiers = event->modifiers & kAcceleratorModifiers;
  for (int32_t i = 0; i < CurrentSystemState().tables.acceleratorCount; ++i) {
    const MenuAccelerator& a = CurrentSystemState().tables.accelerators[i];
    if (a.keyCode != keyCode || a.modifiers != modifiers) continue;
    TbMenuHandle menu = TbGetMenuHandle(a.menuID);
    // The first matching entry decides; a later duplicate is not tried when this one is
    // unavailable.
    if (!menu || !InBar(a.menuID) || !TbIsMenuEnabled(menu) || !TbIsMenuItemEnabled(menu, a.item)) return 0;
    // Menu 3, item 4 gives 0x00030004.
    return (int32_t(a.menuID) << 16) | a.item;
  }
  return 0;
}

}  // namespace

void SetMenuAccelerators(const MenuAccelerator* table, int32_t count) {
  // The table is referenced, not copied, so it must outlive its use. Pointer and count are set
  // together, so a nonzero count implies a table.
  CurrentSystemState().tables.accelerators = table && count > 0 ? table : nullptr;
  CurrentSystemState().tables.acceleratorCount = CurrentSystemState().tables.accelerators ? count : 0;
}

int32_t MenuKeyFromEvent(const TbEventRecord* event) {
  if (!event) return 0;
  if (const int32_t choice = AcceleratorChoice(event)) return choice;
  if (!(event->modifiers & kTbCmdKey)) return 0;
  return TbMenuKeyWithModifiers(int16_t(event->message & 0xFF), (event->modifiers & kTbShiftKey) != 0,
                                (event->modifiers & kTbOptionKey) != 0);
}
