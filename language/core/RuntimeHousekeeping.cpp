/*
 * Small services over the toolbox, the scheduler and the installed application and form services:
 * handle copies and disposal, the user's name, palette lookup, modifier keys and shutdown. The
 * routines keep no state of their own; the results of absent or failing sources are settled here,
 * so callers get an empty name, black or a null handle.
 */
#include "language/core/RuntimeHousekeeping.h"

#include <cstdlib>
#include <cstring>

#include "language/core/ApplicationServices.h"
#include "language/core/FormServices.h"
#include "toolbox/values/LangValue.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerPatches.h"

namespace {
constexpr int kLongestUserName = 80;
constexpr int kPaletteSize = 256;
constexpr int kModifierByte = 7;
constexpr uint8_t kShiftBit = 0x01;
constexpr uint8_t kOptionBit = 0x04;

bool KeyBit(uint8_t bit) {
  uint8_t keys[16];
  TbGetKeys(keys);
  return (keys[kModifierByte] & bit) != 0;
}
}  // namespace

// A null source or a failed allocation leaves a null copy; an empty handle gives an empty handle.
void DuplicateHandleExact(TbHandle source, TbHandle* copy) {
  *copy = nullptr;
  if (!source) return;
  int32_t size = TbGetHandleSize(source);
  *copy = NewMemHandle(size);
  if (*copy && size > 0) std::memcpy(**copy, *source, size_t(size));
}

void DisposeHandleAndClear(TbHandle* handle) {
  if (!*handle) return;
  int16_t error = DisposeMemHandle(*handle);
  *handle = nullptr;
  // Set after the disposal, so it holds that call's result; a null handle leaves the previous
  // error in place.
  LastMemError = error;
}

void GetCurrentUserName(unsigned char* name) {
  const ApplicationServices& app = Installed<ApplicationServices>();
  name[0] = 0;
  if (!app.securityModuleUserName(name)) {
    int16_t user = app.currentUserId();
    // Ids from 0 down to -10 have no name to look up and give the empty text.
    if (user < 1 && user > -11) return;
    if (!app.userName(user, name)) name[0] = 0;
  }
  if (name[0] > kLongestUserName) name[0] = kLongestUserName;
}

void FindPaletteIndex(PaletteColour* colour) {
  const TbRGBColor* palette = Installed<ApplicationServices>().programPalette();
  if (!palette) return;
  for (int i = 0; i < kPaletteSize; ++i) {
    const TbRGBColor& e = palette[i];
    // Black serves as the fallback: the last black entry seen before a match is lost, and with
    // neither the index stays unchanged. Matching compares high bytes only, so 0x12FF equals
    // 0x1200.
    if (e.red == 0 && e.green == 0 && e.blue == 0) colour->index = int16_t(i);
    if ((e.red >> 8) == (colour->red >> 8) && (e.green >> 8) == (colour->green >> 8) &&
        (e.blue >> 8) == (colour->blue >> 8)) {
      colour->index = int16_t(i);
      return;
    }
  }
}

void GetPaletteColour(int16_t index, PaletteColour* colour) {
  const TbRGBColor* palette = Installed<ApplicationServices>().programPalette();
  TbRGBColor c{0, 0, 0};
  // An index outside 0 to 255 gives black but is still returned in the colour.
  if (palette && index >= 0 && index < kPaletteSize) c = palette[index];
  *colour = PaletteColour{c.red, c.green, c.blue, index};
}

bool IsOptionKeyDown() { return KeyBit(kOptionBit); }
bool IsShiftKeyDown() { return KeyBit(kShiftBit); }

void GetFormTablePointer(void* form, PointerRecord* pointer) {
  if (!form) {
    std::memset(pointer, 0, 8);
    return;
  }
  Installed<FormServices>().formTablePointer(form, pointer);
}

void QuitNow() {
  if (InsideProcess()) QuitFromProcess();
  std::exit(0);
}

void DisposeAllProcessRecords() {
  // The patches are removed first, while the tables still exist.
  if (SchedulerPatchesInstalled()) RemoveSchedulerPatches();
  DisposeTaskUserList();
  DisposeSchedulerTables();
}
