/*
 * Copies the host's colours into the system state in two forms, colour references in a table and
 * 16-bit RGB behind gStandardColors, so that readers of either see the last refresh.
 */
#include "toolbox/system/SystemColors.h"
#include "toolbox/system/SystemState.h"

#include <iterator>

#include "platform/host/HostSystemParameters.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ColourWidening.h"

namespace {

// Entry i fills systemColors[i], so the order must match the kSystem indices: entry 2 is
// COLOR_BTNFACE for kSystemButtonFace. A longer list needs a larger kSystemColorCount.
constexpr int kTableColors[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_HIGHLIGHTTEXT,
                                COLOR_BTNTEXT,     COLOR_GRAYTEXT,  COLOR_BTNHIGHLIGHT};

TbRGBColor RGBOf(COLORREF c) {
  TbRGBColor rgb;
  RGB8ToRGB16(GetRValue(c), GetGValue(c), GetBValue(c), &rgb);
  return rgb;
}

}  // namespace

void RefreshSystemColors() {
  for (size_t i = 0; i < std::size(kTableColors); ++i) CurrentSystemState().tables.systemColors[i] = GetSysColor(kTableColors[i]);
  gStandardColors.buttonText = RGBOf(GetSysColor(COLOR_BTNTEXT));
  gStandardColors.buttonShadow = RGBOf(GetSysColor(COLOR_BTNSHADOW));
  gStandardColors.buttonHighlight = RGBOf(GetSysColor(COLOR_BTNHIGHLIGHT));
  gStandardColors.highlightText = RGBOf(GetSysColor(COLOR_HIGHLIGHTTEXT));
  gStandardColors.buttonFace = RGBOf(GetSysColor(COLOR_BTNFACE));
  gStandardColors.highlight = RGBOf(GetSysColor(COLOR_HIGHLIGHT));
  // Under a lower SystemKind infoBackground keeps what it had, white at the start.
  if (SystemKind >= kOSWindowsNT4) gStandardColors.infoBackground = RGBOf(GetSysColor(COLOR_INFOBK));
}

COLORREF SystemColorTableEntry(int32_t index) {
  return index >= 0 && index < int32_t(std::size(CurrentSystemState().tables.systemColors)) ? CurrentSystemState().tables.systemColors[index] : RGB(0, 0, 0);
}
