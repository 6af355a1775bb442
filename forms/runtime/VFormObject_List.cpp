#include "forms/runtime/VFormObject_List.h"

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/system/VSystem.h"

namespace {

// The modifiers of the form's keys, as the list reads them.
constexpr uint16_t kFormShiftKey = 0x0200;

}  // namespace

HierList* VFormObject_List::GetBoundList() const {
  const int32_t reference = GetLongValue();
  HierList* list = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
  if (!list) return nullptr;
  const ObjectRect r = GetWindowRect();
  const TbRect bounds{r.top, r.left, r.bottom, r.right};
  const RuntimeObjectRecord& record = *GetRecord();
  // A list shown elsewhere before, or in another font, is laid out again before it is used here.
  if (bounds.top != list->boundsRect.top || bounds.left != list->boundsRect.left ||
      bounds.bottom != list->boundsRect.bottom || bounds.right != list->boundsRect.right ||
      (record.font > 0 && record.font != list->fontId) || (record.size > 0 && record.size != list->fontSize)) {
    list->boundsRect = bounds;
    if (record.font > 0) list->fontId = record.font;
    if (record.size > 0) list->fontSize = record.size;
    list->laidOut = 0;
  }
  return list;
}

void VFormObject_List::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  const ObjectRect r = GetWindowRect();
  if (HierList* list = GetBoundList()) {
    if (!list->laidOut) LayoutHierList(list, painter, false);
    list->enabled = IsDisabled() ? 0 : 1;
    DrawHierList(list, painter);
  }
  painter.SetLineRGB(RGB(128, 128, 128));
  painter.FrameRectCoords(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (GetContext()->GetFocusObject() == this) DrawFocusFrame(painter, r);
}

// The list takes the keys when its record makes it focusable.
bool VFormObject_List::CanTakeFocus(int16_t) const {
  return !IsDisabled() && !GetRecord()->IsHidden() && (GetRecord()->flags & kRecordFlagFocusable) != 0;
}

void VFormObject_List::GainFocus(int16_t how) {
  VFormObject::GainFocus(how);
  Invalidate();
}

bool VFormObject_List::LoseFocus(bool validate) {
  const bool answer = VFormObject::LoseFocus(validate);
  Invalidate();
  return answer;
}

void VFormObject_List::RaiseReports(HierList* list, bool doubleClick) {
  // Read before the first event runs: a method may change or dispose of the list.
  const bool collapsed = list->collapsedEvent, expanded = list->expandedEvent, selection = list->selectionEvent;
  const bool touched = list->touched;
  Invalidate();
  if (collapsed) PostFormEvent(kEventCollapse, 0);
  if (expanded) PostFormEvent(kEventExpand, 0);
  if (selection) PostFormEvent(kEventSelectionChange, 0);
  if (touched) PostFormEvent(doubleClick ? kEventDoubleClicked : kEventClicked, 0);
}

void VFormObject_List::HandleMouseDown(int32_t, int16_t v, int16_t h) {
  HierList* list = GetBoundList();
  if (!list || IsDisabled()) return;
  if (!list->laidOut) return;  // never drawn: nothing of it is on the screen to be pressed
  const bool doubleClick = ClickHierList(list, v, h, VSystem::GetTicks(), 0);
  RaiseReports(list, doubleClick);
}

bool VFormObject_List::HandleKey(uint8_t character, int16_t, uint16_t modifiers) {
  HierList* list = GetBoundList();
  if (!list || IsDisabled()) return false;
  // Keys typed ahead of the first draw are the user's all the same: the list is laid out for them.
  if (!list->laidOut) {
    VComputingPainter measuring;
    LayoutHierList(list, measuring, false);
  }
  KeyHierList(list, character, (modifiers & kFormShiftKey) ? kHierShiftKey : 0, VSystem::GetTicks());
  RaiseReports(list, false);
  return true;
}
