/*
 * Resolves both blending functions at run time and stores their addresses in two independent pairs
 * of entries. The painter's module handle in the graphics state doubles as the mark that its pair
 * is bound: binding does nothing while it is set, and release does nothing while it is null.
 */
#include "toolbox/graphics/ImageBlending.h"

#include "platform/host/HostLibraries.h"
#include "platform/host/HostVersion.h"
#include "toolbox/graphics/GraphicsState.h"

namespace {

constexpr const char* kLibraryName = "msimg32.dll";

HMODULE& PainterModule() { return CurrentGraphicsState().started.painterModule; }

}  // namespace

AlphaBlendProc FindAlphaBlend() {
  HMODULE module = LoadLibraryA(kLibraryName);
  return module ? reinterpret_cast<AlphaBlendProc>(GetProcAddress(module, "AlphaBlend")) : nullptr;
}

TransparentBltProc FindTransparentBlt() {
  OSVERSIONINFOA version{};
  // GetVersionExA fails unless the structure's size is set first.
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version) && version.dwPlatformId != VER_PLATFORM_WIN32_NT) return nullptr;
  HMODULE module = LoadLibraryA(kLibraryName);
  return module ? reinterpret_cast<TransparentBltProc>(GetProcAddress(module, "TransparentBlt")) : nullptr;
}

// Their modules stay loaded until the program ends.
void FindSystemImageBlending() {
  AlphaBlendEntry = FindAlphaBlend();
  TransparentBltEntry = FindTransparentBlt();
}

void BindPainterImageBlending() {
  if (PainterModule()) return;
  PainterModule() = LoadLibraryA(kLibraryName);
  if (!PainterModule()) return;
  PainterTransparentBltEntry = reinterpret_cast<TransparentBltProc>(GetProcAddress(PainterModule(), "TransparentBlt"));
  PainterAlphaBlendEntry = reinterpret_cast<AlphaBlendProc>(GetProcAddress(PainterModule(), "AlphaBlend"));
}

void ReleasePainterImageBlending() {
  if (!PainterModule()) return;
  // Windows counts loads, so this gives back the painter's own load and leaves those of the
  // look-ups above.
  FreeLibrary(PainterModule());
  PainterModule() = nullptr;
  PainterAlphaBlendEntry = nullptr;
  PainterTransparentBltEntry = nullptr;
}
