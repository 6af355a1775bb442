/*
 * Turns field values into fixed-width byte keys and orders two such keys. A caller takes the width
 * from SortKeySize, has PutSortKey fill that many bytes and later passes two filled keys to
 * CompareSortKeys. The three functions switch on the same field type, so width, layout and
 * comparison of a type must be changed together. No state is kept between calls.
 */
#include "server/engine/SortKeys.h"

#include <cstring>
#include <initializer_list>

#include "language/core/TableDescriptors.h"
#include "server/index/IndexKeys.h"
#include "toolbox/values/RawValues.h"

int16_t SortKeySize(uint8_t type, int16_t alphaLength) {
  switch (type) {
    // A length of 20 or 21 gives 22 bytes: the length byte and room for 21 characters.
    case kFieldAlpha: return int16_t((alphaLength + 2) / 2 * 2);
    case kFieldText: return SortKeySize(kFieldAlpha, kTextSortCharacters);
    case kFieldReal: case kFieldLong8: return 8;
    case kFieldDate: return 6;
    case kFieldLong: case kFieldTime: return 4;
    default: return 2;
  }
}

int CompareSortKeys(uint8_t type, const uint8_t* a, const uint8_t* b) {
  switch (type) {
    case kFieldAlpha: case kFieldText: return CompareKeyTexts(a, b, 0);
    case kFieldReal: return ThreeWayOrder(LoadValue<double>(a), LoadValue<double>(b));
    case kFieldLong8: return ThreeWayOrder(LoadValue<int64_t>(a), LoadValue<int64_t>(b));
    case kFieldDate:
      // The word at offset 4 weighs most, so the words are compared from the last to the first.
      for (int32_t w : {4, 2, 0})
        if (const int c = ThreeWayOrder(LoadValue<int16_t>(a + w), LoadValue<int16_t>(b + w))) return c;
      return 0;
    case kFieldLong: case kFieldTime: return ThreeWayOrder(LoadValue<int32_t>(a), LoadValue<int32_t>(b));
    default: return ThreeWayOrder(LoadValue<int16_t>(a), LoadValue<int16_t>(b));
  }
}

void PutSortKey(uint8_t type, int16_t size, const LangValue& v, uint8_t* key) {
  std::memset(key, 0, size_t(size));
  switch (type) {
    case kFieldAlpha: case kFieldText: {
      const uint8_t* text = nullptr;
      int32_t n = 0;
      if (!LangValueText(v, &text, &n)) n = 0;
      // Longer text is cut to the room after the length byte, 81 characters in an 82-byte key.
      if (n > size - 1) n = size - 1;
      key[0] = uint8_t(n);
      if (n > 0) std::memcpy(key + 1, text, size_t(n));
      break;
    }
    case kFieldReal: if (v.tag == kLangReal) StoreValue(key, v.real); break;
    case kFieldLong8: if (v.tag == kLangLong8) StoreValue(key, v.long8); break;
    case kFieldDate: if (v.tag == kLangDate) StoreValue(key, v.date); break;
    case kFieldLong: case kFieldTime: if (v.tag == kLangLong || v.tag == kLangTime) StoreValue(key, v.longValue); break;
    case kFieldBoolean: if (v.tag == kLangBoolean) StoreValue<int16_t>(key, v.boolean ? 1 : 0); break;
    default: if (v.tag == kLangInteger) StoreValue(key, v.integer); break;
  }
}
