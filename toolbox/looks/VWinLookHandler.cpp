/*
 * Turns a look's numbers for colours, fonts and measures into values of the running Windows
 * system. A colour index goes first to SharedLookColor and then to a system colour, a font number
 * to a fixed face or a system font, and a metric number to a system metric or a constant. The
 * three queries leave the handler unchanged, and a number they do not know gives kNoLookColor,
 * false or 0.
 */
#include "toolbox/looks/VWinLookHandler.h"

#include <cstdlib>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostSystemParameters.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/SharedLookValues.h"
#include "toolbox/values/VString.h"
#include "toolbox/system/VSystem.h"

namespace {

// Primary languages whose users get the serif and sans-serif faces by name for fonts 6 and 7:
// neutral, German, English and French.
bool UsesNamedFaces(uint16_t language) {
  // The low ten bits of a language identifier hold the primary language, so regional variants
  // count alike: 0x0C07 (Austrian German) gives 7.
  uint16_t primary = language & 0x3FF;
  return primary == 0 || primary == 7 || primary == 9 || primary == 12;
}

// The system font a font number stands for; false when the system gives none.
bool SystemFont(int32_t number, LOGFONTA* font) {
  if (number == 4) return SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(LOGFONTA), font, 0);
  NONCLIENTMETRICSA metrics{};
  // The system reads the structure's size to tell its version, so it must be set before the call.
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return false;
  *font = number >= 5 ? metrics.lfMessageFont : metrics.lfMenuFont;
  return true;
}

}  // namespace

COLORREF VWinLookHandler::GetColorRef(int32_t index) const {
  COLORREF shared = 0;
  if (SharedLookColor(index, &shared)) return shared;
  switch (index) {
    case kLookColorFace:
    case kLookColorGripFace:
    case kLookColorOtherFace:
      return GetSysColor(COLOR_BTNFACE);
    case kLookColorLightEdge:
      return GetSysColor(COLOR_3DLIGHT);
    case kLookColorHighlightEdge:
      return GetSysColor(COLOR_BTNHIGHLIGHT);
    case kLookColorShadowEdge:
      return GetSysColor(COLOR_BTNSHADOW);
    case kLookColorDarkShadow:
      return GetSysColor(COLOR_3DDKSHADOW);
    case kLookColorScrollTrack:
      return GetSysColor(COLOR_SCROLLBAR);
    case kLookColorCaptionText:
      return GetSysColor(COLOR_CAPTIONTEXT);
    case kLookColorText:
    case kLookColorOtherText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case kLookColorButtonText:
      return GetSysColor(COLOR_BTNTEXT);
    case kLookColorFieldBackground:
      return GetSysColor(COLOR_WINDOW);
    case kLookColorSelectedText:
    case kLookColorSelectedMenuText:
    case kLookColorOtherSelectedText:
      return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case kLookColorDisabledText:
    case kLookColorOtherDisabledText:
      return GetSysColor(COLOR_GRAYTEXT);
    case kLookColorSelection:
    case kLookColorSelectedMenuBackground:
    case kLookColorOtherSelection:
      return GetSysColor(COLOR_HIGHLIGHT);
    case kLookColorMenuText:
      return GetSysColor(SystemKind == kOSWindowsNT4 ? COLOR_MENUTEXT : COLOR_BTNTEXT);
    case kLookColorMenuBackground:
      return GetSysColor(SystemKind == kOSWindowsXP ? COLOR_BTNFACE : COLOR_MENU);
    case kLookColorTipText:
      return GetSysColor(COLOR_INFOTEXT);
    case kLookColorTipBackground:
      return GetSysColor(COLOR_INFOBK);
    default:
      return kNoLookColor;
  }
}

bool VWinLookHandler::GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold,
                              uint8_t* italic) const {
  // On false the outputs are left as they were, so the caller must not read them.
  if (number < 0 || number > 7) return false;
  // For other languages 6 and 7 go on to SystemFont, which gives the message font for both.
  if ((number == 6 || number == 7) && UsesNamedFaces(GetUserDefaultLangID())) {
    name.FromAnsiCString(number == 6 ? "Times New Roman" : "Arial");
    *size = 10;
    *bold = 0;
    *italic = 0;
    return true;
  }
  LOGFONTA font{};
  if (!SystemFont(number, &font)) return false;
  // Without a context a temporary one, compatible with the screen, supplies the resolution; if
  // that cannot be made, 96 is assumed.
  HDC measuring = dc ? dc : CreateCompatibleDC(nullptr);
  int pixelsPerInch = measuring ? GetDeviceCaps(measuring, LOGPIXELSY) : 96;
  // Only the context created here is deleted; the caller's stays its own.
  if (!dc && measuring) DeleteDC(measuring);
  // The height is in pixels, negative when it excludes internal leading, hence the absolute value;
  // MulDiv rounds to whole points. At 96 pixels per inch, -12 gives 9 points and -11 gives 8.
  name.FromAnsiCString(font.lfFaceName);
  *size = int16_t(MulDiv(std::abs(font.lfHeight), 72, pixelsPerInch));
  *bold = font.lfWeight > 500 ? 1 : 0;
  *italic = font.lfItalic != 0 ? 1 : 0;
  return true;
}

int32_t VWinLookHandler::GetMetric(int32_t number) const {
  switch (number) {
    case 0:
      return 1;
    case 1:
      return GetSystemMetrics(SM_CXHSCROLL);
    case 2:
    case 5:
      return GetSystemMetrics(SM_CXVSCROLL);
    case 3:
      return GetSystemMetrics(SM_CXHTHUMB);
    case 7:
    case 8:
    case 9:
      // This call is virtual, so a derived look that changes metric 2 changes these three as well.
      return GetMetric(2);
    case 10:
      return 18;
    case 11:
      return 12;
    case 12:
      return 17;
    default:
      return 0;
  }
}
