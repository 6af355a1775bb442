#include "toolbox/values/SystemTextServices.h"

#include "platform/porting/TbResources.h"
#include "toolbox/values/PStrings.h"

namespace {

// A single-byte system without the system object: every byte is a character.
int16_t FindBytes(const unsigned char* pattern, const unsigned char* text) {
  return pattern[0] == 0 ? 0 : FindPString(pattern, text);
}

StringLocale DefaultLocale() { return StringLocale{}; }

void NoBooleanText(VString&, bool) {}

}  // namespace

template <>
const SystemTextServices ServiceHook<SystemTextServices>::kStandard = {
    .getIndexedString = TbGetIndString,
    .findPStringInPString = FindBytes,
    .currentStringLocale = DefaultLocale,
    .getBooleanText = NoBooleanText,
};
