/*
 * Answers word-break questions by table lookup: the constructor asks the language and the text
 * conversion once per byte, and IsWordBreak then reads the byte tables first and the bit table
 * only for characters with no Macintosh byte.
 */
#include "design/methods/CStaticWordBreak.h"

#include <cstring>
#include <string>

#include "design/methods/MethodEditorState.h"
#include "language/core/LanguageTextCompare.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"

namespace {

constexpr TbTypeCode kWideWordsType = TbFourCC("UchA");
constexpr int16_t kWideWordsNumber = 1000;
constexpr int32_t kWideWordsSize = 65536 / 8;

}  // namespace

CStaticWordBreak::CStaticWordBreak() {
  fByteOf.fill(-1);
  for (int32_t b = 0; b < 256; ++b) {
    const unsigned char one[2] = {1, uint8_t(b)};
    if (::IsWordBreak(one, 1)) fByteBreaks.Set(b);
  }
  // Each byte's character, found by reading the byte back from the native form.
  for (int32_t b = 0; b < 256; ++b) {
    const unsigned char mac[2] = {1, uint8_t(b)};
    char native[8] = {};
    if (!TbTextToNativeEx(mac, native, sizeof native)) continue;
    const std::u16string wide = TbUtf8ToUtf16(native);
    // A byte that reads back as nothing or as several UTF-16 units gets no entry; when two bytes
    // give the same character, the lower one keeps it.
    if (wide.size() == 1 && fByteOf[wide[0]] < 0) fByteOf[wide[0]] = int16_t(b);
  }
  if (TbHandle table = TbGetResource(kWideWordsType, kWideWordsNumber); table && TbGetHandleSize(table) >= kWideWordsSize) {
    fWideWords.assign(reinterpret_cast<const uint8_t*>(*table), reinterpret_cast<const uint8_t*>(*table) + kWideWordsSize);
  }
}

bool CStaticWordBreak::IsWordBreak(char16_t c) const {
  if (const int16_t b = fByteOf[c]; b >= 0) return fByteBreaks.Test(b);
  if (fWideWords.empty()) return false;
  // Bits run from the high end: for 0x4E01 the index is 0x4E01 >> 3 = 2496 and the mask 0x80 >> 1
  // = 0x40.
  return (fWideWords[c >> 3] & (0x80 >> (c & 7))) == 0;
}

const CStaticWordBreak& CStaticWordBreak::Get() {
  std::shared_ptr<CStaticWordBreak>& instance = TheMethodEditorState().wordBreak;
  if (!instance) instance = std::make_shared<CStaticWordBreak>();
  return *instance;
}
