// LayoutPaletteDrag: the mouse is followed in the layout window's coordinates; the frame is drawn
// only where the layout window is the window under the mouse, so that it never marks another window.
#include "design/formeditor/LayoutPaletteDrag.h"

#include <algorithm>
#include <cstdlib>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/LayoutWindowDrops.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"

namespace {

constexpr int16_t kDragThreshold = 4;
constexpr int16_t kNewWidth = 80, kNewHeight = 17;

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The frame of the new object at the mouse (local to the layout window), clipped to the view; empty
// outside the view or where another window covers it.
TbRect FrameAt(const LayoutWindowRecord& s, TbPoint local) {
  const TbRect& view = s.editor->viewRect;
  if (local.h < view.left || local.h >= view.right || local.v < view.top || local.v >= view.bottom) return TbRect{};
  TbPoint global = local;
  TbLocalToGlobal(&global);
  TbWindowPtr under = nullptr;
  if (TbFindWindow(global, &under) != kTbInContent || under != s.window) return TbRect{};
  const TbPoint at = s.editor->WindowToFormPoint(local);
  TbRect r = s.editor->FormToWindowRect(TbRect{at.v, at.h, int16_t(at.v + kNewHeight), int16_t(at.h + kNewWidth)});
  r.right = std::min(r.right, view.right);
  r.bottom = std::min(r.bottom, view.bottom);
  return r;
}

}  // namespace

bool DragPaletteTool(int16_t tool, TbPoint pressed) {
  if (!TheFormEditorState().current) return false;
  LayoutWindowRecord& s = *TheFormEditorState().current;
  if (!s.window || !s.editor || tool == kToolArrow) return false;
  TbPort* saved = TbGetPort();
  TbSetPort(&s.window->port);
  TbPoint start = pressed;
  TbGlobalToLocal(&start);
  bool dragging = false;
  TbRect shown{};
  TbPoint mouse = start;
  for (;;) {
    const bool down = TbStillDown();
    TbGetMouse(&mouse);
    if (std::abs(mouse.h - start.h) >= kDragThreshold || std::abs(mouse.v - start.v) >= kDragThreshold)
      dragging = true;
    const TbRect frame = dragging && down ? FrameAt(s, mouse) : TbRect{};
    if (!SameRect(frame, shown)) {
      InvertDropFrame(shown);
      InvertDropFrame(frame);
      shown = frame;
    }
    if (!down) break;
  }
  const TbRect last = FrameAt(s, mouse);
  const bool dropped = dragging && last.right > last.left;
  TbSetPort(saved);
  if (!dragging) return false;
  if (dropped && s.editor->PlaceDroppedTool(tool, s.editor->WindowToFormPoint(mouse))) RefreshLayoutWindow();
  return true;
}
