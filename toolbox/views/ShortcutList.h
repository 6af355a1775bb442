// ShortcutList: a command manager's shortcuts read from a resource file.
#pragma once

#include <cstdint>

#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/views/VShortcut.h"

// The 'XKEY' resource of that number (a 16-bit count, then 6-byte entries: command number, key
// type and a flag byte) as shortcuts: the list is emptied and filled when the resource exists;
// otherwise nothing changes. Flag bits 7 to 4 are the Ctrl, Alt and Shift keys and the value flag;
// bits 3 to 1 make Ctrl, Alt and Shift matter when matching. Answers whether the resource was there.
bool LoadShortcutList(VArrayListPtrOf<VShortcut*>& list, VResourceFile& file, int16_t number);
