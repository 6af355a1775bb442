// VFormObject_Subform: the rows are a context of their own (the list form's objects, made once per
// form and drawn once per row), created when the form opens and placed over the object's
// rectangle; the bars lie outside it, right and below. A subform inside the rows of another list
// (a subform's own list form) gets no context: subforms do not nest.
#include "forms/runtime/VFormObject_Subform.h"

#include <algorithm>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/SubformServices.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormScroller.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

// The entry questions: item 10 asks to delete the selected records, 11 one record.
constexpr int16_t kEntryQuestionStrings = 27;
constexpr int16_t kDeleteSeveralRecords = 10;
constexpr int16_t kDeleteOneRecord = 11;
constexpr uint8_t kKeyBackspace = 8, kKeyDelete = 127, kKeyTab = 9, kKeyEscape = 0x1B, kKeyUp = 0x1E, kKeyDown = 0x1F;
constexpr int16_t kBorderWidths[4] = {0, 1, 2, 3};

}  // namespace

VFormObject_Subform::VFormObject_Subform(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : VFormObject(context, record, page) {}

VFormObject_Subform::~VFormObject_Subform() = default;

int16_t VFormObject_Subform::GetVerticalBarSpace() const {
  return (Settings().flags & kSubformVerticalBar) ? kScrollBarWidth : 0;
}

int16_t VFormObject_Subform::GetHorizontalBarSpace() const {
  return (Settings().flags & kSubformHorizontalBar) ? kScrollBarWidth : 0;
}

ObjectRect VFormObject_Subform::GetOuterRect() const {
  ObjectRect r = GetWindowRect();
  const int16_t border = kBorderWidths[std::clamp<int16_t>(GetRecord()->borderStyle, 0, 3)];
  r.right = int16_t(r.right + GetVerticalBarSpace() + border);
  r.bottom = int16_t(r.bottom + GetHorizontalBarSpace() + border);
  r.left = int16_t(r.left - border);
  r.top = int16_t(r.top - border);
  return r;
}

bool VFormObject_Subform::IsShownNow() const {
  if (GetRecord()->IsHidden()) return false;
  return GetPage() == 0 || GetPage() == GetContext()->GetCurrentPage();
}

void VFormObject_Subform::PlaceRows() {
  const ObjectRect r = GetWindowRect();
  fRows->SetContentRect(r);
  fRows->SetContentWidth(r.right - r.left);
}

void VFormObject_Subform::MakeScroller(bool horizontal, bool vertical) {
  auto* scroller = new VFormScroller(*fRows, vertical, horizontal, false);
  fRows->SetScroller(scroller);
  scroller->SyncVerticalBar();
  scroller->SyncHorizontalBar();
  if (GetRecord()->IsHidden()) scroller->ShowBars(false);
  scroller->Release();  // the context keeps its own reference
}

void VFormObject_Subform::Open() {
  if (!fRows && !dynamic_cast<VFormListContext*>(GetContext())) {
    fRows.reset(Installed<SubformServices>().createSubformContext(*GetContext(), *GetRecord()));
    if (fRows) {
      const SubformSettings& s = Settings();
      PlaceRows();
      fRows->SetSelectionMode(s.selectionMode == 2 ? 2 : 1);
      fRows->SetEnterable(fRows->Enterable() && (s.flags & kSubformEnterable) != 0);
      fRows->SetRowsDeletable((s.flags & kSubformRowsDeletable) != 0);
      fRows->ResetRows();
      ResetFormContent(*fRows);
    }
  }
  if (!fRows) return;
  MakeScroller((Settings().flags & kSubformHorizontalBar) != 0, (Settings().flags & kSubformVerticalBar) != 0);
  for (VFormObject* o : fRows->AllObjects()) o->DoOpen();
}

void VFormObject_Subform::Close() {
  if (!fRows) return;
  for (VFormObject* o : fRows->AllObjects()) o->DoClose();
  fRows->SetScroller(nullptr);
}

void VFormObject_Subform::SetEnterable(bool enterable) {
  RuntimeObjectRecord& r = *GetRecord();
  r.subform.flags = enterable ? uint16_t(r.subform.flags | kSubformEnterable)
                              : uint16_t(r.subform.flags & ~kSubformEnterable);
  if (fRows) fRows->SetEnterable(enterable);
}

void VFormObject_Subform::InvalidateOuterRect() const {
  if (VFormWindow* window = GetContext()->FindWindow()) window->InvalidateFormRect(GetOuterRect());
}

void VFormObject_Subform::SetScrollBars(bool horizontal, bool vertical) {
  SubformSettings& s = GetRecord()->subform;
  const bool hasHorizontal = (s.flags & kSubformHorizontalBar) != 0, hasVertical = (s.flags & kSubformVerticalBar) != 0;
  const bool rebuild = fRows && fRows->GetScroller() && (horizontal != hasHorizontal || vertical != hasVertical);
  // The place of the bars that go and of those that come.
  if (rebuild) InvalidateOuterRect();
  s.flags = uint16_t((s.flags & ~(kSubformHorizontalBar | kSubformVerticalBar)) |
                     (horizontal ? kSubformHorizontalBar : 0) | (vertical ? kSubformVerticalBar : 0));
  if (!rebuild) return;
  MakeScroller(horizontal, vertical);
  InvalidateOuterRect();
}

void VFormObject_Subform::ScrollToLine(int32_t line, bool force) {
  if (!fRows || !IsShownNow()) return;
  fRows->RequestScrollToRow(line <= 0 ? -1 : line - 1, force);
}

bool VFormObject_Subform::RefreshValue(bool) {
  if (fRows) fRows->ApplyScrollRequest();
  return false;
}

void VFormObject_Subform::HiddenChanged(bool hidden) {
  if (fRows && fRows->GetScroller()) fRows->GetScroller()->ShowBars(!hidden);
}

bool VFormObject_Subform::CanClear() const {
  return fRows && (Settings().flags & kSubformRowsDeletable) != 0 && fRows->SelectedRow() >= 0;
}

int32_t VFormObject_Subform::EditClear() {
  if (!CanClear()) return 0;
  const std::vector<int32_t> rows = fRows->SelectedRows();
  unsigned char question[256];
  GetIndexedString(question, kEntryQuestionStrings, rows.size() > 1 ? kDeleteSeveralRecords : kDeleteOneRecord);
  if (!ShowConfirmDialog(nullptr, question, nullptr, nullptr)) return 0;
  const int32_t deleted = fRows->DeleteRows(rows);
  if (deleted > 0) fRows->ResetRows();
  return deleted;
}

void VFormObject_Subform::EditSelectAll() {
  if (fRows) fRows->SelectAllRows();
}

void VFormObject_Subform::HandleWheel(int32_t notches, int16_t flags) {
  if (fRows && fRows->GetScroller()) fRows->GetScroller()->HandleWheel(notches, flags);
}

void VFormObject_Subform::Moved(const ObjectRect& last, const ObjectRect& current) {
  if (!fRows) return;
  const int16_t widthChange = int16_t((current.right - current.left) - (last.right - last.left));
  const int16_t heightChange = int16_t((current.bottom - current.top) - (last.bottom - last.top));
  if (widthChange != 0 || heightChange != 0) fRows->BeforeResize(widthChange, heightChange);
  PlaceRows();
  LayOutForm(*fRows, true);
  if (!IsShownNow()) return;
  for (VFormObject* o : fRows->AllObjects()) o->CheckMoved();
  if (fRows->GetScroller()) fRows->GetScroller()->Relayout();
}

void VFormObject_Subform::Draw(VPainter& painter) {
  if (!fRows || !IsShownNow()) return;
  PlaceRows();
  fRows->DrawRows(painter);
  const ObjectRect r = GetWindowRect();
  if (Settings().frame || GetRecord()->borderStyle > 0) {
    painter.SetLineRGB(RGB(128, 128, 128));
    painter.FrameRectCoords(r.left - 1, r.top - 1, r.right - r.left + 2, r.bottom - r.top + 2);
  }
  if (IsFocusObject()) DrawFocusFrame(painter, r);
  if (fRows->GetScroller()) fRows->GetScroller()->DrawBars(painter);
}

bool VFormObject_Subform::CanTakeFocus(int16_t) const {
  return fRows && IsShownNow() && !IsDisabledByCode() && (Settings().flags & kSubformFocusable) != 0;
}

bool VFormObject_Subform::HitTestVisible(int16_t v, int16_t h) const {
  if (!IsShownNow()) return false;
  if (GetWindowRect().Contains(v, h)) return true;
  return fRows && fRows->GetScroller() && fRows->GetScroller()->IsOnBar(v, h);
}

void VFormObject_Subform::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) {
  if (!fRows) return;
  if (fRows->GetScroller() && fRows->GetScroller()->TrackClick(v, h)) return;
  if (fRows->EnteredRow() >= 0) {
    // A click in the entered row goes to its object; elsewhere the row is left first.
    if (fRows->RowAtPoint(v, h) == fRows->EnteredRow()) {
      if (VFormObject* o = fRows->ObjectAtPoint(v, h, true)) {
        fRows->SetFocusObject(o, kFocusByClick);
        o->HandleMouseDown(clickCount, v, h);
      }
      return;
    }
    if (!fRows->LeaveEnteredRow(true)) return;
  }
  fRows->ClickRows(v, h, clickCount);
  PostFormEvent(clickCount > 1 ? kEventDoubleClicked : kEventClicked, 0);
}

