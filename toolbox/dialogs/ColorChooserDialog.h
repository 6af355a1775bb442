// ColorChooserDialog: the system's own colour dialog, drawn in the current look: the basic colours,
// the sixteen custom colours (a colour is added to them with "Add to custom colours"), a hue and
// saturation field with a brightness bar beside it, the red, green and blue numbers, the colour it
// started at beside the one chosen, OK and Cancel. Keys: Tab goes from number to number, digits
// type one, the up and down arrows step it, Return confirms and Escape cancels.
// Without a desktop the colour is asked for as a typed text ("#RRGGBB" or "red, green, blue").
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

// The colour is 0x00BBGGRR. True when the user confirmed, with the colour chosen; the custom colours
// (sixteen) are those the dialog showed at its end.
bool ChooseColorInDialog(uint32_t* colour, uint32_t* customColours);

// The dialog itself, on the screen: what ChooseColorInDialog shows on a desktop.
bool BrowseForColor(uint32_t* colour, uint32_t* customColours);

// A typed colour: "#RRGGBB", "RRGGBB" or three numbers 0 to 255 apart by commas or spaces; false
// for anything else.
bool ParseTypedColor(const std::string& text, uint32_t* colour);

// Where the dialog's parts lie in its window, for those who drive it with the mouse.
struct ColorChooserGeometry {
  TbRect basic;       // 8 columns by 6 rows of cells
  TbRect custom;      // 8 columns by 2 rows
  int16_t cellWidth;
  int16_t cellHeight;
  TbRect addCustom;
  TbRect field;       // hue left to right, saturation from the top (full) down
  TbRect valueBar;    // brightness from the top (full) down
  TbRect startSwatch;   // the colour it started at
  TbRect chosenSwatch;  // and the one chosen
  TbRect numbers[3];  // red, green, blue
  TbRect accept;
  TbRect cancel;
};
const ColorChooserGeometry& GetColorChooserGeometry();
TbRect ColorChooserBounds();
// The basic colours, row by row (48).
const uint32_t* BasicColors();
