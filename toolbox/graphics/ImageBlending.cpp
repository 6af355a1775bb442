#include "toolbox/graphics/ImageBlending.h"

#include "platform/host/HostLibraries.h"
#include "platform/host/HostVersion.h"

namespace {

constexpr const char* kLibraryName = "msimg32.dll";

HMODULE gPainterModule = nullptr;

}  // namespace

AlphaBlendProc FindAlphaBlend() {
  HMODULE module = LoadLibraryA(kLibraryName);
  return module ? reinterpret_cast<AlphaBlendProc>(GetProcAddress(module, "AlphaBlend")) : nullptr;
}

TransparentBltProc FindTransparentBlt() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version) && version.dwPlatformId != VER_PLATFORM_WIN32_NT) return nullptr;
  HMODULE module = LoadLibraryA(kLibraryName);
  return module ? reinterpret_cast<TransparentBltProc>(GetProcAddress(module, "TransparentBlt")) : nullptr;
}

// Bound by the start-up initialisers; their modules stay loaded until the program ends.
AlphaBlendProc AlphaBlendEntry = FindAlphaBlend();
TransparentBltProc TransparentBltEntry = FindTransparentBlt();

AlphaBlendProc PainterAlphaBlendEntry = nullptr;
TransparentBltProc PainterTransparentBltEntry = nullptr;

void BindPainterImageBlending() {
  if (gPainterModule) return;
  gPainterModule = LoadLibraryA(kLibraryName);
  if (!gPainterModule) return;
  PainterTransparentBltEntry = reinterpret_cast<TransparentBltProc>(GetProcAddress(gPainterModule, "TransparentBlt"));
  PainterAlphaBlendEntry = reinterpret_cast<AlphaBlendProc>(GetProcAddress(gPainterModule, "AlphaBlend"));
}

void ReleasePainterImageBlending() {
  if (!gPainterModule) return;
  FreeLibrary(gPainterModule);
  gPainterModule = nullptr;
  PainterAlphaBlendEntry = nullptr;
  PainterTransparentBltEntry = nullptr;
}
