/*
 * Forwards each question about a frame to the matching entry of the installed
 * FrameGeometryServices record, so callers need only a reference to a VFrame and not its
 * definition. The record is looked up again at each call and no answer is kept here.
 */
#include "toolbox/graphics/FrameGeometryServices.h"

#include "toolbox/graphics/VRegion.h"

namespace {

// Without the view toolbox a frame reads as an empty box at its window's origin, not scrolled,
// with nothing visible and in no window: nothing is drawn or copied into it.
void AtOrigin(const VFrame&, int32_t* x, int32_t* y) { *x = *y = 0; }
int32_t NoSize(const VFrame&) { return 0; }
bool NotScrolled(const VFrame&) { return false; }
// Empties the caller's region rather than leaving it alone, because it may still hold an earlier
// result.
void NothingVisible(const VFrame&, VRegion& region) { region.SetEmpty(); }
TbWindowPtr NoWindow(const VFrame&) { return nullptr; }

}  // namespace

// The functions below call through these pointers without a null test, so a new service needs a
// standard answer here too.
template <>
const FrameGeometryServices ServiceHook<FrameGeometryServices>::kStandard = {
    .getPosition = AtOrigin,
    .getWindowPosition = AtOrigin,
    .getWidth = NoSize,
    .getHeight = NoSize,
    .isScrolledView = NotScrolled,
    .getScrollPosition = AtOrigin,
    .getVisibleRegion = NothingVisible,
    .getMacWindow = NoWindow,
};

void GetFramePosition(const VFrame& frame, int32_t* x, int32_t* y) {
  Installed<FrameGeometryServices>().getPosition(frame, x, y);
}

void GetFrameWindowPosition(const VFrame& frame, int32_t* x, int32_t* y) {
  Installed<FrameGeometryServices>().getWindowPosition(frame, x, y);
}

int32_t GetFrameWidth(const VFrame& frame) { return Installed<FrameGeometryServices>().getWidth(frame); }

int32_t GetFrameHeight(const VFrame& frame) { return Installed<FrameGeometryServices>().getHeight(frame); }

bool IsFrameScrolledView(const VFrame& frame) { return Installed<FrameGeometryServices>().isScrolledView(frame); }

void GetFrameScrollPosition(const VFrame& frame, int32_t* x, int32_t* y) {
  Installed<FrameGeometryServices>().getScrollPosition(frame, x, y);
}

void GetFrameVisibleRegion(const VFrame& frame, VRegion& region) {
  Installed<FrameGeometryServices>().getVisibleRegion(frame, region);
}

// Null is a possible answer, as the standard entry shows, so callers must test for it.
TbWindowPtr GetFrameMacWindow(const VFrame& frame) { return Installed<FrameGeometryServices>().getMacWindow(frame); }
