/*
 * Supplies the fallback answers for pictures, the prefix and value texts, so that callers find a
 * function behind each hook.
 */
#include "toolbox/looks/LookLanguageServices.h"

#include <cstdio>
#include <cstring>

namespace {

bool NoPicture(int16_t, TbHandle*, TbHandle*) { return false; }
void NoPrefix(unsigned char* prefix) { prefix[0] = 0; }
bool NoVariable(const unsigned char*, bool, TbHandle*) { return false; }

// The shortest decimal form of the value, without the format.
void PlainValueText(double value, const unsigned char*, unsigned char* text) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%.15g", value);
  // The length must fit the leading byte, and an encoding failure becomes an empty text. The value
  // 0.5 gives length 3, then its characters without a terminator.
  n = n < 0 ? 0 : n > 255 ? 255 : n;
  text[0] = uint8_t(n);
  std::memcpy(text + 1, buffer, size_t(n));
}

}  // namespace

template <>
const LookLanguageServices ServiceHook<LookLanguageServices>::kStandard = {
    .databasePicture = NoPicture,
    .interprocessPrefix = NoPrefix,
    .variablePicture = NoVariable,
    .valueText = PlainValueText,
};
