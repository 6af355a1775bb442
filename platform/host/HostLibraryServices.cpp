/*
 * Fills the one table of callbacks that loaded libraries receive, with a C-string wrapper around
 * the font lookup.
 */
#include "platform/host/HostLibraryServices.h"

#include "platform/host/HostDeviceContext.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/host/HostFontObjects.h"

namespace {

// Answers the full length even when the copy is cut: "Helvetica" with capacity 5 writes "Helv" and
// a zero, and returns 9.
int FontFamilyFor(const char* faceName, char* family, int capacity) {
  std::string found = HostFontFamilyFor(faceName ? faceName : "");
  if (family && capacity > 0) {
    size_t n = std::min(found.size(), size_t(capacity - 1));
    std::memcpy(family, found.data(), n);
    family[n] = 0;
  }
  return int(found.size());
}

}  // namespace

const HostLibraryServices* HostServicesForLibraries() {
  static const HostLibraryServices services{kLibraryServicesVersion, HostBeginDirectPixels, HostEndDirectPixels,
                                            LPtoDP, HostGetDrawableRects, FontFamilyFor};
  return &services;
}
