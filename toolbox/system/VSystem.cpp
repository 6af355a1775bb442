// VSystem: construction reads the locale once and finds the operating-system kind from the version
// the host answers (the NT family, 5.1, so the newest kind). There is no QuickTime layer and no COM
// on Linux, so the QuickTime flag stays clear and nothing is initialised for COM.
#include "toolbox/system/VSystem.h"

#include <sys/time.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <string>

#include "platform/host/HostLocaleInfo.h"
#include "platform/host/HostVersion.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/streams/SystemRandom.h"
#include "toolbox/system/ColorDialogServices.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"

namespace {

constexpr uint32_t kInitialCustomColors[16] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                               0xFFFF00, 0xFF00FF, 0x888888, 0x000088, 0x008800, 0x880000,
                                               0x008888, 0x888800, 0x880088, 0xCCCCCC};

// Seconds from 1 January 1601 to 1 January 1970.
constexpr uint64_t kFileTimeEpochOffset = 11644473600ULL;

char16_t FirstUnit(int32_t item, char16_t fallback) {
  std::u16string answer = HostGetLocaleInfoW(kHostLocaleUserDefault, item);
  return answer.empty() ? fallback : answer[0];
}

// A space goes before a designator that does not begin with one; the designator is then appended.
void StoreDesignator(int32_t item, char16_t* stored, size_t capacity) {
  std::u16string designator = HostGetLocaleInfoW(kHostLocaleUserDefault, item);
  if (designator.empty()) return;
  if (designator[0] != u' ') designator.insert(designator.begin(), u' ');
  size_t length = std::char_traits<char16_t>::length(stored);
  for (char16_t unit : designator) {
    if (length + 1 >= capacity) break;
    stored[length++] = unit;
  }
  stored[length] = 0;
}

// Version 5.1 or later confirmed (major and minor each at least that) is the newest kind; otherwise
// the platform and the version decide, and an unknown pair stays unknown.
int32_t DetermineOSKind() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return kOSUnknown;
  const uint32_t major = version.dwMajorVersion;
  const uint32_t minor = version.dwMinorVersion;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && major >= 5 && minor >= 1) return kOSWindowsXP;
  switch (version.dwPlatformId) {
    case 0:
      return kOSWin32s;
    case VER_PLATFORM_WIN32_WINDOWS:
      return major == 3 ? kOSWindows95Major3 : major == 4 ? kOSWindows95 : kOSUnknown;
    case VER_PLATFORM_WIN32_NT:
      if (major == 3) return kOSWindowsNT3;
      if (major == 4) return kOSWindowsNT4;
      if (major == 5) return kOSWindows2000;  // 5.0: 5.1 and later were confirmed above
      return kOSUnknown;
    default:
      return kOSUnknown;
  }
}

}  // namespace

VSystem::VSystem() {
  std::copy(std::begin(kInitialCustomColors), std::end(kInitialCustomColors), fCustomColors);
  fLastClickTick = GetTicks();
  ReadLocaleSettings();
  SystemKind = DetermineOSKind();
  fMainFrame = TbGetLayerOption(kTbMainFrameOption);
  LoadFileTypeMap();
}

VSystem::~VSystem() = default;

void VSystem::ReadLocaleSettings() {
  fDecimalSeparator = FirstUnit(kHostLocaleDecimal, fDecimalSeparator);
  fThousandsSeparator = FirstUnit(kHostLocaleThousand, fThousandsSeparator);
  fDateSeparator = FirstUnit(kHostLocaleDateSeparator, fDateSeparator);
  fTimeSeparator = FirstUnit(kHostLocaleTimeSeparator, fTimeSeparator);
  char16_t order = FirstUnit(kHostLocaleShortDateOrder, 0);
  if (order >= u'0' && order <= u'2') fDateOrder = int16_t(order - u'0');
  // The 24-hour flag is set by a 24-hour clock ("1"); the designators of such a locale are empty.
  f24Hour = FirstUnit(kHostLocaleTimeFormat, u'0') == u'1' ? 1 : 0;
  if (!f24Hour) {
    StoreDesignator(kHostLocaleMorning, fMorningText, std::size(fMorningText));
    StoreDesignator(kHostLocaleAfternoon, fAfternoonText, std::size(fAfternoonText));
  }
  char16_t first = FirstUnit(kHostLocaleFirstDayOfWeek, 0);
  if (first >= u'0' && first <= u'6') fFirstDayOfWeek = first == u'6' ? 0 : int16_t(first - u'0' + 1);
}

