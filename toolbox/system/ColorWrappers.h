// ColorWrappers: the older code's colour numbers turned into the porting layer's colours.
// Numbers 0 to 7 are the eight standard colours (black, white, red, green, blue, cyan, magenta,
// yellow; as a background 0 is white and 1 black, so that (0, 0) is black on white); other numbers
// up to 255, negative ones too, are the porting layer's classic colour constants; 1000
// (foreground) and 1001 (background) the look's text colour and background; 256 to 511 entries of
// the program colour table, larger numbers its entry 255. Colour longs are 0x00RRGGBB.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VObject;

constexpr int32_t kClassicBlack = 33;
constexpr int32_t kClassicWhite = 30;
constexpr int16_t kLookTextColorNumber = 1000;
constexpr int16_t kLookBackgroundNumber = 1001;
constexpr int16_t kColourTableFirst = 256;
constexpr int16_t kColourTableLast = 511;
constexpr int16_t kProgramColourTableId = 2000;
constexpr int16_t kProgramPaletteId = 1010;

// The look's text colours: the default one and the one drawn in relief; black at start-up.
struct LookTextColorPair {
  TbRGBColor defaultText;
  TbRGBColor reliefText;
};
extern LookTextColorPair& LookTextColors;
// The palette read at start-up (palette 2000); null before.
extern TbHandle& ProgramColourTable;

void SetForeAndBackColors(int16_t foreground, int16_t background);
void ResetPortColors();  // the default text colour on white
// 1000 and 1001 give -1 and -2; numbers of the table or of no standard colour give
// GetPaletteColor (number - 256).
void ColorNumbersToLongs(int16_t foreground, int16_t background, int32_t* foregroundLong, int32_t* backgroundLong);
// The first entry of the program colour table of that colour; -1 for a negative colour or none.
int16_t FindColorIndex(int32_t colour);
TbHandle GetProgramPalette();  // palette 1010, made on first use and kept
// The entry of the program palette (the last one for a negative entry or one past the end); 0
// without a palette.
int32_t GetPaletteColor(int16_t entry);
void LongToRGB(int32_t colour, TbRGBColor* rgb);
int32_t RGBToLong(const TbRGBColor& rgb);
void SetLongColors(int32_t foreground, int32_t background, VObject* lookHandler, int32_t value);
void SetLongColorsForKind(int32_t foreground, int32_t background, int32_t kind, int32_t value1, int32_t value2);
// Draws the picture in the current port quietly: no low-memory alert, and layer option 52 set
// unless the process prints to the printer's port.
void DrawPictureQuiet(TbHandle picture, const TbRect* rect);
