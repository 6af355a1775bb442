// PortShims: the standard patterns, graphics ports made and disposed of as blocks, the bounds of a
// port's visible and clip regions, and two small drawing calls in the current port.
#pragma once

#include <cstdint>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"

const TbPattern* GetDarkGrayPattern();
const TbPattern* GetLightGrayPattern();
const TbPattern* GetGrayPattern();
const TbPattern* GetBlackPattern();
const TbPattern* GetWhitePattern();

// A new zero-filled port, opened, in the variable; DisposePortRecord closes and frees it and
// clears the variable.
void NewPortRecord(TbPort** port);
void DisposePortRecord(TbPort** port);
TbPort* GetWindowPort(TbWindowPtr window);  // a window record begins with its port
// Nothing when the port or the output is null.
void GetPortVisibleBounds(const TbPort* port, TbRect* bounds);
void GetPortClipBounds(const TbPort* port, TbRect* bounds);
void InvertRectangle(const TbRect* rect);
void DrawTextAt(const void* text, int16_t length, int16_t h, int16_t v);
