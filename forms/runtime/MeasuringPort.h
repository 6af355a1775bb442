// MeasuringPort: the port text is measured in — the current one when it can draw, else a small
// offscreen one for the object's lifetime (before a form's window exists), the saved port put back.
#pragma once

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"

class MeasuringPort {
 public:
  MeasuringPort() : fSaved(TbGetPort()) {
    if (fSaved && TbGetPortHDCOf(fSaved)) return;
    const TbRect one{0, 0, 1, 1};
    if (TbNewGWorld(&fWorld, 32, &one, nullptr, nullptr, 0) == 0) TbSetPort(&fWorld->port);
    else fWorld = nullptr;
  }
  ~MeasuringPort() {
    if (!fWorld) return;
    TbSetPort(fSaved);
    TbDisposeGWorld(fWorld);
  }
  MeasuringPort(const MeasuringPort&) = delete;
  MeasuringPort& operator=(const MeasuringPort&) = delete;

 private:
  TbPort* fSaved;
  TbGWorldPtr fWorld = nullptr;
};
