// AccessorShims: a chain is walked through its handles' first fields; every element is read only
// when it is a live block large enough to hold that field, so that a damaged chain ends the walk.
#include "toolbox/system/AccessorShims.h"

#include <cstring>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbText.h"

namespace {

// The largest int16_t: a chain that loops back on itself stops here instead of overflowing the
// count.
constexpr int16_t kChainLimit = 32767;

TbHandle NextInChain(TbHandle element) {
  // The size is checked last, once the handle is known to be live and to have a block.
  if (!element || !TbIsHandle(element) || !*element || TbGetHandleSize(element) < int32_t(sizeof(TbHandle)))
    return nullptr;
  TbHandle next;
  std::memcpy(&next, *element, sizeof next);
  return next;
}

}  // namespace

void DisposeHandleRef(TbHandle* handle) {
  TbHandle held = *handle;
  *handle = nullptr;
  if (!held) return;
  // Must come before the disposal, while the handle is still valid.
  TbForgetHandle(held);
  TbDisposeHandle(held);
}

TbOSErr DisposeHandleWithError(TbHandle handle) {
  TbDisposeHandle(handle);
  // Read straight after the disposal, before another memory call can replace the error.
  return TbMemError();
}

void CountHandleChain(TbHandle first, int16_t* count) {
  int16_t n = 0;
  for (TbHandle element = first; element && n < kChainLimit; element = NextInChain(element)) ++n;
  *count = n;
}

TbOSErr GetHandleChainItem(TbHandle first, int16_t index, TbHandle* element) {
  if (!first || index < 1) return kTbParamErr;
  TbHandle at = first;
  // Index 1 is the first handle itself, and index 3 follows two links. A chain that ends early
  // leaves null here, and the caller's variable is then not written.
  for (int16_t i = 1; i < index && at; ++i) at = NextInChain(at);
  if (!at) return kTbParamErr;
  *element = at;
  return kTbNoErr;
}

// The first argument is ignored; the result is passed on unchanged.
int16_t IdenticalTextShim(int32_t, const void* a, const void* b, int16_t aLength, int16_t bLength) {
  return TbIdenticalText(a, b, aLength, bLength);
}

int16_t CompareTextShim(const void* a, const void* b, int16_t aLength, int16_t bLength) {
  return TbCompareText(a, b, aLength, bLength);
}

TbOSErr TransliterateScriptText(TbHandle source, TbHandle destination, int16_t target, int32_t sourceMask,
                                int16_t script) {
  // Another script is refused before the destination is touched.
  if (script != kSystemScript && script != kCurrentScript) return kScriptNotSupported;
  return TbTransliterateText(source, destination, target, sourceMask);
}

TbOSErr AttachSubmenu(TbMenuHandle menu, int16_t item, int16_t submenuId) {
  TbSetMenuItemCommand(menu, item, kSubmenuCommand);
  // With the submenu command set, the item's mark field carries the submenu's number instead of a
  // mark character.
  TbSetMenuItemMark(menu, item, submenuId);
  return kTbNoErr;
}
