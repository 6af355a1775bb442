// PaletteMenus: the porting layer's pop-up menus whose items are cells the program draws: colours
// (16 x 16 of the application palette), a foreground and a background colour grid under their text
// rows, patterns (6 x 6) and line widths. Each kind has its menu definition procedure; the porting
// layer calls it to size, place, draw and follow the menu.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"

enum : int16_t { kColorPalette = 0, kForeBackPalette = 1, kPatternPalette = 2, kLineWidthPalette = 3 };
// The two text rows of the foreground and background palette.
enum : int16_t { kForegroundRow = 1000, kBackgroundRow = 1001 };
// The application palette the colour cells show, and the pattern list of the pattern cells.
constexpr int16_t kApplicationPalette = 9000;
constexpr int16_t kPalettePatterns = 9000;

// A new menu of the kind (null for another kind or no memory), sized.
TbMenuHandle MakePaletteMenu(int16_t menuID, int16_t kind);

// What the palettes show as current: the foreground and background colours (palette entries from 0,
// or the text rows' numbers), the line width (1 to 5), and whether the "none" cell takes the system font.
void SetPaletteCurrentColors(int16_t foreground, int16_t background);
void SetPaletteCurrentLineWidth(int16_t width);
void SetPaletteSystemScript(bool on);

void ColorPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item);
void ForeBackPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item);
void PatternPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item);
void LineWidthPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item);
