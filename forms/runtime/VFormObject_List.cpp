/*
 * Shows a hierarchical list inside a form's rectangle, passes presses, keys and idle time to the
 * list code, and turns the flags the list sets into form events. Drawing and input go through
 * GetBoundList, which resolves the variable's reference afresh, because a form method may have
 * disposed of the list or named another since. Input handlers take a look at the list, let the
 * list code act, then leave redrawing and events to RaiseReports. Editing runs the other way: the
 * list calls back through ListAreaEditorServices into the area recorded as showing it, where a
 * non-null fEditItem means an edit is running.
 */
#include "forms/runtime/VFormObject_List.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// The modifiers of the form's keys, as the list reads them.
constexpr uint16_t kFormCommandKey = 0x0100, kFormShiftKey = 0x0200, kFormOptionKey = 0x0800;
constexpr uint8_t kKeyBackspace = 8, kKeyDelete = 127;
constexpr uint8_t kFirstPrintable = 32;
// Item texts travel as Pascal strings, whose single length byte can count no further than this.
constexpr size_t kLongestItemText = 255;

// The page is raised to at least 1, so the bar code is never handed a zero or negative page.
BarPosition BarOf(const HierList* list) {
  BarPosition position;
  position.first = list->topLine;
  position.most = list->scrollBarMaximum;
  position.page = std::max<int32_t>(list->scrollBarPage, 1);
  return position;
}

// Translates bit by bit and drops every other bit: 0x0A00, shift with option, becomes
// kHierShiftKey | kHierOptionKey.
uint16_t ListModifiers(uint16_t modifiers) {
  return uint16_t(((modifiers & kFormShiftKey) ? kHierShiftKey : 0) | ((modifiers & kFormCommandKey) ? kHierCommandKey : 0) |
                  ((modifiers & kFormOptionKey) ? kHierOptionKey : 0));
}

}  // namespace

VFormObject_List::~VFormObject_List() {
  // The list can be disposed of before the area goes, so the pointer is checked before it is used.
  if (IsValidHierList(fShown)) DetachHierListFromFormObject(fShown, this);
}

// Const for its callers, yet it moves the attachment and rewrites the mutable fShown. Null means
// no live list or one that could not be attached, and a pointer got earlier must be compared with
// a new call's answer after any event has run.
HierList* VFormObject_List::GetBoundList() const {
  const int32_t reference = GetLongValue();
  HierList* list = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
  // The list shown before, when the variable names another now, is free for other areas.
  if (fShown && fShown != list && IsValidHierList(fShown)) DetachHierListFromFormObject(fShown, this);
  // Cleared before attaching, so that a refused attachment leaves no list for the destructor to
  // detach.
  fShown = nullptr;
  if (!list || !AttachHierListToFormObject(list, this)) return nullptr;
  fShown = list;
  BindList(list);
  return list;
}

void VFormObject_List::BindList(HierList* list) const {
  // This runs at each GetBoundList, so values are compared before they are stored. Clearing
  // laidOut every time would make HandleMouseDown ignore every press.
  const ObjectRect r = GetWindowRect();
  const TbRect bounds{r.top, r.left, r.bottom, r.right};
  const RuntimeObjectRecord& record = *GetRecord();
  // A list shown elsewhere before, or in another font, is laid out again before it is used here.
  if (bounds.top != list->boundsRect.top || bounds.left != list->boundsRect.left ||
      bounds.bottom != list->boundsRect.bottom || bounds.right != list->boundsRect.right ||
      (record.font > 0 && record.font != list->fontId) || (record.size > 0 && record.size != list->fontSize)) {
    list->boundsRect = bounds;
    // A font or size of 0 or less in the record leaves the list's own: font 0 with size 12 on a
    // list of size 9 changes the size alone.
    if (record.font > 0) list->fontId = record.font;
    if (record.size > 0) list->fontSize = record.size;
    list->laidOut = 0;
  }
  if (list->scrollBarWidth != kFormBarWidth) {
    list->scrollBarWidth = kFormBarWidth;
    list->laidOut = 0;
  }
  // Items are edited only in an area the entry settings make enterable.
  list->editable = record.entry && record.entry->enterable ? 1 : 0;
}

