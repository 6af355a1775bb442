// ExtensionCodes: a file name's extension as the file-type map keeps it: up to four characters,
// the first in the most significant byte, upper case, no dot, unused characters zero.
#include "toolbox/streams/ExtensionCodes.h"

#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VString.h"

// A dot at one of the positions n - 5 to n - 1 (first from the left); at most four characters
// after it make the code.
TbTypeCode ExtensionCodeOfName(const VString& name) {
  const int32_t n = name.GetLength();
  for (int32_t at = n - 5 < 1 ? 1 : n - 5; at <= n - 1; ++at) {
    if (name.GetUniChar(at) != u'.') continue;
    TbTypeCode code = 0;
    for (int32_t k = 1; k <= 4; ++k) {
      const char16_t c = at + k <= n ? name.GetUniChar(at + k) : 0;
      code = (code << 8) | uint8_t(c < 256 ? c : '?');
    }
    NormalizeExtensionCode(&code);
    return code;
  }
  return 0;
}

void NormalizeExtensionCode(TbTypeCode* code) {
  uint8_t c[4] = {uint8_t(*code >> 24), uint8_t(*code >> 16), uint8_t(*code >> 8), uint8_t(*code)};
  for (int i = 3; i >= 0 && c[i] == ' '; --i) c[i] = 0;
  if (c[0] == '.') {
    c[0] = c[1];
    c[1] = c[2];
    c[2] = c[3];
    c[3] = 0;
  }
  bool plain = true;
  for (int i = 0; i < 4 && c[i] != 0; ++i) {
    if (!((c[i] >= '0' && c[i] <= '9') || (c[i] >= 'A' && c[i] <= 'Z'))) plain = false;
  }
  if (!plain) {
    char16_t units[4];
    for (int i = 0; i < 4; ++i) units[i] = c[i];
    if (gCurrentIntlMgr) {
      Installed<IntlServices>().mapCase(gCurrentIntlMgr, units, 4, true, 1);
    } else {
      for (char16_t& u : units) {
        if (u >= 'a' && u <= 'z') u = char16_t(u - 'a' + 'A');
      }
    }
    for (int i = 0; i < 4; ++i) c[i] = units[i] < 256 ? uint8_t(units[i]) : c[i];
  }
  *code = (TbTypeCode(c[0]) << 24) | (TbTypeCode(c[1]) << 16) | (TbTypeCode(c[2]) << 8) | c[3];
}
