// MenuMarkIcons: the icons drawn before a menu item's text for its mark ("WinCheck", "WinBullet",
// "WinMixed"), loaded by name from the toolbox's resources on first use and kept until the menus
// end.
#pragma once

#include <cstdint>

class VIcon;

// The icon of the mark, or null for no mark or when the icon cannot be made (tried again next time).
VIcon* GetMenuMarkIcon(int16_t mark);
void ReleaseMenuMarkIcons();
