// HostSystemParameters: the user-interface settings Windows keeps for the whole system and the
// toolbox reads: the colours of the colour scheme, the metrics of scroll bars, the fonts of menus,
// messages and icon titles, the user's language. Linux has no such scheme; these are the values
// of the standard Windows scheme at 96 pixels per inch, with its fonts mapped like every font.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

enum : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
  COLOR_HOTLIGHT = 26,
  COLOR_GRADIENTACTIVECAPTION = 27,
  COLOR_GRADIENTINACTIVECAPTION = 28,
};

// 0 for an index outside the scheme.
COLORREF GetSysColor(int index);

enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CYVTHUMB = 9,
  SM_CXHTHUMB = 10,
  SM_CYMENU = 15,
  SM_CXHSCROLL = 21,
};

int GetSystemMetrics(int index);

#pragma pack(push, 4)
struct NONCLIENTMETRICSA {
  uint32_t cbSize;
  int32_t iBorderWidth;
  int32_t iScrollWidth;
  int32_t iScrollHeight;
  int32_t iCaptionWidth;
  int32_t iCaptionHeight;
  LOGFONTA lfCaptionFont;
  int32_t iSmCaptionWidth;
  int32_t iSmCaptionHeight;
  LOGFONTA lfSmCaptionFont;
  int32_t iMenuWidth;
  int32_t iMenuHeight;
  LOGFONTA lfMenuFont;
  LOGFONTA lfStatusFont;
  LOGFONTA lfMessageFont;
};
#pragma pack(pop)

static_assert(sizeof(NONCLIENTMETRICSA) == 340);

enum : uint32_t {
  SPI_GETICONTITLELOGFONT = 0x001F,
  SPI_GETNONCLIENTMETRICS = 0x0029,
};

// SPI_GETNONCLIENTMETRICS fills a NONCLIENTMETRICSA whose cbSize (and the size argument) is 340;
// SPI_GETICONTITLELOGFONT fills a LOGFONTA. False for any other request or size.
bool SystemParametersInfoA(uint32_t action, uint32_t size, void* data, uint32_t winIni);

// The language of the user's default locale (the low 16 bits of its LCID).
uint16_t GetUserDefaultLangID();

// number x numerator / denominator, rounded half away from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);
