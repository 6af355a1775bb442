// ResourceFileGuards: the two guards the resource files put around the porting layer's calls, so
// that its state is as it was afterwards: the current resource file (put back when there was one),
// and the loading of resource data (off for a look-up that needs no data, then on again).
#pragma once

#include <cstdint>

#include "platform/porting/TbResources.h"

// Makes a file current for the time of one operation.
class CurrentFileGuard {
 public:
  explicit CurrentFileGuard(int16_t refNum) : fSaved(TbCurResFile()) { TbUseResFile(refNum); }
  ~CurrentFileGuard() {
    if (fSaved != -1) TbUseResFile(fSaved);
  }
  CurrentFileGuard(const CurrentFileGuard&) = delete;
  CurrentFileGuard& operator=(const CurrentFileGuard&) = delete;

 private:
  int16_t fSaved;
};

class LoadingOff {
 public:
  LoadingOff() { TbSetResLoad(false); }
  ~LoadingOff() { TbSetResLoad(true); }
  LoadingOff(const LoadingOff&) = delete;
  LoadingOff& operator=(const LoadingOff&) = delete;
};
