// HostFontObjects: font objects of the drawing layer, through fontconfig and FreeType by way of Cairo. Windows
// and Macintosh face names are mapped to the installed families (Arial and Helvetica to Liberation
// Sans, Times New Roman and Times to Liberation Serif, Courier New and Courier to Liberation Mono,
// MS Sans Serif, Tahoma, Geneva, Chicago and System to DejaVu Sans); other names go to fontconfig
// as they are (HostFonts lists the installed families). Metrics follow the Windows rules: the ascent and descent are the font's Windows
// ascent and descent at the em size, the height their sum.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/HostGdiTypes.h"

HFONT CreateFontIndirectA(const LOGFONTA* logFont);

// The installed family a face name is drawn with.
std::string HostFontFamilyFor(const char* faceName);

// For the layer's stock fonts.
HFONT HostMakeStockFont(const char* faceName, int height, int weight);
