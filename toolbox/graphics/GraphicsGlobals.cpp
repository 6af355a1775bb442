#include "toolbox/graphics/GraphicsGlobals.h"

#include <memory>

#include "platform/host/HostDeviceContext.h"
#include "toolbox/graphics/ImageBlending.h"
#include "toolbox/graphics/LookServices.h"
#include "toolbox/graphics/VLookHandler.h"

namespace {

constexpr int32_t kLookKinds = 7;

struct Globals {
  std::unique_ptr<VLookHandler> handlers[kLookKinds];
  int32_t paletteSize = 0;
  int32_t pixelsX = 96;
  int32_t pixelsY = 96;
  uint32_t serial = 0;
};

Globals gGraphics;

void MakeLookHandlers() {
  for (int32_t kind = 1; kind <= kLookKinds; ++kind) gGraphics.handlers[kind - 1].reset(MakeLookHandler(kind));
}

}  // namespace

void StartUpGraphics() {
  if (!gGraphics.handlers[0]) MakeLookHandlers();
  HDC screen = CreateCompatibleDC(nullptr);
  if (screen) {
    gGraphics.pixelsX = GetDeviceCaps(screen, LOGPIXELSX);
    gGraphics.pixelsY = GetDeviceCaps(screen, LOGPIXELSY);
    DeleteDC(screen);
  }
  BindPainterImageBlending();
}

void ShutDownGraphics() {
  for (auto& handler : gGraphics.handlers) handler.reset();
  gGraphics.paletteSize = 0;
  ReleasePainterImageBlending();
}

VLookHandler* GetViewLookHandler(int32_t lookKind) {
  if (!gGraphics.handlers[0]) MakeLookHandlers();
  if (lookKind < 1 || lookKind > kLookKinds) lookKind = 6;
  return gGraphics.handlers[lookKind - 1].get();
}

int32_t GetSystemPaletteSize() { return gGraphics.paletteSize; }

// This platform has no palette of its own for the porting layer to lend, so a palette display
// keeps the device's colour count.
void ReadSystemPalette(HDC dc) {
  if (gGraphics.paletteSize != 0 || !dc) return;
  gGraphics.paletteSize = GetDeviceCaps(dc, NUMCOLORS);
}

int32_t GetScreenPixelsPerInchX() { return gGraphics.pixelsX; }

int32_t GetScreenPixelsPerInchY() { return gGraphics.pixelsY; }

bool GetGraphicsFlag() { return false; }

uint32_t NextPainterSerial() { return ++gGraphics.serial; }
