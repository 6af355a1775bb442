// ShortcutList: the command manager's shortcuts read from a resource file.
#pragma once

#include <cstdint>

#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/views/VShortcut.h"

// The 'XKEY' resource of that id (a 16-bit count, then 6-byte items: command number, key byte and
// modifier byte) as shortcuts: the list is emptied and filled when the resource exists. Bits 7 to 4
// of the modifier byte are the four flags of the shortcut's constructor, bits 3 to 1 its three
// further flags. Answers whether the resource was there.
bool ReadShortcutList(VArrayListPtrOf<VShortcut*>& list, VResourceFile& file, int16_t id);
