/*
 * Creates the entry options record in a handle with its default values, and later disposes of it
 * only if it still equals them, so an unchanged record need not be kept. The port helpers at the
 * end are separate from this.
 */
#include "toolbox/system/EntryOptions.h"

#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbGWorld.h"

namespace {

constexpr int16_t kDefaultCount = 5;

EntryOptions Defaults() {
  EntryOptions o;
  // Clears the whole record first, so the flags and text lengths not set below are zero.
  std::memset(&o, 0, sizeof o);
  for (int16_t& n : o.listNumbers) n = -1;
  for (int16_t& c : o.counts) c = kDefaultCount;
  o.enabledFlag = 1;
  return o;
}

}  // namespace

TbHandle NewEntryOptionsHandle() {
  TbHandle h = TbNewHandle(int32_t(sizeof(EntryOptions)));
  // Recorded on success too, so an earlier error does not linger.
  LastMemError = TbMemError();
  if (!h) return nullptr;
  EntryOptions o = Defaults();
  std::memcpy(*h, &o, sizeof o);
  return h;
}

// The answer has three sources: 0 for a missing or too small handle, the enabled flag for a
// changed record, which stays allocated, and the disposal's error otherwise.
int16_t DisposeEntryOptionsIfDefault(TbHandle* variable) {
  if (!variable || !*variable) return 0;
  EntryOptions o;
  if (TbGetHandleSize(*variable) < int32_t(sizeof o)) return 0;
  std::memcpy(&o, **variable, sizeof o);
  const EntryOptions d = Defaults();
  // Only the first byte of each text is compared, so characters left behind a zero length do not
  // count as a change.
  bool isDefault = std::memcmp(o.listNumbers, d.listNumbers, sizeof o.listNumbers) == 0 &&
                   std::memcmp(o.flags, d.flags, sizeof o.flags) == 0 &&
                   std::memcmp(o.counts, d.counts, sizeof o.counts) == 0 && o.texts[0][0] == 0 &&
                   o.texts[1][0] == 0 && o.enabledFlag == d.enabledFlag;
  if (!isDefault) return o.enabledFlag;
  int16_t error = DisposeMemHandle(*variable);
  *variable = nullptr;
  return error;
}

void SetPortPixMap(TbHandle pixMap) {
  TbPort* port = TbGetPort();
  // Only a colour port, marked by a negative version, has a pixel map handle. The previous handle
  // is not disposed of.
  if (port && port->portVersion < 0) port->portPixMap = pixMap;
}

void CopyBitsAlt(const TbBitMap* source, const TbBitMap* destination, const TbRect* sourceRect,
                 const TbRect* destinationRect, int16_t mode, TbRegion* mask) {
  TbCopyBits(source, destination, sourceRect, destinationRect, mode, mask);
}

void CopyBitsAlt2(const TbBitMap* source, const TbBitMap* destination, const TbRect* sourceRect,
                  const TbRect* destinationRect, int16_t mode, TbRegion* mask) {
  TbCopyBits(source, destination, sourceRect, destinationRect, mode, mask);
}
