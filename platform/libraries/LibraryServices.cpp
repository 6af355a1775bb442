/*
 * Gives libraries one versioned table of host functions, a static that callers must not free.
 */
#include "LibraryServices.h"

#include "HostDeviceContext.h"

const HostLibraryServices* HostServicesForLibraries() {
  static const HostLibraryServices services{kLibraryServicesVersion, HostBeginDirectPixels, HostEndDirectPixels,
                                            LPtoDP, HostGetDrawableRects};
  return &services;
}
