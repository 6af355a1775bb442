// VIntlMgr's text conversions: Mac and ANSI text to and from UTF-16 through the routines chosen at
// set-up, one character per pass. Line and paragraph separators become CR for the Mac set and CR LF
// for the ANSI code page.
#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbScript.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/IntlCharRoutines.h"

bool VIntlMgr::MacToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length) {
  const uint8_t* table = fConverterData ? fConverterData->GetMacToUni() : nullptr;
  return ConvertTextToUni(fToUni, table, source, destination, destinationEnd, length);
}

bool VIntlMgr::AnsiToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length) {
  const uint8_t* table = fConverterData ? fConverterData->GetWinToUni() : nullptr;
  return ConvertTextToUni(fToUni, table, source, destination, destinationEnd, length);
}

bool VIntlMgr::UniToMac(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count) {
  const uint8_t* table = fConverterData ? fConverterData->GetUniToMac() : nullptr;
  return ConvertTextFromUni(fFromUni, table, 0, source, destination, destinationEnd, count);
}

bool VIntlMgr::UniToAnsi(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count) {
  const uint8_t* table = fConverterData ? fConverterData->GetUniToWin() : nullptr;
  return ConvertTextFromUni(fFromUni, table, 1, source, destination, destinationEnd, count);
}

bool VIntlMgr::UniCStringToMac(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd) {
  if (*destination >= destinationEnd || !fFromUni) return false;
  const uint8_t* table = fConverterData->GetUniToMac();
  while (**source != 0) {
    if (*destination >= destinationEnd) return false;
    if (IsLineSeparator(**source)) {
      *(*destination)++ = 0x0D;
      ++*source;
    } else if (!fFromUni(table, source, destination, destinationEnd, 0)) {
      return false;
    }
  }
  return true;
}

void VIntlMgr::ConvertMacCharToUni(const uint8_t** source, char16_t** destination) {
  if (!fToUni) return;
  int16_t size = GetCharSize();
  fToUni(fConverterData->GetMacToUni(), source, *source + (size > 1 ? size : 1), destination);
}

void VIntlMgr::UniCharToMac(const char16_t** source, uint8_t** destination) {
  if (IsLineSeparator(**source)) {
    *(*destination)++ = 0x0D;
    ++*source;
    return;
  }
  if (!fFromUni) return;
  int16_t size = GetCharSize();
  fFromUni(fConverterData->GetUniToMac(), source, destination, *destination + (size > 1 ? size : 1), 0);
}

namespace {

char16_t OneByteToUni(IntlToUniRoutine routine, const uint8_t* table, uint8_t byte) {
  if (!routine) return 0;
  const uint8_t* source = &byte;
  char16_t unit = 0;
  char16_t* destination = &unit;
  routine(table, &source, &byte + 1, &destination);
  return unit;
}

}  // namespace

char16_t VIntlMgr::MacCharToUni(uint8_t byte) {
  return OneByteToUni(fToUni, fConverterData ? fConverterData->GetMacToUni() : nullptr, byte);
}

char16_t VIntlMgr::AnsiCharToUni(uint8_t byte) {
  return OneByteToUni(fToUni, fConverterData ? fConverterData->GetWinToUni() : nullptr, byte);
}

void VIntlMgr::TruncatePString(unsigned char* text, int32_t maximum) {
  if (maximum < 0 || text[0] < maximum) return;
  int32_t length = maximum;
  if (maximum > 0 && GetCharSize() == 2 &&
      TbCharacterByteType(reinterpret_cast<const char*>(text + 1), int16_t(maximum - 1), fScriptCode) ==
          kTbFirstByte) {
    length = maximum - 1;
  }
  text[0] = static_cast<unsigned char>(length);
}
