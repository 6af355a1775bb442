// HostLibraryServices: what a library loaded by name may call back in the program that loaded it.
// The loader hands the table to the library's attach entry ("Q9LibraryAttach") right after
// loading it, so that the library draws through the program's own drawing layer.
#pragma once

#include <cstdint>

#include "platform/host/HostBlit.h"
#include "platform/host/HostGdiTypes.h"

constexpr uint32_t kLibraryServicesVersion = 1;

struct HostLibraryServices {
  uint32_t version;
  bool (*beginPixels)(HDC dc, HostDirectPixels* pixels);
  void (*endPixels)(HDC dc);
  bool (*logicalToDevice)(HDC dc, POINT* points, int count);
  // The device rectangles of what the context may draw; answers how many there are, and fills up
  // to capacity of them.
  int (*drawableRects)(HDC dc, RECT* rects, int capacity);
  // The installed family a face name is drawn with, so that a library lays text out in the fonts
  // the program's own text uses; answers the family's length, writing at most capacity - 1 bytes.
  int (*fontFamilyFor)(const char* faceName, char* family, int capacity);
};

// The table the program gives every library it loads.
const HostLibraryServices* HostServicesForLibraries();

using HostLibraryAttachProc = bool (*)(const HostLibraryServices* services);
