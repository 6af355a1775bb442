// VArrayView: the layout holds the update lock while it runs, so that the size changes it makes do not
// start a second one. When the content width follows the view, the last column absorbs the difference
// between the columns' widths and the view's width; otherwise the content is as wide as the columns.
#include "toolbox/grids/VArrayView.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr int32_t kBackgroundColor = 27;
constexpr int16_t kListFont = 5;
constexpr int16_t kCheckColumnWidth = 20;

enum : int16_t {
  kReturnKey = 13,
  kSpaceKey = 32,
  kUpKey = 144,
  kDownKey = 145,
  kEnterKey = 152,
};

}  // namespace

VArrayView::VArrayView(VViewScroller* scroller, int32_t change, int32_t doubleClick)
    : VScrolledView(scroller), changeMessage(change), doubleClickMessage(doubleClick) {
  SetEnabled(true);
  // The choice is made once, here. Without a scroller, without a horizontal bar or with that bar
  // hidden, the width follows the view, and a bar shown later does not change it.
  fWidthFollows = !scroller || !scroller->GetHorizontalScrollBar() || !scroller->IsHorizontalBarVisible();
  SetWidthFollowsView(fWidthFollows);
}

bool VArrayView::WidthFollows() const { return fWidthFollows; }

// The base class takes the new size first, because Relayout reads GetWidth.
void VArrayView::SetSize(int32_t width, int32_t height, int16_t mode) {
  VScrolledView::SetSize(width, height, mode);
  Relayout(mode);
}

void VArrayView::SetRowHeight(int16_t height) {
  // Draw and MouseDown divide by the row height, so it never drops below 1.
  rowHeight = std::max<int16_t>(height, 1);
  Relayout(kRedrawNow);
}

void VArrayView::AddColumn(VArrayValue* array, int16_t width, bool stretch) {
  columns.push_back(Column{array, width, stretch});
  // The first array added becomes the current one. A column may have a null array: it takes up its
  // width but draws nothing and has no current element.
  if (!currentArray) currentArray = array;
  Relayout(kRedrawNow);
}

void VArrayView::RemoveColumn(VArrayValue* array) {
  if (columns.empty()) return;
  auto found = std::find_if(columns.begin(), columns.end(), [array](const Column& c) { return c.array == array; });
  if (found != columns.end()) columns.erase(found);
  if (currentArray == array) currentArray = nullptr;
  // If the removed array was the current one, the first remaining column's array takes over, or
  // null when no column is left.
  if (!currentArray) currentArray = columns.empty() ? nullptr : columns.front().array;
  Relayout(kRedrawNow);
}

void VArrayView::RemoveAllColumns() {
  if (columns.empty()) return;
  columns.clear();
  currentArray = nullptr;
  Relayout(kRedrawNow);
}

// The lock keeps the removal and both additions from each laying out the view; EndUpdate does it
// once. In a view 200 wide the text column starts at 180.
void VArrayView::SetTwoColumns(VArrayValue* checks, VArrayValue* texts) {
  BeginUpdate();
  RemoveAllColumns();
  AddColumn(checks, kCheckColumnWidth, false);
  AddColumn(texts, int16_t(GetWidth() - kCheckColumnWidth), true);
  EndUpdate();
}

// Updates nest: only the call that brings the lock to 0 lays out. A surplus call leaves the lock
// at 0 and lays out again.
void VArrayView::EndUpdate() {
  if (updateLock > 0) --updateLock;
  if (updateLock == 0) Relayout(kRedrawNow);
}

VArrayValue* VArrayView::GetColumnArray(int32_t n) const {
  return n >= 1 && n <= int32_t(columns.size()) ? columns[size_t(n - 1)].array : nullptr;
}

int16_t VArrayView::GetColumnWidth(int32_t n) const {
  return n >= 1 && n <= int32_t(columns.size()) ? columns[size_t(n - 1)].width : 0;
}

