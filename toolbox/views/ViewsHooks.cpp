#include "toolbox/views/ViewsHooks.h"

#include "toolbox/graphics/FrameGeometryServices.h"
#include "toolbox/system/FrameActivationServices.h"
#include "toolbox/views/VFrame.h"

namespace {

void DeactivateIfVisibleFrame(VObject* object) {
  auto* frame = dynamic_cast<VFrame*>(object);
  if (frame && frame->IsVisible()) frame->ActivateAll(false);
}

void FramePosition(const VFrame& frame, int32_t* x, int32_t* y) { frame.GetPosition(x, y); }
void FrameWindowPosition(const VFrame& frame, int32_t* x, int32_t* y) { frame.GetWindowPosition(x, y); }
int32_t FrameWidth(const VFrame& frame) { return frame.GetWidth(); }
int32_t FrameHeight(const VFrame& frame) { return frame.GetHeight(); }
bool FrameHasScrollOrigin(const VFrame& frame) { return frame.HasScrollOrigin(); }
void FrameScrollOrigin(const VFrame& frame, int32_t* x, int32_t* y) { frame.GetScrollOrigin(x, y); }
void FrameVisibleRegion(const VFrame& frame, VRegion& region) { frame.GetVisibleRegion(region); }
TbWindowPtr FrameMacWindow(const VFrame& frame) { return frame.GetMacWindow(); }

}  // namespace

void InstallViewsHooks() {
  InstallFrameActivationServices(FrameActivationServices{DeactivateIfVisibleFrame});
  InstallFrameGeometryServices(FrameGeometryServices{FramePosition, FrameWindowPosition, FrameWidth, FrameHeight,
                                                     FrameHasScrollOrigin, FrameScrollOrigin, FrameVisibleRegion,
                                                     FrameMacWindow});
}
