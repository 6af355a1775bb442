// LayoutEditorNudge: the arrow keys' steps. An object is kept back only when the whole of it would
// leave the form above or to the left; partly outside it still moves, as the mouse cannot take it.
#include <algorithm>
#include <cstdint>

#include "design/formeditor/LayoutEditor.h"

bool LayoutEditor::NudgeSelection(int16_t dh, int16_t dv, bool resize) {
  if (!HasSelection() || !MayNudgeSelection()) return false;
  BeginUndoStep(resize ? "Size" : "Move");
  for (LayoutObject* o = GetLayoutObjectAt(-1); o; o = o->next) {
    if (!o->selected) continue;
    const TbRect& b = o->bounds;
    if (resize) {
      int16_t width = int16_t(std::clamp<int32_t>(b.right - b.left + dh, 0, 32000));
      int16_t height = int16_t(std::clamp<int32_t>(b.bottom - b.top + dv, 0, 32000));
      o->ConstrainSize(&width, &height, false);
      o->SetBounds(TbRect{b.top, b.left, int16_t(b.top + height), int16_t(b.left + width)});
    } else if (int32_t(b.bottom) + dv > 0 && int32_t(b.right) + dh > 0) {
      o->MoveBy(dh, dv);
    }
  }
  SetModified();
  return true;
}
