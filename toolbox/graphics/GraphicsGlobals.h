// GraphicsGlobals: what all painters of the program share: the look handlers of the seven look
// kinds, the system palette's size, the screen's pixels per inch, the counter that numbers
// painters, and the start-up and shut-down of the graphics. The handlers are made at start-up or,
// for code that draws before it, at the first question.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

class VLookHandler;

void StartUpGraphics();
void ShutDownGraphics();

// The handler of a look kind 1 to 7; a kind outside reads as 6.
VLookHandler* GetViewLookHandler(int32_t lookKind);

// The number of colours of the system palette: -1 on a true-colour display, 0 until read.
int32_t GetSystemPaletteSize();
// Reads the palette size of the device the first time a context is attached.
void ReadSystemPalette(HDC dc);

int32_t GetScreenPixelsPerInchX();
int32_t GetScreenPixelsPerInchY();

// A process-wide flag that nothing in this system sets.
bool GetGraphicsFlag();

// The next painter serial number.
uint32_t NextPainterSerial();
