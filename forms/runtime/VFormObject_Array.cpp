/*
 * Draws the elements of a bound array as rows of text with the current element highlighted, and
 * lets areas linked through their records scroll and choose together. The current element is kept
 * in the array itself, so drawing and presses fetch the value each time, while each area keeps its
 * own fFirstLine, the number of elements scrolled off above. Scrolling sets fFirstLine and then
 * calls SyncLinkedAreas, which clamps it and carries it, with the current element, to the other
 * areas of the driven chain. A press stores its choice in each array of that chain before the
 * event is posted.
 */
#include "forms/runtime/VFormObject_Array.h"

#include <algorithm>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/ObjectTextLanguage.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// The highlight of the current element: the selection colour over white, and white text on it.
constexpr COLORREF kHighlightBack = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr int16_t kTextInset = 3;

int16_t Height(const ObjectRect& r) { return int16_t(r.bottom - r.top); }

}  // namespace

// The record's own height or the measured one is kept in fLineHeight and returned from then on.
// The estimate made without a painter is not kept, so a later drawing can still measure: size 12
// gives 16 until then.
int16_t VFormObject_Array::GetLineHeight(VPainter* painter) const {
  if (fLineHeight > 0) return fLineHeight;
  const RuntimeObjectRecord& record = *GetRecord();
  if (record.lineHeight > 0) return fLineHeight = record.lineHeight;
  // Until the first drawing measures the font.
  if (!painter) return int16_t((record.size > 0 ? record.size : kDefaultFontSize) + 4);
  SetRecordFont(*painter, record);
  return fLineHeight = FontLineHeight(*painter);
}

bool VFormObject_Array::WantsVerticalBar(const RuntimeObjectRecord& record) {
  return record.entry && record.entry->verticalScrollBar;
}

// Walks the records from the chain's head. Records without a run-time object of this class are
// skipped, and a record without a head gives an empty list, so callers must allow for this area
// not being in it.
std::vector<VFormObject_Array*> VFormObject_Array::LinkedAreas() const {
  std::vector<VFormObject_Array*> areas;
  for (const RuntimeObjectRecord* r = GetRecord()->areaHead; r; r = r->linkedArea)
    if (auto* area = dynamic_cast<VFormObject_Array*>(r->runtime)) areas.push_back(area);
  return areas;
}

// The nearest area at or before this one in the chain whose record asks for the bar drives it and
// those after it; one before every such area has none, and its chain is empty. A chain where no area
// asks (older and compiled forms keep no entry settings, so no flag) is driven by its first area, as
// a lone area drives itself.
VFormObject_Array* VFormObject_Array::FindDrivingArea() const {
  std::vector<VFormObject_Array*> areas = LinkedAreas();
  const auto self = std::find(areas.begin(), areas.end(), this);
  if (self == areas.end()) return const_cast<VFormObject_Array*>(this);
  const auto asks = [](VFormObject_Array* area) { return WantsVerticalBar(*area->GetRecord()); };
  if (std::none_of(areas.begin(), areas.end(), asks)) return areas.front();
  // The reverse search starts at this area itself and goes towards the head. With areas A, B, C
  // where only B asks, C and B find B, and A finds none.
  const auto driving = std::find_if(std::make_reverse_iterator(std::next(self)), areas.rend(), asks);
  return driving == areas.rend() ? nullptr : *driving;
}

std::vector<VFormObject_Array*> VFormObject_Array::DrivenChain() const {
  VFormObject_Array* driving = FindDrivingArea();
  if (!driving) return {};
  std::vector<VFormObject_Array*> areas = LinkedAreas();
  const auto from = std::find(areas.begin(), areas.end(), driving);
  if (from == areas.end()) return {driving};
  return std::vector<VFormObject_Array*>(from, areas.end());
}

// The receiving end of SyncLinkedAreas: it must not call that method back, or linked areas would
// keep updating each other. The current element is limited to this area's own array, so 8 becomes
// 5 in an array of five.
void VFormObject_Array::SetFirstLineAndCurrent(int32_t firstLine, int32_t current) {
  LangValue array;
  if (GetValue(array) && IsChoiceArray(array.tag)) {
    const int32_t chosen = std::clamp(current, 0, HeldElementCount(array));
    if (chosen != array.array.current) StoreArrayCurrentElement(chosen);
  }
  fFirstLine = firstLine;
  SyncScrollBar(false);
  Invalidate();
}

