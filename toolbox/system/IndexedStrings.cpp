// IndexedStrings: the cache holds the list's resource handle, which belongs to its resource file;
// it is fetched again when the list number or the current resource file changes, and whenever the
// handle is no longer a live, loaded block (its file was closed or it was purged). Every string is
// checked against the list's size. No double-byte script is supported here, so the double-byte
// date list of the Windows build has no case.
#include "IndexedStrings.h"

#include <cstring>

#include "TbMemory.h"
#include "TbResources.h"

namespace {

struct IndexedStringCache {
  int16_t list = 0;
  TbHandle handle = nullptr;
  int16_t resFile = -1;
  int16_t cursorItem = 0;     // the item at the cursor, minus one
  int32_t cursorOffset = 2;  // its offset in the list
};

IndexedStringCache gCache;

bool IsLoaded(TbHandle h) { return h && TbIsHandle(h) && *h != nullptr; }

}  // namespace

void GetIndexedString(unsigned char* text, int16_t list, int16_t item) {
  text[0] = 0;
  int16_t current = TbCurResFile();
  if (list != gCache.list || !IsLoaded(gCache.handle) || current != gCache.resFile) {
    gCache.list = list;
    gCache.handle = TbGetResource(kTbTypeStringList, list);
    gCache.resFile = current;
    gCache.cursorItem = 0;
    gCache.cursorOffset = 2;
  }
  if (!IsLoaded(gCache.handle)) {
    TbGetIndString(text, list, item);
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(*gCache.handle);
  int32_t size = TbGetHandleSize(gCache.handle);
  if (size < 2) return;
  uint16_t count;
  std::memcpy(&count, bytes, 2);
  if (item < 1) item = 1;
  if (item > count) return;
  int32_t offset = 2;
  int32_t skips = item - 1;
  if (gCache.cursorItem < item && gCache.cursorOffset <= size) {
    offset = gCache.cursorOffset;
    skips = item - gCache.cursorItem - 1;
  }
  for (int32_t i = 0; i < skips; ++i) {
    if (offset >= size) return;
    offset += 1 + bytes[offset];
  }
  if (offset >= size) return;
  int32_t length = bytes[offset];
  if (offset + 1 + length > size) return;
  text[0] = uint8_t(length);
  std::memcpy(text + 1, bytes + offset + 1, size_t(length));
  gCache.cursorItem = int16_t(item - 1);
  gCache.cursorOffset = offset;
}
