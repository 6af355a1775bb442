// VScreenPainter: a painter on a window's device context that can draw one frame at a time into
// an offscreen bitmap and copy it to the window when asked, so that frames paint without flicker.
// While it buffers, its selection stack holds the buffering record (displaced palette and bitmap,
// then frame, width, height, window x and y) and its clip stack the window's saved clip.
#pragma once

#include "toolbox/graphics/VPainter.h"

class VScreenPainter : public VPainter {
 public:
  explicit VScreenPainter(HDC windowDC) : VPainter(windowDC, true) {}
  ~VScreenPainter() override;

  void BeginFrame(VFrame* frame) override;
  void FlushRegion(const VRegion* region, bool keep) override;
  void FlushRect(const VShape* rect, bool keep) override;
  void FlushAll(bool keep) override;
  void ReleaseObjects() override;
  void RestoreDeviceContext() override;

 private:
  void Flush(const VShape* rect, const VRegion* region, bool keep);
};