void VFormObject_Array::SyncLinkedAreas(bool keepCurrentVisible) {
  SyncScrollBar(keepCurrentVisible);
  LangValue array;
  const int32_t current = GetValue(array) && IsChoiceArray(array.tag) ? array.array.current : 0;
  for (VFormObject_Array* area : DrivenChain()) {
    LangValue held;
    if (area == this) continue;
    // An area already in step is left alone, which spares it a store and a redraw.
    const bool same = area->fFirstLine == fFirstLine && area->GetValue(held) && held.array.current == current;
    if (!same) area->SetFirstLineAndCurrent(fFirstLine, current);
  }
}

int32_t VFormObject_Array::ElementCount() const {
  LangValue array;
  return GetValue(array) ? HeldElementCount(array) : 0;
}

// Only rows that fit entirely count, and at least 1: a height of 100 with lines of 16 gives 6.
int32_t VFormObject_Array::WholeLines() const { return std::max(Height(GetWindowRect()) / GetLineHeight(), 1); }

void VFormObject_Array::SyncScrollBar(bool keepCurrentVisible) {
  const int32_t visible = WholeLines();
  if (keepCurrentVisible) {
    LangValue array;
    const int32_t current = GetValue(array) && IsChoiceArray(array.tag) ? array.array.current : 0;
    // With 6 whole lines and nothing scrolled, current element 9 moves the first line to 3,
    // showing 4 to 9. An element above the view becomes the top row.
    if (current > 0 && current <= fFirstLine) fFirstLine = current - 1;
    else if (current > fFirstLine + visible) fFirstLine = current - visible;
  }
  // Ten elements in 6 lines allow a first line of 4 at most; an array that fits entirely always
  // starts at 0.
  fFirstLine = std::clamp(fFirstLine, 0, std::max(ElementCount() - visible, 0));
}

// A press chooses without the entry focus, and no key is the area's: Tab passes it by, as it does
// every active object that is not entered or pressed.
bool VFormObject_Array::CanTakeFocus(int16_t) const { return false; }

// The bar asked for is noted in the record, which keeps it when the bar is refused again: the area
// shows it once more at the next opening.
void VFormObject_Array::ShowScrollBars(bool, bool vertical) {
  if (fVerticalBar == vertical) return;
  if (vertical) {
    RuntimeObjectRecord& record = *GetRecord();
    if (!record.entry) record.entry = EntryControls{};
    record.entry->verticalScrollBar = true;
    // On a page not shown, only the request is noted in the record.
    if (GetPage() == 0 || GetPage() == GetContext()->GetCurrentPage()) CreateScrollBar();
  } else {
    fVerticalBar = false;
  }
  Invalidate();
}

void VFormObject_Array::CreateScrollBar() {
  if (fVerticalBar || !WantsVerticalBar(*GetRecord())) return;
  fVerticalBar = true;
  SyncScrollBar(false);
}

void VFormObject_Array::Open() { CreateScrollBar(); }

void VFormObject_Array::Close() { fVerticalBar = false; }

void VFormObject_Array::HandleWheel(int32_t notches) {
  const std::vector<VFormObject_Array*> chain = DrivenChain();
  if (chain.empty()) return;
  // The driving area is the front of its own chain, so this passes the wheel on once at most.
  if (chain.front() != this) return chain.front()->HandleWheel(notches);
  if (fVerticalBar) ScrollBy(-notches);
}

ObjectRect VFormObject_Array::BarRect() const {
  const ObjectRect place = GetWindowRect();
  // Without a bar the rectangle has no width, which is what callers test before using it.
  if (!fVerticalBar) return ObjectRect{place.top, place.right, place.top, place.right};
  return VerticalBarRect(place);
}

BarPosition VFormObject_Array::Position() const {
  BarPosition position;
  position.page = WholeLines();
  position.most = std::max(ElementCount() - position.page, 0);
  position.first = fFirstLine;
  return position;
}

