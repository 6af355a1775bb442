// SystemColors: the copies of the system's colours that drawing code of the looks reads instead of
// asking the system each time: a table of seven colour references (window frame, button shadow,
// button face, highlight text, button text, grey text, button highlight) and their RGB forms for
// the port, beside fixed black, white and light grey. RefreshSystemColors reads them again; the
// application calls it before its start-up and when the system's colours change. Before the first
// refresh they hold the classic scheme.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"

enum : int32_t {
  kSystemWindowFrame = 0,
  kSystemButtonShadow = 1,
  kSystemButtonFace = 2,
  kSystemHighlightText = 3,
  kSystemButtonText = 4,
  kSystemGreyText = 5,
  kSystemButtonHighlight = 6,
};

struct StandardColors {
  TbRGBColor black;
  TbRGBColor white;
  TbRGBColor lightGrey;  // 0xAAAA in each component, never refreshed
  TbRGBColor buttonText;
  TbRGBColor buttonShadow;
  TbRGBColor buttonHighlight;
  TbRGBColor highlightText;
  TbRGBColor buttonFace;
  TbRGBColor highlight;
  TbRGBColor infoBackground;
};

constexpr TbRGBColor StandardGrey(uint16_t level) { return TbRGBColor{level, level, level}; }

// The colours before the host's are read (RefreshSystemColors).
constexpr StandardColors kStartStandardColors{
    StandardGrey(0),      StandardGrey(0xFFFF), StandardGrey(0xAAAA), StandardGrey(0), StandardGrey(0x4040),
    StandardGrey(0xFFFF), StandardGrey(0xFFFF), StandardGrey(0xC0C0), StandardGrey(0), StandardGrey(0xFFFF)};

extern StandardColors& gStandardColors;

void RefreshSystemColors();
// Index 0 to 6; black outside.
COLORREF SystemColorTableEntry(int32_t index);
