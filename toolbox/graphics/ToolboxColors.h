// ToolboxColors: the colours of the older code that draws in the current port: the fixed bevel
// colours, Windows colour values turned into the porting layer's 16-bit components, and the
// saving and restoring of a port's fore and back colours and pen.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"

// Indexes of the bevel colours that the helpers draw frames, faces, shadows and highlights with.
enum : int32_t {
  kBevelFrame = 0,
  kBevelDark = 1,
  kBevelFace = 2,
  kBevelWhite = 3,
  kBevelBlack = 4,
  kBevelShadow = 5,
  kBevelHighlight = 6,
};

COLORREF GetBevelColor(int32_t index);  // index 0 to 6
void ColorRefToRGB(COLORREF color, TbRGBColor* rgb);  // each 8-bit component c becomes c x 257
void SetForeColorRef(COLORREF color);
void SetBackColorRef(COLORREF color);

struct SavedPortColors {
  TbRGBColor back;
  TbRGBColor fore;
};

void SavePortColors(SavedPortColors* saved);
// Each colour is set back only when it differs from the port's.
void RestorePortColors(const SavedPortColors& saved);

// The same pair, which also makes the colours black on white, active only while the program-wide
// colour flag is set.
void SaveAndResetPortColors(SavedPortColors* saved);
void RestoreResetPortColors(const SavedPortColors& saved);
void SetPortColorsFlag(bool on);  // set by the graphics' start-up
bool GetPortColorsFlag();

// The normal pen, black on white.
void ResetPortPen();

// The porting layer's colours of the helpers.
constexpr TbRGBColor kRGBWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr TbRGBColor kRGBBlack{0, 0, 0};
constexpr TbRGBColor kRGBLightGrey{0xC000, 0xC000, 0xC000};
constexpr TbRGBColor kRGBDarkGrey{0x4000, 0x4000, 0x4000};

inline bool SameRGB(const TbRGBColor& a, const TbRGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
