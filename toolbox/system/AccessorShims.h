// AccessorShims: the smaller conventions of the older code's calls to the porting layer: handle
// variables disposed of and cleared, chains of handles (each element's first field is the handle
// of the next), the text comparisons, the transliteration of the system script, and submenus.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"

constexpr TbOSErr kScriptNotSupported = -2500;
constexpr int16_t kSystemScript = -1;
constexpr int16_t kCurrentScript = -2;
constexpr int16_t kSubmenuCommand = 27;  // the item command that attaches a submenu

// Clears the variable; a handle it held is forgotten by the porting layer, then disposed of.
void DisposeHandleRef(TbHandle* handle);
TbOSErr DisposeHandleWithError(TbHandle handle);

void CountHandleChain(TbHandle first, int16_t* count);
// 0 and the element at index (from 1); -50 for a null chain, index 0 or a chain too short.
TbOSErr GetHandleChainItem(TbHandle first, int16_t index, TbHandle* element);

int16_t IdenticalTextShim(int32_t unused, const void* a, const void* b, int16_t aLength, int16_t bLength);
int16_t CompareTextShim(const void* a, const void* b, int16_t aLength, int16_t bLength);
// Only the system's and the current script; -2500 for another.
TbOSErr TransliterateScriptText(TbHandle source, TbHandle destination, int16_t target, int32_t sourceMask,
                                int16_t script);

TbOSErr AttachSubmenu(TbMenuHandle menu, int16_t item, int16_t submenuId);
