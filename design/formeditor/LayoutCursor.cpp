#include "design/formeditor/LayoutCursor.h"

#include <cstdint>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEntryOrder.h"
#include "design/formeditor/LayoutHandScroll.h"
#include "design/formeditor/LayoutKnobDrag.h"
#include "design/formeditor/LayoutMarkerDrag.h"
#include "design/formeditor/LayoutPortScope.h"
#include "design/formeditor/LayoutZoom.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VCursor.h"

namespace {

constexpr int32_t kArrow = 0, kMoveCursor = 300, kMarkerCursor = 9009, kWidthMarkerCursor = 9008;
constexpr int32_t kEnterableCursor = 305, kNotEnterableCursor = 804, kHandCursor = 555;
// The zoom tool's: out with Shift, in without.
constexpr int32_t kZoomOutCursor = 559, kZoomInCursor = 560;
constexpr int32_t kUpDown = 9003, kLeftRight = 9004, kFallingDiagonal = 9005, kRisingDiagonal = 9006;

bool Inside(const TbRect& r, TbPoint p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

// The knobs run clockwise from the top-left corner: corners, then the middles of the sides.
int32_t KnobCursor(int16_t knob) {
  switch (knob) {
    case 1:
    case 5: return kFallingDiagonal;
    case 3:
    case 7: return kRisingDiagonal;
    case 2:
    case 6: return kUpDown;
    default: return kLeftRight;
  }
}

}  // namespace

int32_t LayoutCursorAt(LayoutEditor& e, TbPoint local, bool shift) {
  if (WidthMarkerAtWindowPoint(e, local)) return kWidthMarkerCursor;
  if (Inside(e.vRulerRect, local)) return MarkerAtWindowPoint(e, local) >= 0 ? kMarkerCursor : kArrow;
  if (!Inside(e.viewRect, local)) return kArrow;
  const TbPoint at = e.WindowToFormPoint(local);
  switch (e.CurrentTool()) {
    case kToolArrow: {
      if (MarkerAtWindowPoint(e, local) >= 0) return kMarkerCursor;
      int16_t knob = 0;
      if (KnobObjectAt(e, at, &knob)) return KnobCursor(knob);
      const LayoutObject* hit = e.ObjectAt(at);
      return hit && hit->selected && !shift ? kMoveCursor : kArrow;
    }
    case kToolEntryOrder: return FindEnterableObjectAt(e, at) ? kEnterableCursor : kNotEnterableCursor;
    case kToolHand: return kHandCursor;
    case kToolZoom: return shift ? kZoomOutCursor : kZoomInCursor;
    default: return kArrow;
  }
}

void ShowLayoutCursor(int32_t cursor) {
  FormEditorState& st = TheFormEditorState();
  // The number asked is kept even when it shows as the arrow (a program without the resource), so
  // that the resource is not looked for again at every rest.
  st.layoutCursor = cursor;
  const TbCursor* shape = nullptr;
  if (cursor >= 1 && cursor <= 4) {
    shape = TbGetCursor(int16_t(cursor));
  } else if (cursor > 4 && cursor <= INT16_MAX) {
    TbHandle resource = TbGetResource(TbFourCC("CURS"), int16_t(cursor));
    if (ReadCursorResource(resource, &st.layoutCursorShape)) shape = &st.layoutCursorShape;
    if (resource) TbReleaseResource(resource);
  }
  if (shape) TbSetCursor(shape);
  else TbInitCursor();
  st.layoutCursorShown = TbGetCurrentCursor();
}

void LayoutWindowsIdle() {
  FormEditorState& st = TheFormEditorState();
  LayoutWindowRecord* s = st.current;
  bool over = false;
  int32_t wanted = kArrow;
  // The editor's window in front, or its palette, which comes to the front when a tool is chosen.
  const TbWindowPtr front = TbFrontWindow();
  if (s && s->editor && s->window && (front == s->window || (front && front == s->palette))) {
    TbPoint global{};
    TbGetGlobalMouse(&global);
    TbWindowPtr under = nullptr;
    // The palette and other windows may lie over the editor's: the mouse must be on its content.
    if (TbFindWindow(global, &under) == kTbInContent && under == s->window) {
      TbPoint local = global;
      {
        PortScope port(s->window);
        TbGlobalToLocal(&local);
      }
      if (!Inside(s->editor->hBar.rect, local) && !Inside(s->editor->vBar.rect, local)) {
        over = true;
        wanted = LayoutCursorAt(*s->editor, local, VSystem::IsShiftKeyDown());
      }
    }
  }
  // What a drag showed, or another window, may have put another cursor up since.
  const bool replaced = TbGetCurrentCursor() != st.layoutCursorShown;
  if (over) {
    if (wanted != st.layoutCursor || replaced) ShowLayoutCursor(wanted);
  } else if (st.layoutCursor != kArrow) {
    // Set once as the mouse leaves; another window's own cursor is then its business.
    ShowLayoutCursor(kArrow);
  }
}
