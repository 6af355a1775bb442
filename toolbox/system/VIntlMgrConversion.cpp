// VIntlMgr's text conversions: Mac and ANSI text to and from UTF-16 through the routines chosen at
// set-up, one character per pass. Line and paragraph separators become CR for the Mac set and CR LF
// for the ANSI code page. A text conversion is timed only while its direction has a counter (the
// code-page diagnostics tool gives them while it is open), so that it costs nothing otherwise.
#include <algorithm>
#include <cstring>
#include <limits>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbScript.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/system/VProfilingCounter.h"
#include "toolbox/values/IntlCharRoutines.h"

namespace {

// One text conversion as one measure of the counter, when there is one; its characters are the
// UTF-16 units it made or read.
class MeasuredConversion {
 public:
  explicit MeasuredConversion(VProfilingCounter* counter) : fCounter(counter) {
    if (fCounter) fCounter->Start();
  }
  ~MeasuredConversion() {
    if (fCounter) fCounter->Stop(false);
  }
  MeasuredConversion(const MeasuredConversion&) = delete;
  MeasuredConversion& operator=(const MeasuredConversion&) = delete;
  void Count(const char16_t* before, const char16_t* after) {
    if (!fCounter || after <= before) return;
    int32_t& characters = fCounter->Characters();
    const int64_t sum = int64_t(characters) + (after - before);
    characters = int32_t(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  }

 private:
  VProfilingCounter* fCounter;
};

}  // namespace

bool VIntlMgr::MacToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length) {
  const uint8_t* table = fConverterData ? fConverterData->GetMacToUni() : nullptr;
  MeasuredConversion measure(fCounters[kCounterMacToUni]);
  char16_t* const start = *destination;
  const bool converted = ConvertTextToUni(fToUni, table, source, destination, destinationEnd, length);
  measure.Count(start, *destination);
  return converted;
}

bool VIntlMgr::AnsiToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length) {
  const uint8_t* table = fConverterData ? fConverterData->GetWinToUni() : nullptr;
  MeasuredConversion measure(fCounters[kCounterAnsiToUni]);
  char16_t* const start = *destination;
  const bool converted = ConvertTextToUni(fToUni, table, source, destination, destinationEnd, length);
  measure.Count(start, *destination);
  return converted;
}

bool VIntlMgr::UniToMac(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count) {
  const uint8_t* table = fConverterData ? fConverterData->GetUniToMac() : nullptr;
  MeasuredConversion measure(fCounters[kCounterUniToMac]);
  const char16_t* const start = *source;
  const bool converted = ConvertTextFromUni(fFromUni, table, 0, source, destination, destinationEnd, count);
  measure.Count(start, *source);
  return converted;
}

bool VIntlMgr::UniToAnsi(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count) {
  const uint8_t* table = fConverterData ? fConverterData->GetUniToWin() : nullptr;
  MeasuredConversion measure(fCounters[kCounterUniToAnsi]);
  const char16_t* const start = *source;
  const bool converted = ConvertTextFromUni(fFromUni, table, 1, source, destination, destinationEnd, count);
  measure.Count(start, *source);
  return converted;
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