// A thumb held follows the mouse while the button stays down; a release the form did not see
// (outside its window) still lets it go, the idle pass asking for the button's state.
bool VFormObject_Subform::WantsMouseStillDown() const {
  return fRows && fRows->GetScroller() && fRows->GetScroller()->IsThumbHeld();
}

void VFormObject_Subform::MouseStillDown(int16_t v, int16_t h) {
  if (WantsMouseStillDown()) fRows->GetScroller()->FollowThumb(v, h);
}

void VFormObject_Subform::MouseUp(int16_t v, int16_t h) {
  if (!WantsMouseStillDown()) return;
  fRows->GetScroller()->FollowThumb(v, h);
  fRows->GetScroller()->ReleaseThumb();
}

void VFormObject_Subform::Idle(bool mouseDown) {
  if (!mouseDown && WantsMouseStillDown() && !TbButton()) fRows->GetScroller()->ReleaseThumb();
}

// Keys of the entered row go to its focus object; Tab moves through the row's objects, on to the
// next row, and past the last row leaves the subform; the arrows enter the adjacent row, Escape
// leaves the row dropping its changes.
bool VFormObject_Subform::EnteredRowKey(uint8_t character, int16_t keyType, uint16_t modifiers) {
  const int32_t row = fRows->EnteredRow();
  if (character == kKeyTab) {
    const bool forward = (modifiers & kTbShiftKey) == 0;
    if (fRows->MoveInEnteredRow(forward)) return true;
    // A refused row keeps the focus: its alert was shown once, here.
    if (!fRows->LeaveEnteredRow(true)) return true;
    const int32_t next = row + (forward ? 1 : -1);
    return next >= 0 && next < fRows->RowCount() && fRows->EnterRowInPlace(next);
  }
  if (character == kKeyEscape) {
    fRows->LeaveEnteredRow(false);
    return true;
  }
  // The arrows enter the row above or below, as they move the selection outside entry.
  if (character == kKeyUp || character == kKeyDown) {
    const int32_t next = row + (character == kKeyDown ? 1 : -1);
    if (next >= 0 && next < fRows->RowCount()) fRows->EnterRowInPlace(next);
    return true;
  }
  VFormObject* focus = fRows->GetFocusObject();
  return focus && focus->DoHandleKey(character, keyType, modifiers);
}

