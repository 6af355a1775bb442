// ToolboxCalls: the association table ends at its first pair with a null key, as look-ups and
// stores stop there; it grows as deep as the callers nest.
#include "toolbox/values/ToolboxCalls.h"

#include <cstdlib>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VResBitmapCache.h"

bool FileLengthBySeeking = false;

namespace {

struct Association {
  const void* key;
  void* object;
};

struct AssociationTable {
  Association* pairs = nullptr;
  int32_t used = 0;
  ~AssociationTable() { std::free(pairs); }
};

AssociationTable gAssociations;

// The pair with that key, or the end of the table (its first null key).
Association* FindPair(const void* key) {
  for (int32_t i = 0; i < gAssociations.used; ++i) {
    Association& pair = gAssociations.pairs[i];
    if (!pair.key || pair.key == key) return &pair;
  }
  return nullptr;
}

Association* AppendPair() {
  auto* grown = static_cast<Association*>(
      std::realloc(gAssociations.pairs, sizeof(Association) * size_t(gAssociations.used + 1)));
  if (!grown) return nullptr;
  gAssociations.pairs = grown;
  return &grown[gAssociations.used++];
}

}  // namespace

TbOSErr GetFileLength(int16_t refNum, int32_t* length) {
  if (!FileLengthBySeeking) return TbGetEOF(refNum, length);
  int32_t saved = 0;
  if (TbOSErr err = TbGetFPos(refNum, &saved)) return err;
  TbOSErr err = TbSetFPos(refNum, kTbFsFromLEOF, 0);
  if (err == 0) err = TbGetFPos(refNum, length);
  TbOSErr back = TbSetFPos(refNum, kTbFsFromStart, saved);
  return err != 0 ? err : back;
}

TbOSErr SetFileLength(int16_t refNum, int32_t length) { return TbSetEOF(refNum, length); }

TbOSErr GetFilePosition(int16_t refNum, int32_t* position) { return TbGetFPos(refNum, position); }

TbOSErr SeekFile(int16_t refNum, int16_t mode, int32_t offset) { return TbSetFPos(refNum, mode, offset); }

TbHandle GetPluginCodeResource(bool lowerCase, int16_t number) {
  return TbGetResource(lowerCase ? kPluginCodeTypeLower : kPluginCodeType, number);
}

void AssociateObject(const void* key, void* object) {
  Association* pair = FindPair(key);
  if (!pair && object) pair = AppendPair();
  if (!pair) return;
  *pair = object ? Association{key, object} : Association{nullptr, nullptr};
}

void* FindAssociatedObject(const void* key) {
  Association* pair = FindPair(key);
  return pair && pair->key ? pair->object : nullptr;
}

void* SetIfNull(void* value, void** slot) {
  if (!*slot) *slot = value;
  return *slot;
}

void DisposeResBitmapCache() {
  delete gResBitmapCache;
  gResBitmapCache = nullptr;
}

void EnableMenuItemIf(TbMenuHandle menu, int16_t item, bool enable) {
  if (enable) {
    TbEnableMenuItem(menu, item);
  } else {
    TbDisableMenuItem(menu, item);
  }
}

void DrawSmallIcon(int16_t number, int16_t index, int16_t v, int16_t h, bool atTopLeft) {
  constexpr int32_t kIconBytes = 32;  // 16 rows of 16 bits
  TbHandle icons = TbGetResource(kSmallIconType, number);
  if (!icons || index < 0 || (int32_t(index) + 1) * kIconBytes > TbGetHandleSize(icons)) return;
  TbPort* port = TbGetPort();
  if (!port) return;
  HandleStateSaver locked(icons);
  TbBitMap icon{*icons + int32_t(index) * kIconBytes, 2, TbRect{0, 0, 16, 16}};
  TbRect source{0, 0, 16, 16};
  TbRect destination = atTopLeft ? TbRect{v, h, int16_t(v + 16), int16_t(h + 16)}
                                 : TbRect{int16_t(v - 16), int16_t(h - 16), v, h};
  TbCopyBits(&icon, TbGetPortBitMapForCopyBits(port), &source, &destination, kTbSrcOr, nullptr);
}
