// TbMeasuringPort: a port of its own while there is no current one, so that text measures the same
// with or without a window; the current port's text is put back when it goes.
#pragma once

#include <cstdint>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"

class TbMeasuringPort {
 public:
  TbMeasuringPort() : fSaved(TbGetPort()) {
    if (!fSaved) {
      TbOpenPort(&fOwn);
      TbSetPort(&fOwn);
    }
    TbGetPortText(TbGetPort(), &fFont, &fSize, &fFace);
  }
  ~TbMeasuringPort() {
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
    if (!fSaved) {
      TbSetPort(nullptr);
      TbClosePort(&fOwn);
    }
  }
  TbMeasuringPort(const TbMeasuringPort&) = delete;
  TbMeasuringPort& operator=(const TbMeasuringPort&) = delete;

 private:
  TbPort* fSaved;
  TbPort fOwn{};
  int16_t fFont = 0, fSize = 0;
  uint8_t fFace = 0;
};