bool VFormObject_Subform::HandlesTab() const { return fRows && fRows->EnteredRow() >= 0; }

bool VFormObject_Subform::HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) {
  if (fRows && fRows->EnteredRow() >= 0) return EnteredRowKey(character, keyType, modifiers);
  if (!fRows || character == kKeyTab) return false;
  if (character == kKeyBackspace || character == kKeyDelete) {
    EditClear();
    return true;
  }
  if (fRows->RowKey(character)) return true;
  if (fRows->GetScroller()) fRows->GetScroller()->HandleKey(keyType);
  return false;
}

void VFormObject_Subform::GainFocus(int16_t how) {
  if (fRows && fRows->SelectedRow() >= 0) fRows->InvalidateRows();
  PostFormEvent(kEventGettingFocus, 0);
  // From the keyboard, an enterable subform with rows starts on its first row: entered in place when
  // its rows have an object that takes the focus.
  if (fRows && how == kFocusByTab && fRows->Enterable() && fRows->RowCount() > 0) {
    if (fRows->RowFocusObjects().empty() || !fRows->EnterRowInPlace(0)) {
      if (fRows->SelectedRow() < 0) fRows->SelectRow(0);
    }
  }
  Invalidate();
}

// What leaving with validation checks is done by Validate, which runs first: the row then ends
// without checking again, so a refusal is told once.
bool VFormObject_Subform::Validate(int16_t) { return !fRows || fRows->ValidateEnteredRecord(); }

bool VFormObject_Subform::LoseFocus(bool validate) {
  if (fRows && fRows->EnteredRow() >= 0) fRows->LeaveEnteredRow(false);
  if (fRows && fRows->SelectedRow() >= 0) fRows->InvalidateRows();
  if (validate) PostFormEvent(kEventLosingFocus, 2);
  Invalidate();
  return true;
}

void VFormObject_Subform::LoadValue(bool) {
  if (!fRows) return;
  fRows->LeaveEnteredRow(false);
  fRows->ResetRows();
}
