/*
 * Answers for the values that painters share out of the started part of the graphics state,
 * keeping no variables of its own. Start-up also binds the painters' blending entries, and
 * shut-down releases them.
 */
#include "toolbox/graphics/GraphicsGlobals.h"

#include <memory>

#include "platform/host/HostDeviceContext.h"
#include "toolbox/graphics/GraphicsState.h"
#include "toolbox/graphics/ImageBlending.h"
#include "toolbox/graphics/LookServices.h"
#include "toolbox/graphics/VLookHandler.h"

namespace {

GraphicsStartedState& Started() { return CurrentGraphicsState().started; }

void MakeLookHandlers() {
  // Kinds count from 1 and slots from 0, so kind 7 sits in handlers[6].
  for (int32_t kind = 1; kind <= kLookKinds; ++kind) Started().handlers[kind - 1].reset(MakeLookHandler(kind));
}

}  // namespace

void StartUpGraphics() {
  if (!Started().handlers[0]) MakeLookHandlers();
  // If no context can be made, the resolution keeps its initial 96 by 96.
  HDC screen = CreateCompatibleDC(nullptr);
  if (screen) {
    Started().pixelsX = GetDeviceCaps(screen, LOGPIXELSX);
    Started().pixelsY = GetDeviceCaps(screen, LOGPIXELSY);
    DeleteDC(screen);
  }
  BindPainterImageBlending();
}

void ShutDownGraphics() {
  for (auto& handler : Started().handlers) handler.reset();
  Started().paletteSize = 0;
  ReleasePainterImageBlending();
}

VLookHandler* GetViewLookHandler(int32_t lookKind) {
  // The slots are filled together, so the first speaks for them all. A question after shut-down
  // makes them again.
  if (!Started().handlers[0]) MakeLookHandlers();
  if (lookKind < 1 || lookKind > kLookKinds) lookKind = 6;
  return Started().handlers[lookKind - 1].get();
}

int32_t GetSystemPaletteSize() { return Started().paletteSize; }

// This platform has no palette of its own for the porting layer to lend, so a palette display
// keeps the device's colour count.
void ReadSystemPalette(HDC dc) {
  // Zero means not yet read; a true-colour display's -1 counts as read.
  if (Started().paletteSize != 0 || !dc) return;
  Started().paletteSize = GetDeviceCaps(dc, NUMCOLORS);
}

int32_t GetScreenPixelsPerInchX() { return Started().pixelsX; }

int32_t GetScreenPixelsPerInchY() { return Started().pixelsY; }

bool GetGraphicsFlag() { return false; }

uint32_t NextPainterSerial() { return ++Started().painterSerial; }
