#include "toolbox/graphics/FrameGeometryServices.h"

#include "toolbox/graphics/VRegion.h"

namespace {

// Without the view toolbox a frame reads as an empty box at its window's origin, not scrolled,
// with nothing visible and in no window: nothing is drawn or copied into it.
void AtOrigin(const VFrame&, int32_t* x, int32_t* y) { *x = *y = 0; }
int32_t NoSize(const VFrame&) { return 0; }
bool NotScrolled(const VFrame&) { return false; }
void NothingVisible(const VFrame&, VRegion& region) { region.SetEmpty(); }
TbWindowPtr NoWindow(const VFrame&) { return nullptr; }

FrameGeometryServices gFrameGeometry{AtOrigin,    AtOrigin, NoSize,         NoSize,
                                     NotScrolled, AtOrigin, NothingVisible, NoWindow};

}  // namespace

void InstallFrameGeometryServices(const FrameGeometryServices& services) { gFrameGeometry = services; }

void GetFramePosition(const VFrame& frame, int32_t* x, int32_t* y) { gFrameGeometry.getPosition(frame, x, y); }

void GetFrameWindowPosition(const VFrame& frame, int32_t* x, int32_t* y) {
  gFrameGeometry.getWindowPosition(frame, x, y);
}

int32_t GetFrameWidth(const VFrame& frame) { return gFrameGeometry.getWidth(frame); }

int32_t GetFrameHeight(const VFrame& frame) { return gFrameGeometry.getHeight(frame); }

bool IsFrameScrolledView(const VFrame& frame) { return gFrameGeometry.isScrolledView(frame); }

void GetFrameScrollPosition(const VFrame& frame, int32_t* x, int32_t* y) {
  gFrameGeometry.getScrollPosition(frame, x, y);
}

void GetFrameVisibleRegion(const VFrame& frame, VRegion& region) { gFrameGeometry.getVisibleRegion(frame, region); }

TbWindowPtr GetFrameMacWindow(const VFrame& frame) { return gFrameGeometry.getMacWindow(frame); }