void VArrayView::Relayout(int16_t mode) {
  if (updateLock > 0) return;
  ++updateLock;
  if (!columns.empty()) {
    int32_t sum = 0, most = 0;
    for (const Column& c : columns) {
      sum += c.width;
      if (c.array) most = std::max(most, c.array->GetCount());
    }
    if (WidthFollows() && sum != GetWidth()) {
      // Columns of 20 and 100 in a view 200 wide sum to 120, so a stretching last column becomes
      // 100 + 200 - 120 = 180. In a view 10 wide the result would be -10 and is held at 0.
      Column& last = columns.back();
      if (last.stretch) last.width = int16_t(std::max<int32_t>(0, last.width + GetWidth() - sum));
    } else if (!WidthFollows() && sum != GetContentWidth()) {
      SetContentWidth(sum, true, mode);
    }
    // The longest array sets the height for all columns.
    SetContentHeight(most * rowHeight, true, mode);
  }
  --updateLock;
}

void VArrayView::DrawChecks(VPainter& painter, const Column& column, int32_t first, int32_t last) {
  for (int32_t i = std::max(first, 1); i <= last && i <= column.array->GetCount(); ++i) {
    // Draw has moved the origin to the column's left edge, so the box starts at 0. Row numbers
    // start at 1, hence i - 1.
    const VRect box(0, rowHeight * (i - 1), column.width, rowHeight);
    DrawLookElement(painter, kElementCheckBox, column.array->GetBoolean(i) ? kElementOn : kElementNormal, nullptr,
                    &box, nullptr);
  }
}

void VArrayView::DrawTexts(VPainter& painter, const Column& column, int32_t first, int32_t last,
                           int32_t highlighted) {
  if (column.array->GetCount() < first) return;
  painter.SetFontByNumber(kListFont);
  // The loop runs past the array's end as far as the highlighted row: with 3 elements and row 5
  // highlighted, rows 4 and 5 are drawn without asking the array for a string.
  for (int32_t i = std::max(first, 1); i <= last && (i <= column.array->GetCount() || i <= highlighted); ++i) {
    VText text;
    if (i <= column.array->GetCount()) column.array->GetString(text, nullptr, i);
    const VRect row(0, rowHeight * (i - 1), column.width, rowHeight);
    DrawLookElement(painter, kElementListItem, i == highlighted ? kElementPushed : kElementNormal, &text, &row, nullptr);
  }
}

void VArrayView::Draw(VPainter& painter) {
  int32_t x = 0, y = 0;
  GetScrollOrigin(&x, &y);
  painter.SetFillColor(kBackgroundColor);
  painter.FillRectCoords(x, y, GetWidth(), GetHeight());
  // This starts one row early: at y = 28 with rows of 14 it gives 2, though row 3 is the topmost
  // visible. The extra row height in last covers a row cut off at the bottom.
  int32_t first = y / rowHeight;
  if (first < 1) first = 1;
  const int32_t last = (y + GetHeight() + rowHeight) / rowHeight;
  int32_t left = 0;
  for (const Column& column : columns) {
    if (!column.array) {
      left += column.width;
      continue;
    }
    const int32_t current = column.array->GetCurrentElement();
    // 0 matches no row, so a current element outside the drawn range highlights nothing.
    const int32_t highlighted = current >= first && current <= last ? current : 0;
    painter.PushOrigin(left, 0);
    if (column.array->GetElementKind() == kValueBoolean) DrawChecks(painter, column, first, last);
    else DrawTexts(painter, column, first, last, highlighted);
    painter.PopOrigin();
    left += column.width;
  }
}

void VArrayView::Notify(int32_t code, VArrayValue* array) {
  if (code != 0) SendMessage(this, code, reinterpret_cast<intptr_t>(array));
}