// Refuses when nothing is selected or an edit is already running, so a second request cannot
// overwrite text being typed.
bool VFormObject_List::BeginEdit(HierList* list) {
  HierItem item = GetHierListSelectedItem(list);
  if (!item || fEditItem) return false;
  unsigned char text[256];
  GetHierListItemText(item, text);
  fEditItem = item;
  // Byte 0 is the length and the characters start at byte 1.
  fEditText.assign(reinterpret_cast<const char*>(text + 1), text[0]);
  fEditReplaces = true;
  Invalidate();
  return true;
}

// Stores the text but leaves the edit open; EndEdit is what clears fEditItem. Comparing pointers
// with the current selection avoids touching an item that may no longer exist.
bool VFormObject_List::SaveEdit(HierList* list) {
  // The item may have gone while it was edited (a method cleared the list): the text goes nowhere.
  if (!fEditItem || !list || GetHierListSelectedItem(list) != fEditItem) return false;
  unsigned char text[256];
  const size_t length = std::min(fEditText.size(), kLongestItemText);
  text[0] = uint8_t(length);
  std::memcpy(text + 1, fEditText.data(), length);
  SetHierListItemText(list, fEditItem, text);
  MarkHierListChanged(list);
  return true;
}

// The answer is keep itself once an edit was running, so a dropped edit gives false just as no
// edit does. EndAreaEdit tells the two apart.
bool VFormObject_List::EndEdit(HierList* list, bool keep) {
  if (!fEditItem) return false;
  if (keep) SaveEdit(list);
  fEditItem = nullptr;
  fEditText.clear();
  Invalidate();
  return keep;
}

bool VFormObject_List::ReportEdited(HierList* list) {
  if (!list || list->editedLine == 0) return false;
  // The flag is cleared before the event goes out, because the method it runs may dispose of the
  // list or come back here. The list is not touched after the post.
  list->editedLine = 0;
  PostFormEvent(kEventDataChange, 0);
  return true;
}

// With "Paris" just opened and still highlighted, typing L leaves "L" and Backspace leaves
// nothing; after that first key, Backspace removes one character. A character past the 255th is
// swallowed, still answering true.
bool VFormObject_List::TypeInEdit(uint8_t character) {
  if (character == kKeyBackspace || character == kKeyDelete) {
    if (fEditReplaces) fEditText.clear();
    else if (!fEditText.empty()) fEditText.pop_back();
  } else if (character >= kFirstPrintable) {
    if (fEditReplaces) fEditText.clear();
    if (fEditText.size() < kLongestItemText) fEditText.push_back(char(character));
  } else {
    // Other control characters are not the editor's, and the highlight stays as it was.
    return false;
  }
  fEditReplaces = false;
  Invalidate();
  return true;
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
  // Inset by one pixel on each side, so the inversion leaves the box's black frame alone.
  if (fEditReplaces && !fEditText.empty()) painter.InvertRectCoords(box.left + 1, box.top + 1, width - 2, height - 2);
}

void VFormObject_List::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  if (HierList* list = GetBoundList()) {
    // Layout needs a painter to measure with, so a list marked as not laid out waits until here or
    // until the first key.
    if (!list->laidOut) LayoutHierList(list, painter, false);
    list->enabled = IsDisabled() ? 0 : 1;
    DrawHierList(list, painter);
    if (fEditItem) DrawEdit(list, painter);
    // The bar's figures are refreshed before BarOf reads them. An empty bar rectangle means there
    // is no bar to draw.
    UpdateHierListScrollBar(list);
    const TbRect& bar = list->scrollBarRect;
    if (bar.right > bar.left) DrawVerticalBar(painter, ObjectRect{bar.top, bar.left, bar.bottom, bar.right}, BarOf(list));
  }
  DrawListFrame(painter);
}

