/*
 * Turns colour numbers into port colours or colour longs, and draws pictures with alerts held
 * back. One path sets the current port's foreground and background directly; the other hands back
 * longs, in which the look's two colours stay negative markers. Table numbers are read from
 * ProgramColourTable when a port colour is set but from the program palette when a long is wanted,
 * so the two paths can differ for one number. Questions about the look and printing go to the
 * installed ToolboxWrapperServices.
 */
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemState.h"

#include <algorithm>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPalettes.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/values/ColourWidening.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/PictDrawingServices.h"
#include "toolbox/system/ToolboxWrapperServices.h"

namespace {

constexpr int16_t kStandardColourCount = 8;
// Indexed by the same number as kStandardLongs, so both tables must keep one order: number 2 is
// 205 here and 0xDD0806 there.
constexpr int32_t kClassicConstants[kStandardColourCount] = {kClassicBlack, kClassicWhite, 205, 341, 409, 273, 137, 69};
constexpr int32_t kStandardLongs[kStandardColourCount] = {0x000000, 0xFFFFFF, 0xDD0806, 0x008011,
                                                          0x0000D4, 0x02ABEA, 0xF20884, 0xFCF305};
constexpr int16_t kClassicLimit = 255;
constexpr int16_t kQuietPictureOption = 52;
constexpr TbRGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr TbRGBColor kLightGrey{0xC000, 0xC000, 0xC000};

// Number 256 reads entry 0, 300 entry 44, and 600 is capped to 511 and reads entry 255. There is
// no lower bound here; the callers send only numbers above 255.
TbRGBColor TableColour(int16_t number) {
  TbRGBColor colour;
  TbGetEntryColor(ProgramColourTable, int16_t(std::min(number, kColourTableLast) - kColourTableFirst), &colour);
  return colour;
}

}  // namespace

// The order of the tests matters: 5 must be taken as a standard colour before the test up to 255
// would pass it on raw, and 1000 must be caught before the table would cap it to entry 255. As a
// foreground, 1001 has no case of its own and does get entry 255.
void SetForeAndBackColors(int16_t foreground, int16_t background) {
  if (foreground >= 0 && foreground < kStandardColourCount) {
    TbForeColor(kClassicConstants[foreground]);
  } else if (foreground <= kClassicLimit) {
    TbForeColor(foreground);
  } else if (foreground == kLookTextColorNumber) {
    TbRGBForeColor(Installed<ToolboxWrapperServices>().lookDrawsRelief() ? &LookTextColors.reliefText
                                                                         : &LookTextColors.defaultText);
  } else {
    TbRGBColor colour = TableColour(foreground);
    TbRGBForeColor(&colour);
  }
  if (background == 0) {
    TbBackColor(kClassicConstants[1]);
  } else if (background == 1) {
    TbBackColor(kClassicConstants[0]);
  } else if (background > 1 && background < kStandardColourCount) {
    TbBackColor(kClassicConstants[background]);
  } else if (background <= kClassicLimit) {
    TbBackColor(background);
  } else if (background == kLookBackgroundNumber) {
    TbRGBBackColor(Installed<ToolboxWrapperServices>().lookDrawsRelief() ? &kLightGrey : &kWhite);
  } else {
    TbRGBColor colour = TableColour(background);
    TbRGBBackColor(&colour);
  }
}

void ResetPortColors() {
  TbRGBForeColor(&LookTextColors.defaultText);
  TbRGBBackColor(&kWhite);
}

