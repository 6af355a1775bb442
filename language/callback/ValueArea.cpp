/*
 * Writes a language value into the place an engine block keeps for its field type. The field type
 * picks the place, then the value's tag decides whether the value is used; one whose tag does not
 * fit is written as an empty or zero value instead of being converted. An unknown field type
 * leaves the block as it was.
 */
#include "language/callback/ValueArea.h"

#include <algorithm>

void ValueIntoArea(const LangValue& value, uint8_t type, EngineBlock& block) {
  switch (type) {
    case kFieldAlpha: {
      // The record forms hold alpha fields as fixed strings; a short string is one too.
      const unsigned char* text = value.tag == kLangFixedString ? value.fixed.string
                                  : value.tag == kLangShortString ? value.string
                                                                  : nullptr;
      // text[0] is the length byte, so the characters start at text + 1. A length of 100 is cut to
      // 80; a mismatched value gets length 0.
      const uint8_t length = text ? std::min<uint8_t>(text[0], kAlphaValueLength) : 0;
      block.secondText[0] = length;
      if (text) std::memcpy(block.secondText + 1, text + 1, length);
      break;
    }
    case kFieldReal:
      block.real = value.tag == kLangReal ? value.real : 0;
      break;
    case kFieldText:
      block.seventh = value.tag == kLangText ? value.text.length : int16_t(0);
      block.valueHandle = reinterpret_cast<intptr_t>(value.tag == kLangText ? value.text.handle : nullptr);
      break;
    case kFieldPicture:
    case kFieldBlob:
      block.valueHandle = reinterpret_cast<intptr_t>(value.tag == kLangPicture || value.tag == kLangBlob ? value.sized.handle : nullptr);
      break;
    case kFieldDate:
      SetAreaDate(block, value.tag == kLangDate ? DateRec{value.date.day, value.date.month, value.date.year} : DateRec{});
      break;
    case kFieldBoolean:
      block.sixth = value.tag == kLangBoolean && value.boolean ? 1 : 0;
      break;
    case kFieldInteger:
      block.sixth = value.tag == kLangInteger ? value.integer : int16_t(0);
      break;
    case kFieldLong:
    case kFieldTime:
      // Both tags are accepted for both field types, as a long integer and a time share this
      // place.
      block.fifth = value.tag == kLangLong || value.tag == kLangTime ? value.longValue : 0;
      break;
    case kFieldLong8:
      SetAreaLong8(block, value.tag == kLangLong8 ? value.long8 : 0);
      break;
    default:
      break;
  }
}