void VFormObject_List::DrawListFrame(VPainter& painter) {
  const ObjectRect r = GetWindowRect();
  painter.SetLineRGB(RGB(128, 128, 128));
  painter.FrameRectCoords(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (IsFocusObject() && !fEditItem) DrawFocusFrame(painter, r);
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
  // validate decides whether the typed text is stored or dropped. The event is posted only for an
  // edit that was running and was to be kept.
  if (EndEdit(GetBoundList(), validate)) PostFormEvent(kEventDataChange, 0);
  Invalidate();
  return answer;
}

void VFormObject_List::Moved(const ObjectRect&, const ObjectRect&) {
  // An object on page 0 passes whatever the current page is; one on another page than the current
  // is left until GetBoundList is next called for it.
  if (GetPage() != 0 && GetPage() != GetContext()->GetCurrentPage()) return;
  // This call already moves the list into the new rectangle, through BindList, before the top line
  // is fitted to it.
  HierList* list = GetBoundList();
  if (!list) return;
  if (FitHierListTopLine(list)) Invalidate();
}

void VFormObject_List::Idle(bool mouseDown) {
  // The list gets no idle time while the button is down or an item is being edited.
  if (mouseDown || fEditItem) return;
  if (HierList* list = GetBoundList()) HierListIdle(list, VSystem::GetTicks());
}

// A change of the selected line alone redraws those two lines at once; anything else, or a change the
// events' methods make, the whole list at the next drawing.
void VFormObject_List::RaiseReports(HierList* list, bool doubleClick, const HierListLook& before) {
  // Read before the first event runs: a method may change or dispose of the list.
  const bool collapsed = list->collapsedEvent, expanded = list->expandedEvent, selection = list->selectionEvent;
  const bool touched = list->touched;
  // The test stops before drawing when an edit is wanted or running, as the edit box then needs
  // the whole list redrawn.
  const bool linesOnly = !list->editRequested && !fEditItem && RedrawSelectedLines(list, before);
  // Taken after the redraw and before the events, so the comparison at the end finds only what the
  // methods changed. There GetBoundList is asked first, so a list that is gone is never looked at.
  const HierListLook shown = LookAtHierList(list);
  if (!linesOnly) Invalidate();
  if (collapsed) PostFormEvent(kEventCollapse, 0);
  if (expanded) PostFormEvent(kEventExpand, 0);
  if (selection) PostFormEvent(kEventSelectionChange, 0);
  if (touched) PostFormEvent(doubleClick ? kEventDoubleClicked : kEventClicked, 0);
  if (linesOnly && (GetBoundList() != list || !(LookAtHierList(list) == shown))) Invalidate();
}

// Without a window, a visible object or a painter it answers false, and the caller invalidates
// instead. A painter once obtained must be released before returning.
bool VFormObject_List::RedrawSelectedLines(HierList* list, const HierListLook& before) {
  VFormWindow* window = GetContext()->FindWindow();
  VFormView* view = window ? window->GetView() : nullptr;
  VPainter* painter = view && !GetRecord()->IsHidden() ? view->GetPainter() : nullptr;
  if (!painter) return false;
  const bool drawn = RedrawHierListSelectionChange(list, *painter, before);
  view->ReleasePainter();
  return drawn;
}

void VFormObject_List::HandleMouseDown(int32_t, int16_t v, int16_t h) {
  HierList* list = GetBoundList();
  if (!list || IsDisabled()) return;
  if (!list->laidOut) return;  // never drawn: nothing of it is on the screen to be pressed
  const TbRect& bar = list->scrollBarRect;
  const ObjectRect place{bar.top, bar.left, bar.bottom, bar.right};
  if (place.Contains(v, h)) {
    // The bar scrolls and chooses nothing.
    UpdateHierListScrollBar(list);
    // Part and position come from the same refreshed figures, so the press is judged against the
    // bar as the list now stands.
    HierListScrollAction(list, VerticalBarPartAt(place, BarOf(list), v), list->topLine);
    Invalidate();
    return;
  }
  if (IsHierListEditing(list)) {
    TbEventRecord press{};
    press.what = kTbMouseDown;
    press.where = {v, h};
    if (!HierListEditorEventFilter(list, press)) return;  // a press in the box stays with the edit
    if (ReportEdited(list) && !GetBoundList()) return;    // the method disposed of the list
  }
  const HierListLook before = LookAtHierList(list);
  const bool doubleClick = ClickHierList(list, v, h, VSystem::GetTicks(), 0);
  // Read now because the events raised below may dispose of the list. The edit itself opens after
  // them, and only if the same list is still shown.
  const bool edit = list->editRequested != 0;
  // The selected line may be dragged away before its reports go out.
  if (StartListDrag(*this, v, h) && GetBoundList() != list) return;
  RaiseReports(list, doubleClick, before);
  if (edit && GetBoundList() == list) BeginHierListEdit(list);
}

bool VFormObject_List::HandleKey(uint8_t character, int16_t, uint16_t modifiers) {
  HierList* list = GetBoundList();
  if (!list || IsDisabled()) return false;
  ScrollObjectIntoView();
  // Keys typed ahead of the first draw are the user's all the same: the list is laid out for them.
  if (!list->laidOut) {
    // No window painter is at hand here, so one that serves for measuring stands in for it.
    VComputingPainter measuring;
    LayoutHierList(list, measuring, false);
  }
  if (IsHierListEditing(list)) {
    TbEventRecord key{};
    key.what = kTbKeyDown;
    key.message = character;
    // A key the editor's filter does not take goes on to the list as an ordinary key.
    if (!HierListEditorEventFilter(list, key)) KeyHierList(list, character, ListModifiers(modifiers), VSystem::GetTicks());
    ReportEdited(list);
    return true;
  }
  const HierListLook before = LookAtHierList(list);
  KeyHierList(list, character, ListModifiers(modifiers), VSystem::GetTicks());
  const bool edit = list->editRequested != 0;
  RaiseReports(list, false, before);
  if (edit && GetBoundList() == list) BeginHierListEdit(list);
  return true;
}

namespace {

// GetBoundList attaches a list with this object as its formObject, so the cast holds only while
// list areas alone do so. Null when no area shows the list, which each caller tests.
VFormObject_List* AreaShowing(const HierList* list) {
  return const_cast<VFormObject_List*>(static_cast<const VFormObject_List*>(list->formObject));
}

bool BeginAreaEdit(HierList* list) {
  VFormObject_List* area = AreaShowing(list);
  return area && area->BeginEdit(list);
}

// True whenever an edit was running: EndEdit answers false for a dropped one, and the last test
// turns that into true.
bool EndAreaEdit(HierList* list, bool keep) {
  VFormObject_List* area = AreaShowing(list);
  return area && area->IsEditingItem() && (area->EndEdit(list, keep) || !keep);
}

bool SaveAreaEdit(HierList* list) {
  VFormObject_List* area = AreaShowing(list);
  return area && area->SaveEdit(list);
}

bool AreaIsEditing(const HierList* list) {
  const VFormObject_List* area = AreaShowing(list);
  return area && area->IsEditingItem();
}

bool TypeInAreaEdit(HierList* list, uint8_t character) {
  VFormObject_List* area = AreaShowing(list);
  return area && area->TypeInEdit(character);
}

}  // namespace

// These are plain functions that carry no object; each finds its area through the list it is
// given.
HierListEditorServices ListAreaEditorServices() {
  return {
      .beginEdit = BeginAreaEdit,
      .endEdit = EndAreaEdit,
      .saveEdit = SaveAreaEdit,
      .isEditing = AreaIsEditing,
      .typeInEditor = TypeInAreaEdit,
  };
}
