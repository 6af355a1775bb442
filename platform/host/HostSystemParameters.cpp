#include "platform/host/HostSystemParameters.h"

#include <cstdlib>
#include <cstring>

#include "platform/host/HostLocale.h"

namespace {

constexpr COLORREF kScheme[] = {
    RGB(0xD4, 0xD0, 0xC8),  // scroll bar
    RGB(0x3A, 0x6E, 0xA5),  // desktop
    RGB(0x0A, 0x24, 0x6A),  // active caption
    RGB(0x80, 0x80, 0x80),  // inactive caption
    RGB(0xD4, 0xD0, 0xC8),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xFF, 0xFF, 0xFF),  // caption text
    RGB(0xD4, 0xD0, 0xC8),  // active border
    RGB(0xD4, 0xD0, 0xC8),  // inactive border
    RGB(0x80, 0x80, 0x80),  // application workspace
    RGB(0x0A, 0x24, 0x6A),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xD4, 0xD0, 0xC8),  // button face
    RGB(0x80, 0x80, 0x80),  // button shadow
    RGB(0x80, 0x80, 0x80),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xD4, 0xD0, 0xC8),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x40, 0x40, 0x40),  // 3-D dark shadow
    RGB(0xD4, 0xD0, 0xC8),  // 3-D light
    RGB(0x00, 0x00, 0x00),  // tooltip text
    RGB(0xFF, 0xFF, 0xE1),  // tooltip background
    RGB(0xB5, 0xB5, 0xB5),  // (no role)
    RGB(0x00, 0x00, 0x80),  // hot-tracked item
    RGB(0xA6, 0xCA, 0xF0),  // the end of the active caption's gradient
    RGB(0xC0, 0xC0, 0xC0),  // the end of the inactive caption's gradient
};

// The scheme's user-interface font: 8 points at 96 pixels per inch.
LOGFONTA SchemeFont(int32_t weight) {
  LOGFONTA font{};
  font.lfHeight = -11;
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(font.lfFaceName, "Tahoma");
  return font;
}

}  // namespace

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= int(sizeof(kScheme) / sizeof(kScheme[0]))) return 0;
  return kScheme[index];
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXHSCROLL:
      return 16;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CYCAPTION:
      return 18;
    case SM_CYMENU:
      return 19;
    default:
      return 0;
  }
}

bool SystemParametersInfoA(uint32_t action, uint32_t size, void* data, uint32_t) {
  if (!data) return false;
  if (action == SPI_GETICONTITLELOGFONT && size == sizeof(LOGFONTA)) {
    *static_cast<LOGFONTA*>(data) = SchemeFont(FW_NORMAL);
    return true;
  }
  if (action == SPI_GETNONCLIENTMETRICS && size == sizeof(NONCLIENTMETRICSA)) {
    auto* metrics = static_cast<NONCLIENTMETRICSA*>(data);
    if (metrics->cbSize != sizeof(NONCLIENTMETRICSA)) return false;
    *metrics = NONCLIENTMETRICSA{};
    metrics->cbSize = sizeof(NONCLIENTMETRICSA);
    metrics->iBorderWidth = 1;
    metrics->iScrollWidth = metrics->iScrollHeight = 16;
    metrics->iCaptionWidth = metrics->iCaptionHeight = 18;
    metrics->lfCaptionFont = SchemeFont(FW_BOLD);
    metrics->iSmCaptionWidth = metrics->iSmCaptionHeight = 12;
    metrics->lfSmCaptionFont = SchemeFont(FW_BOLD);
    metrics->iMenuWidth = metrics->iMenuHeight = 18;
    metrics->lfMenuFont = metrics->lfStatusFont = metrics->lfMessageFont = SchemeFont(FW_NORMAL);
    return true;
  }
  return false;
}

uint16_t GetUserDefaultLangID() { return uint16_t(HostGetUserDefaultLCID() & 0xFFFF); }

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = int64_t(number) * numerator;
  int64_t half = std::llabs(int64_t(denominator)) / 2;
  bool negative = (product < 0) != (denominator < 0);
  int64_t magnitude = (std::llabs(product) + half) / std::llabs(int64_t(denominator));
  return int(negative ? -magnitude : magnitude);
}