bool VArrayView::MouseDown(VClic& clic) {
  if (columns.empty()) return true;
  // A multi-click moves no row and ticks nothing; it only reports the current array. When the
  // message code is 0 it is handled like a single click.
  if (clic.IsMultiClick() && doubleClickMessage != 0) {
    Notify(doubleClickMessage, currentArray);
    return true;
  }
  VArrayValue* previousArray = currentArray;
  currentArray = nullptr;
  const int32_t row = clic.GetY() / rowHeight + 1;
  int32_t right = 0;
  for (const Column& c : columns) {
    right += c.width;
    // With widths 20 and 180, x = 20 still falls in the first column. A click right of every
    // column leaves the current array null, yet the row still moves.
    if (right >= clic.GetX()) {
      currentArray = c.array;
      break;
    }
  }
  bool changed = false;
  for (const Column& c : columns) {
    if (!c.array) continue;
    // The old element is read before it is overwritten, both to detect a change and to pass to
    // ClickCell.
    const int32_t previous = c.array->GetCurrentElement();
    if (!changed && previous != row) changed = true;
    c.array->SetCurrentElement(row);
    // ClickCell runs even if the row has not moved, so a click on the current row can still cause
    // a redraw and a message.
    if (c.array == currentArray && ClickCell(c.array, row, previousArray, previous)) changed = true;
  }
  if (changed) {
    Invalidate(kRedrawNow);
    Notify(changeMessage, currentArray);
  }
  return true;
}

// Each array gets the row clamped to its own count. No message is sent here; HandleKey sends its
// own afterwards.
void VArrayView::SelectRow(int32_t n) {
  for (const Column& c : columns)
    if (c.array) c.array->SetCurrentElement(std::clamp(n, 0, c.array->GetCount()));
  int32_t x = 0, s = 0;
  GetScrollOrigin(&x, &s);
  const int32_t top = rowHeight * (n - 1), bottom = top + rowHeight;
  if (top >= s && bottom <= s + GetHeight()) {
    Invalidate(kRedrawNow);
    return;
  }
  // A row wholly above the view goes to its top edge, otherwise the row's bottom meets the view's
  // bottom: row 10 of height 14 ends at 140, so a view 100 high scrolls to 40.
  SetOrigin(x, bottom < s ? top : bottom - GetHeight(), true, kRedrawNow);
  Invalidate(kRedrawNow);
}

// Returns 0 for a key it has dealt with and 1 for one it leaves alone, which includes Return and
// Enter when there is no double-click message.
int16_t VArrayView::HandleKey(VKeySwitch& key) {
  const int16_t code = key.GetKeyType() != 0 ? key.GetKeyType() : int16_t(key.GetCharacter());
  if (code == kReturnKey || code == kEnterKey) {
    if (doubleClickMessage == 0) return 1;
    Notify(doubleClickMessage, currentArray);
    return 0;
  }
  if (code != kUpKey && code != kDownKey) return 1;
  VArrayValue* first = GetColumnArray(1);
  if (!first) return 0;
  const int32_t c = first->GetCurrentElement();
  // The first column's array decides the range. At either end to stays 0, so the key is used up
  // without a move or a message.
  int32_t to = 0;
  if (code == kDownKey && c < first->GetCount()) to = c + 1;
  if (code == kUpKey && c >= 2) to = c - 1;
  if (to == 0) return 0;
  SelectRow(to);
  Notify(changeMessage, currentArray);
  return 0;
}

// Only an existing row of the first column is toggled. Returning true makes MouseDown redraw and
// send the change message.
bool VCheckList::ClickCell(VArrayValue* clicked, int32_t row, VArrayValue*, int32_t) {
  VArrayValue* first = GetColumnArray(1);
  if (!clicked || clicked != first || row < 1 || row > first->GetCount()) return false;
  first->FromBoolean(!first->GetBoolean(row), row);
  return true;
}

int16_t VCheckList::HandleKey(VKeySwitch& key) {
  const int16_t code = key.GetKeyType() != 0 ? key.GetKeyType() : int16_t(key.GetCharacter());
  if (code != kSpaceKey) return VArrayView::HandleKey(key);
  VArrayValue* first = GetColumnArray(1);
  if (!first) return 0;
  // Element 0 means no current row, so there is nothing to toggle.
  const int32_t current = first->GetCurrentElement();
  if (current == 0) return 0;
  first->FromBoolean(!first->GetBoolean(current), current);
  Invalidate(kRedrawNow);
  // The message carries the first column's array, whichever array is current.
  Notify(changeMessage, first);
  return 0;
}
