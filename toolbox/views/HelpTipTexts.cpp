/*
 * Finds a tip's text through an installed service, with a standard answer that reads resources.
 * The standard one tries the tip's own resource first and turns to the string list only when that
 * gave no characters. The result is cut to the caller's maximum last, whichever source it came
 * from.
 */
#include "toolbox/views/HelpTipTexts.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr TbTypeCode kTypeTipText = TbFourCC("HEQ9");

bool StandardHelpTipText(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t maximum) {
  text[0] = 0;
  if (tip != 0) {
    if (TbHandle h = TbGetResource(kTypeTipText, tip)) {
      const int32_t size = TbGetHandleSize(h);
      if (size > 0 && *h) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
        // The length byte is not taken beyond the resource's end: a byte of 20 in a resource of 11
        // bytes gives 10 characters.
        const int32_t length = std::min<int32_t>(bytes[0], size - 1);
        text[0] = uint8_t(length);
        std::memcpy(text + 1, bytes + 1, size_t(length));
      }
      TbReleaseResource(h);
    }
  }
  if (text[0] == 0 && list != 0 && item > 0) TbGetIndString(text, list, item);
  // A negative maximum means no limit.
  if (maximum >= 0 && text[0] > maximum) text[0] = uint8_t(maximum);
  return text[0] != 0;
}

}  // namespace

template <>
const HelpTipTextServices ServiceHook<HelpTipTextServices>::kStandard = {.helpTipText = StandardHelpTipText};

bool GetHelpTipText(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t maximum) {
  return Installed<HelpTipTextServices>().helpTipText(tip, list, item, text, maximum);
}
