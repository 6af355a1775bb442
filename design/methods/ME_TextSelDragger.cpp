/*
 * Turns a mouse press and the moves after it into a text selection in an editor view. The press is
 * held in content coordinates, the base class gets a copy relative to the scroll origin, and
 * feedback calls begin the selection and extend it. Scroll steps share one tick deadline,
 * fNextScroll.
 */
#include "design/methods/ME_TextSelDragger.h"

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr uint32_t kScrollInterval = 4;   // ticks between two scrolls
constexpr uint32_t kLongestWait = 60;     // a scroll further off than this is not waited for
constexpr uint64_t kTickNanoseconds = 1000000000 / 60;

}  // namespace

VClic ME_TextSelDragger::InFrame(const ME_EditorView& view, const VClic& press) {
  int32_t ox = 0, oy = 0;
  view.GetScrollOrigin(&ox, &oy);
  VClic framed(press);
  framed.Offset(-ox, -oy);
  return framed;
}

ME_TextSelDragger::ME_TextSelDragger(ME_EditorView& view, const VClic& press)
    : VDragger(&view, InFrame(view, press)), fView(view), fPress(press) {
  SetAutoScroll(&view, false, false);
}

void ME_TextSelDragger::BeginFeedback(VPainter&, int32_t*) { Start(); }

void ME_TextSelDragger::TrackFeedback(VPainter&, VFrame*, VFrame*, int32_t, int32_t, int32_t*) {
  int16_t x = 0, y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  int32_t sx = 0, sy = 0, ox = 0, oy = 0;
  fView.GetScreenPosition(&sx, &sy);
  fView.GetScrollOrigin(&ox, &oy);
  // Screen to content: mouse at 300, view at 100 and origin at 50 give 250.
  Track(x - sx + ox, y - sy + oy);
}

void ME_TextSelDragger::ScrollTarget(VPainter&, int32_t dx, int32_t dy) { AutoScrollStep(dx, dy); }

void ME_TextSelDragger::Start() { fView.StartClickSelection(fPress); }

void ME_TextSelDragger::Track(int32_t x, int32_t y) { fView.ExtendClickSelection(x, y); }

bool ME_TextSelDragger::AutoScrollStep(int32_t dx, int32_t dy) {
  uint32_t now = TbTickCount();
  // The signed difference stays right when the tick counter wraps; 0 means that no scroll has set
  // a deadline yet.
  if (fNextScroll != 0 && int32_t(fNextScroll - now) > 0) {
    if (fNextScroll - now > kLongestWait) return false;
    while (int32_t(fNextScroll - now) > 0) {
      HostWaitForDescriptors(kTickNanoseconds);
      now = TbTickCount();
    }
  }
  int32_t ox = 0, oy = 0;
  fView.GetScrollOrigin(&ox, &oy);
  fView.ScrollTo(ox + dx, oy + dy);
  int32_t nx = 0, ny = 0;
  fView.GetScrollOrigin(&nx, &ny);
  fNextScroll = now + kScrollInterval;
  // The origin is read back because the view may move less than asked; the press shifts by the
  // real distance.
  if (nx == ox && ny == oy) return false;
  fPress.Offset(nx - ox, ny - oy);
  fView.RedrawNow();
  return true;
}
