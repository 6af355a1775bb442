// HostFonts: the font families installed on the machine, each described as Windows enumerates a
// family (an ENUMLOGFONTA record of 156 bytes), from fontconfig. Face names are ANSI texts; a family
// whose name the code page cannot write is left out, since it could not be asked for by name.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

#pragma pack(push, 1)
struct tagENUMLOGFONTA {
  LOGFONTA elfLogFont;
  char elfFullName[64];
  char elfStyle[32];
};
#pragma pack(pop)

using ENUMLOGFONTA = tagENUMLOGFONTA;

static_assert(sizeof(ENUMLOGFONTA) == 156);

enum : uint8_t {
  kHostAnsiCharSet = 0,
  kHostSymbolCharSet = 2,
  kHostOutStringPrecision = 1,  // a bitmap font
  kHostOutStrokePrecision = 3,  // a scalable font
  kHostFixedPitch = 1,
  kHostVariablePitch = 2,
};

// Calls back once per family, in fontconfig's order; the callback answers false to stop.
using HostFontFamilyProc = bool (*)(const ENUMLOGFONTA* font, void* context);
void HostEnumerateFontFamilies(HostFontFamilyProc proc, void* context);
