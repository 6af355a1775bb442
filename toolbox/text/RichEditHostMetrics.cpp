// RichEditHostMetrics: MulDiv rounds to the nearest, as the extents the services work with expect; a
// font's height is turned into twips at the desktop's vertical pixels per inch, truncated.
#include "toolbox/text/RichEditHostMetrics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/host/HostText.h"
#include "toolbox/text/TextState.h"

namespace {

// Bold, italic, underline, strike-out, protected, link, size, colour, face, offset, character set
// and background colour: protection and link are thereby set off.
constexpr uint32_t kDefaultCharMask = 0xFC00003F;
// Bold, italic, underline and strike-out, with the automatic text and background colours; those the
// font does not have are taken away.
constexpr uint32_t kDefaultCharEffects = 0x4400000F;
constexpr int32_t kBoldWeight = 700;
// Start and right indents, offset, alignment, tab stops, numbering, right-to-left, offset indent.
constexpr uint32_t kDefaultParaMask = 0x8001003F;
constexpr int32_t kHalfInchTwips = 720;

int32_t DesktopPixelsPerInchY() {
  HDC dc = GetDC(nullptr);
  const int32_t perInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  return perInch;
}

}  // namespace

int32_t HimetricToPixelsX(int32_t himetric, int32_t pixelsPerInch) {
  return MulDiv(himetric, pixelsPerInch, kHimetricPerInch);
}
int32_t HimetricToPixelsY(int32_t himetric, int32_t pixelsPerInch) {
  return MulDiv(himetric, pixelsPerInch, kHimetricPerInch);
}
int32_t PixelsToHimetricX(int32_t pixels, int32_t pixelsPerInch) {
  return MulDiv(pixels, kHimetricPerInch, pixelsPerInch);
}
int32_t PixelsToHimetricY(int32_t pixels, int32_t pixelsPerInch) {
  return MulDiv(pixels, kHimetricPerInch, pixelsPerInch);
}

void ReadHostSystemMetrics() {
  RichEditHostMetrics& metrics = CurrentTextState().richEdit.metrics;
  metrics.windowText = GetSysColor(COLOR_WINDOWTEXT);
  metrics.borderWidth = GetSystemMetrics(SM_CXBORDER);
  metrics.borderHeight = GetSystemMetrics(SM_CYBORDER);
  metrics.verticalScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  metrics.horizontalScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  TEXTMETRICA text{};
  if (HDC dc = GetDC(nullptr)) {
    HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (!GetTextMetricsA(dc, &text)) text = TEXTMETRICA{};
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
  }
  metrics.systemFontHeight = std::max(0, text.tmHeight);
  metrics.systemFontAverageWidth = std::max(0, text.tmAveCharWidth);
}

const RichEditHostMetrics& HostSystemMetrics() { return CurrentTextState().richEdit.metrics; }

int32_t MakeDefaultCharFormat(CHARFORMAT2W* format, HFONT font) {
  HGDIOBJ object = font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT);
  LOGFONTA description {};
  if (GetObjectA(object, sizeof description, &description) != int(sizeof description)) return kCharFormatFailed;
  format->cbSize = sizeof(CHARFORMAT2W);
  const int32_t perInch = DesktopPixelsPerInchY();
  format->yHeight = perInch > 0 ? description.lfHeight * kTwipsPerInch / perInch : 0;
  format->yOffset = 0;
  format->crTextColor = HostSystemMetrics().windowText;
  uint32_t effects = description.lfWeight >= kBoldWeight ? kDefaultCharEffects : kDefaultCharEffects & ~CFE_BOLD;
  if (!description.lfItalic) effects &= ~CFE_ITALIC;
  if (!description.lfUnderline) effects &= ~CFE_UNDERLINE;
  if (!description.lfStrikeOut) effects &= ~CFE_STRIKEOUT;
  format->dwEffects = effects;
  format->dwMask = kDefaultCharMask;
  format->bCharSet = description.lfCharSet;
  format->bPitchAndFamily = description.lfPitchAndFamily;
  std::fill(std::begin(format->szFaceName), std::end(format->szFaceName), u'\0');
  // Face names are ANSI text of at most 31 characters; their bytes widen one to one.
  for (size_t i = 0; i + 1 < std::size(format->szFaceName) && description.lfFaceName[i]; ++i)
    format->szFaceName[i] = char16_t(uint8_t(description.lfFaceName[i]));
  return 0;
}

int32_t MakeDefaultParaFormat(PARAFORMAT* format, int32_t startIndent, int32_t rightIndent, int32_t pixelsPerInch) {
  std::memset(format, 0, sizeof *format);
  format->cbSize = sizeof(PARAFORMAT);
  format->dwMask = kDefaultParaMask;
  format->wAlignment = PFA_LEFT;
  format->cTabCount = 1;
  format->rgxTabs[0] = kHalfInchTwips;
  format->dxStartIndent = MulDiv(startIndent, kTwipsPerInch, pixelsPerInch);
  format->dxRightIndent = MulDiv(rightIndent, kTwipsPerInch, pixelsPerInch);
  return 0;
}
