#include "forms/runtime/VFormObject_List.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// The modifiers of the form's keys, as the list reads them.
constexpr uint16_t kFormCommandKey = 0x0100, kFormShiftKey = 0x0200, kFormOptionKey = 0x0800;
constexpr uint8_t kKeyEnter = 3, kKeyBackspace = 8, kKeyReturn = 13, kKeyEscape = 27, kKeyDelete = 127;
constexpr uint8_t kFirstPrintable = 32;
constexpr size_t kLongestItemText = 255;
constexpr int16_t kEditOutset = 2;

uint16_t ListModifiers(uint16_t modifiers) {
  return uint16_t(((modifiers & kFormShiftKey) ? kHierShiftKey : 0) | ((modifiers & kFormCommandKey) ? kHierCommandKey : 0) |
                  ((modifiers & kFormOptionKey) ? kHierOptionKey : 0));
}

}  // namespace

VFormObject_List::~VFormObject_List() {
  if (IsValidHierList(fShown)) DetachHierListFromFormObject(fShown, this);
}

HierList* VFormObject_List::GetBoundList() const {
  const int32_t reference = GetLongValue();
  HierList* list = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
  // The list shown before, when the variable names another now, is free for other areas.
  if (fShown && fShown != list && IsValidHierList(fShown)) DetachHierListFromFormObject(fShown, this);
  fShown = nullptr;
  if (!list || !AttachHierListToFormObject(list, this)) return nullptr;
  fShown = list;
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
  // Items are edited only in an area the entry settings make enterable.
  list->editable = record.entry && record.entry->enterable ? 1 : 0;
  return list;
}

void VFormObject_List::BeginEdit(HierList* list) {
  HierItem item = GetHierListSelectedItem(list);
  if (!item || fEditItem) return;
  SetHierListMultiSelectActive(list, false);
  ScrollHierListToSelection(list);
  unsigned char text[256];
  GetHierListItemText(item, text);
  fEditItem = item;
  fEditText.assign(reinterpret_cast<const char*>(text + 1), text[0]);
  fEditReplaces = true;
  Invalidate();
}

bool VFormObject_List::EndEdit(HierList* list, bool keep) {
  if (!fEditItem) return false;
  HierItem item = fEditItem;
  fEditItem = nullptr;
  // The item may have gone while it was edited (a method cleared the list): the text goes nowhere.
  if (keep && list && GetHierListSelectedItem(list) == item) {
    unsigned char text[256];
    const size_t length = std::min(fEditText.size(), kLongestItemText);
    text[0] = uint8_t(length);
    std::memcpy(text + 1, fEditText.data(), length);
    SetHierListItemText(list, item, text);
    MarkHierListChanged(list);
  }
  fEditText.clear();
  Invalidate();
  return keep;
}

void VFormObject_List::TypeInEdit(uint8_t character) {
  if (character == kKeyBackspace || character == kKeyDelete) {
    if (fEditReplaces) fEditText.clear();
    else if (!fEditText.empty()) fEditText.pop_back();
  } else if (character >= kFirstPrintable) {
    if (fEditReplaces) fEditText.clear();
    if (fEditText.size() < kLongestItemText) fEditText.push_back(char(character));
  } else {
    return;
  }
  fEditReplaces = false;
  Invalidate();
}

// The box over the line's text: the text typed so far, all of it highlighted until the first key.
void VFormObject_List::DrawEdit(HierList* list, VPainter& painter) {
  TbRect box{};
  if (!GetHierListEditRect(list, &box)) return;
  const int32_t width = box.right - box.left, height = box.bottom - box.top;
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.FillRectCoords(box.left, box.top, width, height);
  painter.SetLineRGB(RGB(0, 0, 0));
  painter.FrameRectCoords(box.left, box.top, width, height);
  VStr<255> text;
  text.FromCString(fEditText.c_str(), kCharSetMac);
  painter.SetFontByNumber(list->fontId);
  painter.SetFontSize(list->fontSize, false);
  painter.SetStyle(0);
  painter.SetTextRGB(RGB(0, 0, 0));
  painter.DrawTextInBox(text, 0, 1, box.left + 2, box.top, width - 4, height, true);
  if (fEditReplaces && !fEditText.empty()) painter.InvertRectCoords(box.left + 1, box.top + 1, width - 2, height - 2);
}

void VFormObject_List::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  const ObjectRect r = GetWindowRect();
  if (HierList* list = GetBoundList()) {
    if (!list->laidOut) LayoutHierList(list, painter, false);
    list->enabled = IsDisabled() ? 0 : 1;
    DrawHierList(list, painter);
    if (fEditItem) DrawEdit(list, painter);
  }
  painter.SetLineRGB(RGB(128, 128, 128));
  painter.FrameRectCoords(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (IsFocusObject()) DrawFocusFrame(painter, r);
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
  if (EndEdit(GetBoundList(), validate)) PostFormEvent(kEventDataChange, 0);
  Invalidate();
  return answer;
}

void VFormObject_List::Idle(bool mouseDown) {
  if (mouseDown || fEditItem) return;
  HierList* list = GetBoundList();
  if (list && HierListIdle(list, VSystem::GetTicks())) BeginEdit(list);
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
  if (fEditItem) {
    TbRect box{};
    if (GetHierListEditRect(list, &box) && v >= box.top - kEditOutset && v < box.bottom + kEditOutset &&
        h >= box.left - kEditOutset && h < box.right + kEditOutset)
      return;  // a press in the box stays with the edit
    if (EndEdit(list, true)) PostFormEvent(kEventDataChange, 0);
    if (!GetBoundList()) return;  // the method disposed of the list
  }
  const bool doubleClick = ClickHierList(list, v, h, VSystem::GetTicks(), 0);
  const bool edit = list->editRequested != 0;
  // The selected line may be dragged away before its reports go out.
  if (StartListDrag(*this, v, h) && GetBoundList() != list) return;
  RaiseReports(list, doubleClick);
  if (edit && GetBoundList() == list) BeginEdit(list);
}

bool VFormObject_List::HandleKey(uint8_t character, int16_t, uint16_t modifiers) {
  HierList* list = GetBoundList();
  if (!list || IsDisabled()) return false;
  // Keys typed ahead of the first draw are the user's all the same: the list is laid out for them.
  if (!list->laidOut) {
    VComputingPainter measuring;
    LayoutHierList(list, measuring, false);
  }
  if (fEditItem) {
    if (character == kKeyReturn || character == kKeyEnter) {
      if (EndEdit(list, true)) PostFormEvent(kEventDataChange, 0);
    } else if (character == kKeyEscape) {
      EndEdit(list, false);
    } else {
      TypeInEdit(character);
    }
    return true;
  }
  KeyHierList(list, character, ListModifiers(modifiers), VSystem::GetTicks());
  const bool edit = list->editRequested != 0;
  RaiseReports(list, false);
  if (edit && GetBoundList() == list) BeginEdit(list);
  return true;
}
