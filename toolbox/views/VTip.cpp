#include "toolbox/views/VTip.h"

#include "toolbox/graphics/VPoint.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VFrame.h"

VTip* gVTip = nullptr;

void VTip::Show(const VString& text, const VFrame& frame, const VPoint* point) {
  const int16_t rect[4] = {int16_t(frame.GetWindowY()), int16_t(frame.GetWindowX()),
                           int16_t(frame.GetWindowY() + frame.GetHeight()),
                           int16_t(frame.GetWindowX() + frame.GetWidth())};
  if (!point) {
    VEngine::ShowTip(text, rect, nullptr);
    return;
  }
  const VPoint inWindow(point->GetX() + frame.GetWindowX(), point->GetY() + frame.GetWindowY());
  VEngine::ShowTip(text, rect, &inWindow);
}
