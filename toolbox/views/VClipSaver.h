// VClipSaver: for drawing outside a drawing pass. While it lives the painter's clip is saved and the
// painter clipped to the frame's visible part; its end flushes what was drawn and gives the clip back.
#pragma once

#include "toolbox/values/VObject.h"

class VFrame;
class VPainter;

class VClipSaver : public VObject {
 public:
  VClipSaver(VPainter& painter, VFrame& frame);
  ~VClipSaver() override;
  VClipSaver(const VClipSaver&) = delete;
  VClipSaver& operator=(const VClipSaver&) = delete;

 private:
  VPainter& fPainter;
};
