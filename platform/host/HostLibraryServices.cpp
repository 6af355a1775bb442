#include "platform/host/HostLibraryServices.h"

#include "platform/host/HostDeviceContext.h"

const HostLibraryServices* HostServicesForLibraries() {
  static const HostLibraryServices services{kLibraryServicesVersion, HostBeginDirectPixels, HostEndDirectPixels,
                                            LPtoDP, HostGetDrawableRects};
  return &services;
}