void VFormObject_Array::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  const ObjectRect bar = BarRect();
  ObjectRect r = GetWindowRect();
  if (bar.right > bar.left) {
    DrawVerticalBar(painter, bar, Position());
    r.right = bar.left;
  }
  PrepareColors(painter);
  const COLORREF ink = painter.GetTextRGB();
  painter.SetFillRGB(painter.GetBackRGB());
  painter.FillRectCoords(r.left, r.top, r.right - r.left, Height(r));
  LangValue array;
  if (GetValue(array) && IsChoiceArray(array.tag)) {
    const int16_t lineHeight = GetLineHeight(&painter);
    // Comes after the line height is measured, since that can change how many whole lines fit and
    // so how far the area may be scrolled.
    SyncScrollBar(false);
    const int32_t count = HeldElementCount(array);
    // Rounded up so that a partly visible last row is drawn too: a height of 100 with lines of 16
    // gives 7 rows, the last cut off at the rectangle's bottom.
    const int32_t lines = std::min((Height(r) + lineHeight - 1) / lineHeight, count - fFirstLine);
    const RuntimeObjectRecord& shown = *GetRecord();
    for (int32_t i = 0; i < lines; ++i) {
      const int32_t element = fFirstLine + 1 + i;
      const ObjectRect line{int16_t(r.top + i * lineHeight), r.left,
                            int16_t(std::min<int32_t>(r.top + (i + 1) * lineHeight, r.bottom)), r.right};
      COLORREF text = ink;
      if (element == array.array.current) {
        painter.SetFillRGB(kHighlightBack);
        painter.FillRectCoords(line.left, line.top, line.right - line.left, Height(line));
        text = kHighlightText;
      }
      const ObjectRect inside{line.top, int16_t(line.left + kTextInset), line.bottom, int16_t(line.right - kTextInset)};
      painter.SetTextRGB(text);
      SetRecordFont(painter, shown);
      VStr<255> words;
      ObjectTextToString(GetRecord()->languageId, ArrayElementText(array, element).substr(0, 255), words);
      painter.DrawTextInBox(words, 0, 1, inside.left, inside.top, inside.right - inside.left, Height(inside), true);
    }
  }
  painter.SetLineRGB(RGB(128, 128, 128));
  const ObjectRect whole = GetWindowRect();
  painter.FrameRectCoords(whole.left, whole.top, whole.right - whole.left, Height(whole));
  if (IsFocusObject()) DrawFocusFrame(painter, whole);
}

void VFormObject_Array::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) {
  const ObjectRect bar = BarRect();
  if (bar.right > bar.left && h >= bar.left) {
    // The bar scrolls and chooses nothing.
    const BarPosition position = Position();
    // The step gives the new first line, while ScrollBy wants the difference from the present one.
    ScrollBy(StepVerticalBar(position, VerticalBarPartAt(bar, position, v)) - position.first);
    return;
  }
  bool doubleClick = clickCount > 1;
  LangValue array;
  if (!IsDisabled() && GetValue(array) && IsChoiceArray(array.tag)) {
    const ObjectRect r = GetWindowRect();
    // Elements count from 1. A press 35 below the top, with lines of 16 and 3 elements scrolled
    // off, is on element 2 + 3 + 1 = 6.
    const int32_t element = (v - r.top) / GetLineHeight() + fFirstLine + 1;
    for (VFormObject_Array* area : DrivenChain()) {
      LangValue held;
      if (!area->GetValue(held) || !IsChoiceArray(held.tag)) continue;
      // A press below an array's last element chooses 0, no element; this is decided for each
      // linked array by its own length.
      const int32_t chosen = element >= 1 && element <= HeldElementCount(held) ? element : 0;
      // A press that changes the choice is a new choice, never the second press of a double click.
      if (chosen != held.array.current && area->StoreArrayCurrentElement(chosen)) {
        doubleClick = false;
        if (area != this) area->Invalidate();
      }
    }
  }
  // Posted last, so a method run for the event finds the new choice already in the arrays.
  PostFormEvent(doubleClick ? kEventDoubleClicked : kEventClicked, 0);
}

void VFormObject_Array::ScrollToLine(int32_t line, bool force) {
  LangValue array;
  if (!GetValue(array) || !IsChoiceArray(array.tag)) return;
  // A negative line stands for the current element; when that is 0, the next test ends the call.
  if (line < 0) line = array.array.current;
  if (line < 1 || line > HeldElementCount(array)) return;
  if (!force && line > fFirstLine && line <= fFirstLine + WholeLines()) return;
  if (line - 1 == fFirstLine) return;
  fFirstLine = line - 1;
  Invalidate();
  SyncLinkedAreas(false);
}

void VFormObject_Array::ScrollBy(int32_t lines) {
  // Added in 64 bits so that a large step cannot overflow. Only the lower end is settled here; the
  // limit at the array's end comes from SyncLinkedAreas, called with false so that the current
  // element may scroll out of view.
  fFirstLine = int32_t(std::clamp<int64_t>(int64_t(fFirstLine) + lines, 0, INT32_MAX));
  Invalidate();
  SyncLinkedAreas(false);
}