// Unlike SetForeAndBackColors, this has no case for the classic constants: 100 becomes entry -156,
// for which GetPaletteColor takes the last one.
void ColorNumbersToLongs(int16_t foreground, int16_t background, int32_t* foregroundLong, int32_t* backgroundLong) {
  if (foreground >= 0 && foreground < kStandardColourCount) *foregroundLong = kStandardLongs[foreground];
  else if (foreground == kLookTextColorNumber) *foregroundLong = -1;
  else *foregroundLong = GetPaletteColor(int16_t(foreground - kColourTableFirst));
  if (background == 0) *backgroundLong = kStandardLongs[1];
  else if (background == 1) *backgroundLong = kStandardLongs[0];
  else if (background > 1 && background < kStandardColourCount) *backgroundLong = kStandardLongs[background];
  else if (background == kLookBackgroundNumber) *backgroundLong = -2;
  else *backgroundLong = GetPaletteColor(int16_t(background - kColourTableFirst));
}

int16_t FindColorIndex(int32_t colour) {
  // Stops the markers -1 and -2 of ColorNumbersToLongs, which stand for no table colour.
  if (colour < 0) return -1;
  const int16_t count = TbPaletteCount(ProgramColourTable);
  for (int16_t entry = 0; entry < count; ++entry) {
    TbRGBColor rgb;
    TbGetEntryColor(ProgramColourTable, entry, &rgb);
    // Compares eight bits per channel, so entries that differ only in their low bytes count as
    // equal and the lowest one is returned.
    if (RGBToLong(rgb) == colour) return entry;
  }
  return -1;
}

TbHandle GetProgramPalette() {
  // A reference to the slot in the system state, so the assignment below is what keeps the
  // palette; while the slot is null, the next call tries again.
  TbHandle& palette = CurrentSystemState().tables.programPalette;
  if (!palette) palette = TbGetNewPalette(kProgramPaletteId);
  return palette;
}

int32_t GetPaletteColor(int16_t entry) {
  TbHandle palette = GetProgramPalette();
  const int16_t count = TbPaletteCount(palette);
  // Must come before the clamp, which would turn an empty palette into entry -1.
  if (count == 0) return 0;
  if (entry < 0 || entry >= count) entry = int16_t(count - 1);
  TbRGBColor rgb;
  TbGetEntryColor(palette, entry, &rgb);
  return RGBToLong(rgb);
}

void LongToRGB(int32_t colour, TbRGBColor* rgb) {
  RGB8ToRGB16(uint32_t(colour) >> 16, uint32_t(colour) >> 8, uint32_t(colour), rgb);
}

// Keeps the high byte of each channel: 0xC000 in all three gives 0x00C0C0C0.
int32_t RGBToLong(const TbRGBColor& rgb) { return (rgb.red >> 8) << 16 | (rgb.green >> 8) << 8 | rgb.blue >> 8; }

void SetLongColors(int32_t foreground, int32_t background, VObject* lookHandler, int32_t value) {
  Installed<ToolboxWrapperServices>().setLookColors(foreground, background, lookHandler, value);
}

void SetLongColorsForKind(int32_t foreground, int32_t background, int32_t kind, int32_t value1, int32_t value2) {
  Installed<ToolboxWrapperServices>().setLookColorsForKind(foreground, background, kind, value1, value2);
}

void DrawPictureQuiet(TbHandle picture, const TbRect* rect) {
  if (!picture || !*picture || !rect) return;
  const bool printing = Installed<ToolboxWrapperServices>().isPrintingToPrinterPort();
  // The call returns the former value, which is put back at the end; a return added in between
  // would leave the option and the alert flag changed.
  const int32_t savedOption = TbLayerOption(kQuietPictureOption, printing ? 0 : 1);
  const uint8_t savedAlerts = LowMemoryHandlerEnabled;
  LowMemoryHandlerEnabled = 0;
  if (HDC dc = TbGetPortHDC()) {
    // Held while drawing because DrawPict gets a bare pointer into the handle's block.
    HandleStateSaver locked(picture);
    DrawPict(dc, reinterpret_cast<const uint8_t*>(*picture), TbGetHandleSize(picture),
             RECT{rect->left, rect->top, rect->right, rect->bottom});
  }
  LowMemoryHandlerEnabled = savedAlerts;
  TbLayerOption(kQuietPictureOption, savedOption);
}