void VSystem::GetLocalDateTime(LocalDateTime* now) {
  timespec clock{};
  clock_gettime(CLOCK_REALTIME, &clock);
  tm local{};
  localtime_r(&clock.tv_sec, &local);
  now->year = int16_t(local.tm_year + 1900);
  now->month = int16_t(local.tm_mon + 1);
  now->day = int16_t(local.tm_mday);
  now->dayOfWeek = int16_t(local.tm_wday);
  now->hour = int16_t(local.tm_hour);
  now->minute = int16_t(local.tm_min);
  now->second = int16_t(local.tm_sec);
  now->millisecond = int16_t(clock.tv_nsec / 1000000);
}

void VSystem::GetSystemFileTime(uint32_t* high, uint32_t* low) {
  timespec clock{};
  clock_gettime(CLOCK_REALTIME, &clock);
  uint64_t units = (uint64_t(clock.tv_sec) + kFileTimeEpochOffset) * 10000000ULL + uint64_t(clock.tv_nsec) / 100;
  *high = uint32_t(units >> 32);
  *low = uint32_t(units);
}

void VSystem::GetUTCOffset(int32_t* seconds) {
  time_t now = time(nullptr);
  tm utc{};
  gmtime_r(&now, &utc);
  utc.tm_isdst = -1;  // the same broken-down time read as local
  *seconds = int32_t(now - mktime(&utc));
}

void VSystem::SetCurrentLocale(int32_t lcid) {
  if (gIntlManagerRoot) gIntlManagerRoot->SetCurrentManager(lcid, 0);
}

void VSystem::ToUpper(char16_t* units, int32_t count, int16_t mode) {
  if (gCurrentIntlMgr) gCurrentIntlMgr->ToUpper(units, count, mode);
}

char16_t VSystem::AnsiCharToUni(uint8_t byte) { return gCurrentIntlMgr ? gCurrentIntlMgr->AnsiCharToUni(byte) : byte; }

bool VSystem::IsCharOfClass(uint8_t c, int16_t charClass) {
  auto isDigit = [c] { return c >= '0' && c <= '9'; };
  auto isAsciiLetter = [c] { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto isWordChar = [&] {
    return isAsciiLetter() || (c >= 128 && c <= 159) || c == 174 || c == 190 || (c >= 203 && c <= 207) || c == '_';
  };
  switch (charClass) {
    case 0: return c == 9 || c == 13 || (c >= 32 && c <= 126) || c >= 128;
    case 1: return isDigit() || isWordChar();
    case 2: return isWordChar();
    case 3: return isDigit() || isAsciiLetter() || c == '_';
    case 4: return isAsciiLetter() || c == '_';
    case 5: return isDigit();
    default: return false;
  }
}

int32_t VSystem::RandomBetween(int32_t a, int32_t b) { return SystemRandom(a, b); }

// Asked before any system object was made, the kind is found then and kept.
int32_t VSystem::GetOSKind() {
  if (SystemKind == kOSUnknown) SystemKind = DetermineOSKind();
  return SystemKind;
}

bool VSystem::ChooseColor(uint32_t& colour) {
  uint32_t chosen = colour & 0xFFFFFF;
  if (!Installed<ColorDialogServices>().chooseColor(&chosen, fCustomColors)) return false;
  chosen &= 0xFFFFFF;
  if (chosen == (colour & 0xFFFFFF)) return false;
  colour = chosen;
  return true;
}
