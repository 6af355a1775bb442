// TbResourceStrings: single strings, string lists and the international resources, read through
// the chain. A list's strings are walked by their length bytes and never read past the resource.
#include <cstring>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResourceChain.h"

// Fetches strings and the itl resources through TbGetResource and copies single strings out of
// lists. TbIndText relies on TbGetIndString, which relies on TbGetListItem; the text passed
// between them is a length byte and up to 255 bytes, so a buffer needs 256.
TbHandle TbGetString(int16_t id) { return TbGetResource(kTbTypeString, id); }

void TbGetIndString(unsigned char* text, int16_t listID, int16_t index) {
  if (!text) return;
  text[0] = 0;
  if (index < 1) return;
  TbGetListItem(text, TbGetResource(kTbTypeStringList, listID), index);
}

std::string TbIndText(int16_t listID, int16_t index) {
  unsigned char text[256];
  TbGetIndString(text, listID, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void TbGetListItem(unsigned char* text, TbHandle list, int16_t index) {
  text[0] = 0;
  if (!list || !*list || index < 1) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*list);
  const int32_t size = TbGetHandleSize(list);
  if (size < 2) return;
  int16_t count;
  std::memcpy(&count, bytes, 2);
  // A negative count also ends here, since index is at least 1.
  if (index > count) return;
  int32_t at = 2;
  // Steps over the items before the wanted one. After a first item of 2 bytes, the second starts
  // at 2 + 1 + 2 = 5.
  for (int16_t i = 1; i < index; ++i) {
    if (at >= size) return;
    at += 1 + bytes[at];
  }
  if (at >= size || at + 1 + bytes[at] > size) return;
  std::memcpy(text, bytes + at, size_t(bytes[at]) + 1);
}

TbHandle TbGetIntlResource(int16_t which) {
  switch (which) {
    case 0: return TbGetResource(TbFourCC("itl0"), 0);
    case 1: return TbGetResource(TbFourCC("itl1"), 0);
    case 2: return TbGetResource(TbFourCC("itl2"), 0);
    case 4: return TbGetResource(TbFourCC("itl4"), 0);
    case 5: return TbGetResource(TbFourCC("itl5"), 0);
    default:
      TbResSetError(kTbResNotFound);
      return nullptr;
  }
}
