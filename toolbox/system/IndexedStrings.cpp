// IndexedStrings: the cache holds the list's resource handle, which belongs to its resource file;
// it is fetched again when the list number or the current resource file changes, and whenever the
// handle is no longer a live, loaded block (its file was closed or it was purged). Every string is
// checked against the list's size. On a double-byte system the date-format list is partly built
// from the system's date order instead.
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/SystemState.h"

#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScript.h"

namespace {

// The date order and separator of the number-format resource ('itl0'), as the short date pattern.
void DatePattern(unsigned char* text) {
  text[0] = 0;
  TbHandle itl0 = TbGetIntlResource(0);
  if (!itl0 || TbGetHandleSize(itl0) < 10) return;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*itl0);
  uint8_t order = p[7], separator = p[9];
  static const char* const kOrders[] = {"MDY", "DMY", "YMD", "MYD", "DYM", "YDM"};
  if (order > 5) return;
  int length = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) text[++length] = separator;
    uint8_t part = uint8_t(kOrders[order][k]);  // "MM", "DD" or "YY"
    text[++length] = part;
    text[++length] = part;
  }
  text[0] = uint8_t(length);
}

bool IsLoaded(TbHandle h) { return h && TbIsHandle(h) && *h != nullptr; }

}  // namespace

void GetIndexedString(unsigned char* text, int16_t list, int16_t item) {
  text[0] = 0;
  if (DoubleByteSystem && list == kDateFormatList) {
    if (item == 4) {
      DatePattern(text);
      return;
    }
    if (item <= 3) list = kDoubleByteDateFormatList;
  }
  int16_t current = TbCurResFile();
  if (list != CurrentSystemState().tables.indexedStrings.list || !IsLoaded(CurrentSystemState().tables.indexedStrings.handle) || current != CurrentSystemState().tables.indexedStrings.resFile) {
    CurrentSystemState().tables.indexedStrings.list = list;
    CurrentSystemState().tables.indexedStrings.handle = TbGetResource(kTbTypeStringList, list);
    CurrentSystemState().tables.indexedStrings.resFile = current;
    CurrentSystemState().tables.indexedStrings.cursorItem = 0;
    CurrentSystemState().tables.indexedStrings.cursorOffset = 2;
  }
  if (!IsLoaded(CurrentSystemState().tables.indexedStrings.handle)) {
    TbGetIndString(text, list, item);
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(*CurrentSystemState().tables.indexedStrings.handle);
  int32_t size = TbGetHandleSize(CurrentSystemState().tables.indexedStrings.handle);
  if (size < 2) return;
  uint16_t count;
  std::memcpy(&count, bytes, 2);
  if (item < 1) item = 1;
  if (item > count) return;
  int32_t offset = 2;
  int32_t skips = item - 1;
  if (CurrentSystemState().tables.indexedStrings.cursorItem < item && CurrentSystemState().tables.indexedStrings.cursorOffset <= size) {
    offset = CurrentSystemState().tables.indexedStrings.cursorOffset;
    skips = item - CurrentSystemState().tables.indexedStrings.cursorItem - 1;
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
  CurrentSystemState().tables.indexedStrings.cursorItem = int16_t(item - 1);
  CurrentSystemState().tables.indexedStrings.cursorOffset = offset;
}

int16_t GetIndStringOfType(TbTypeCode type, int16_t list, int16_t index, unsigned char* text) {
  text[0] = 0;
  TbHandle h = TbGetResource(type, list);
  if (!IsLoaded(h) || index < 1) return 0;
  HandleStateSaver locked(h);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
  const int32_t size = TbGetHandleSize(h);
  if (size < 2) return 0;
  uint16_t count;
  std::memcpy(&count, bytes, 2);
  if (index > count) return 0;
  int32_t offset = 2;
  for (int32_t i = 1; i < index; ++i) {
    if (offset >= size) return 0;
    offset += 1 + bytes[offset];
  }
  if (offset >= size || offset + 1 + bytes[offset] > size) return 0;
  int32_t length = bytes[offset];
  const auto* chars = reinterpret_cast<const char*>(bytes + offset + 1);
  if (type == kTypeShortcutList) {
    for (int32_t i = 0; i < length; ++i) {
      if (chars[i] == ':' && TbCharacterByteType(chars, int16_t(i), -2) == 0) {
        length = i;
        break;
      }
    }
  }
  text[0] = uint8_t(length);
  std::memcpy(text + 1, chars, size_t(length));
  return 1;
}

void GetFormEventName(int16_t code, unsigned char* text) {
  if (text) GetIndStringOfType(kTbTypeStringList, kFormEventNamesList, int16_t(code + 1), text);
}

void GetStringByNumber(unsigned char* text, int32_t number) {
  text[0] = 0;
  if (number < 2049) {
    TbHandle h = TbGetString(int16_t(number));
    if (!h || !*h || TbGetHandleSize(h) < 1) return;
    int32_t length = uint8_t((*h)[0]);
    if (length + 1 > TbGetHandleSize(h)) length = TbGetHandleSize(h) - 1;
    text[0] = uint8_t(length);
    std::memcpy(text + 1, *h + 1, size_t(length));
    return;
  }
  TbGetIndString(text, int16_t(number / 256), int16_t(number % 256));
}
