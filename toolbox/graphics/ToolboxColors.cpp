/*
 * Converts colour values and keeps the current port's fore and back colours for helpers that
 * change them. Saving and restoring come in two pairs: SavePortColors with RestorePortColors works
 * at any time, while the SaveAndReset pair does nothing unless the flag in the graphics state is
 * set. Every function here that touches colours acts on whatever port is current, so that port
 * must be the same at both ends of a pair.
 */
#include "toolbox/graphics/ToolboxColors.h"

#include <iterator>

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/GraphicsState.h"
#include "toolbox/values/ColourWidening.h"

namespace {

// The order must match the kBevel indexes. Each entry has equal components, so the byte order of a
// COLORREF makes no difference.
constexpr COLORREF kBevelColors[] = {0x000000, 0x404040, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x808080, 0xFFFFFF};

bool& PortColorsFlag() { return CurrentGraphicsState().started.portColorsFlag; }

void SetIfDifferent(const TbRGBColor& wanted, void (*get)(TbRGBColor*), void (*set)(const TbRGBColor*)) {
  TbRGBColor current;
  get(&current);
  if (!SameRGB(current, wanted)) set(&wanted);
}

}  // namespace

COLORREF GetBevelColor(int32_t index) {
  // An index outside the table answers 0, black.
  return index >= 0 && index < int32_t(std::size(kBevelColors)) ? kBevelColors[index] : 0;
}

void ColorRefToRGB(COLORREF color, TbRGBColor* rgb) {
  // 0xC0 becomes 0xC0C0, which SameRGB does not take as equal to kRGBLightGrey's 0xC000.
  RGB8ToRGB16(GetRValue(color), GetGValue(color), GetBValue(color), rgb);
}

void SetForeColorRef(COLORREF color) {
  TbRGBColor rgb;
  ColorRefToRGB(color, &rgb);
  TbRGBForeColor(&rgb);
}

void SetBackColorRef(COLORREF color) {
  TbRGBColor rgb;
  ColorRefToRGB(color, &rgb);
  TbRGBBackColor(&rgb);
}

void SavePortColors(SavedPortColors* saved) {
  TbGetBackColor(&saved->back);
  TbGetForeColor(&saved->fore);
}

void RestorePortColors(const SavedPortColors& saved) {
  SetIfDifferent(saved.back, TbGetBackColor, TbRGBBackColor);
  SetIfDifferent(saved.fore, TbGetForeColor, TbRGBForeColor);
}

void SaveAndResetPortColors(SavedPortColors* saved) {
  // With the flag clear, saved stays unfilled, so the flag must not change before the matching
  // RestoreResetPortColors.
  if (!PortColorsFlag()) return;
  SavePortColors(saved);
  SetIfDifferent(kRGBBlack, TbGetForeColor, TbRGBForeColor);
  SetIfDifferent(kRGBWhite, TbGetBackColor, TbRGBBackColor);
}

void RestoreResetPortColors(const SavedPortColors& saved) {
  if (PortColorsFlag()) RestorePortColors(saved);
}

void SetPortColorsFlag(bool on) { PortColorsFlag() = on; }

bool GetPortColorsFlag() { return PortColorsFlag(); }

void ResetPortPen() {
  TbPenNormal();
  TbRGBForeColor(&kRGBBlack);
  TbRGBBackColor(&kRGBWhite);
}
