#include "forms/runtime/DropDownList.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostClock.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr uint8_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
constexpr uint8_t kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
constexpr uint8_t kKeyBackspace = 8, kKeyDelete = 127;
constexpr int32_t kListHeightLimit = 120;
constexpr uint32_t kTypeAheadTicks = 45;
constexpr uint8_t kTypeAheadMost = 10;

// One type-ahead for every list: only one list has the keys at a time.
struct TypeAhead {
  uint32_t lastKey = 0;
  unsigned char typed[kTypeAheadMost + 1] = {0};
};
TypeAhead gTypeAhead;

}  // namespace

int32_t DropDownList::ItemCount() const {
  LangValue array;
  return fOwner.GetValue(array) ? HeldElementCount(array) : 0;
}

std::string DropDownList::GetArrayItemText(int32_t item) const {
  LangValue array;
  return fOwner.GetValue(array) ? ArrayElementText(array, item) : std::string();
}

bool DropDownList::IsSelectableItem(int32_t item) const {
  return item >= 1 && item <= ItemCount() && GetArrayItemText(item) != "-";
}

int32_t DropDownList::NextSelectableItem(int32_t from, int32_t step) const {
  const int32_t count = ItemCount();
  for (int32_t n = from + step; n >= 1 && n <= count; n += step)
    if (IsSelectableItem(n)) return n;
  return from;
}

int16_t DropDownList::GetItemRowHeight() const {
  const int16_t size = fOwner.GetRecord()->size > 0 ? fOwner.GetRecord()->size : kDefaultFontSize;
  return int16_t(size + 6);
}

int32_t DropDownList::VisibleRows() const {
  const int32_t rows = kListHeightLimit / GetItemRowHeight();
  const int32_t count = ItemCount();
  return rows < count ? rows : count;
}

// A list that would pass the bottom of the form's view opens above the object when there is room.
bool DropDownList::OpensAbove() const {
  const VFormWindow* window = fOwner.GetContext()->FindWindow();
  if (!window || !window->GetView()) return false;
  const ObjectRect place = fOwner.GetWindowRect();
  const int32_t height = VisibleRows() * GetItemRowHeight();
  return place.bottom + height > window->GetView()->GetHeight() && place.top - height >= 0;
}

ObjectRect DropDownList::ListRect() const {
  const ObjectRect place = fOwner.GetWindowRect();
  const int16_t height = int16_t(VisibleRows() * GetItemRowHeight());
  if (OpensAbove())
    return ObjectRect{int16_t(place.top - height), int16_t(place.left + 1), place.top, int16_t(place.right - 2)};
  return ObjectRect{place.bottom, int16_t(place.left + 1), int16_t(place.bottom + height), int16_t(place.right - 2)};
}

void DropDownList::InvalidateList() const {
  // The list lies outside the object's record: the object's rectangle grown by its height.
  ObjectRect grown = fOwner.GetRecord()->rect;
  const int16_t height = int16_t(VisibleRows() * GetItemRowHeight() + 1);
  if (OpensAbove()) grown.top = int16_t(grown.top - height);
  else grown.bottom = int16_t(grown.bottom + height);
  fOwner.GetContext()->InvalidateFormRect(grown);
}

bool DropDownList::Open(int32_t current) {
  if (fOpen) return true;
  if (VisibleRows() <= 0) return false;
  fHighlighted = IsSelectableItem(current) ? current : 0;
  fFirstVisible = 1;
  if (fHighlighted > VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
  fOpen = true;
  InvalidateList();
  return true;
}

void DropDownList::Close() {
  if (!fOpen) return;
  InvalidateList();
  fOpen = false;
}

void DropDownList::Draw(VPainter& painter) const {
  if (!fOpen) return;
  const ObjectRect list = ListRect();
  DrawLookElementIn(painter, kElementTextField, kElementNormal, std::string(), list);
  const int32_t rows = VisibleRows();
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t item = fFirstVisible + row;
    const ObjectRect line{int16_t(list.top + row * GetItemRowHeight()), list.left, int16_t(list.top + (row + 1) * GetItemRowHeight()),
                          list.right};
    const std::string text = GetArrayItemText(item);
    if (text == "-") {
      DrawLookElementIn(painter, kElementMenuSeparator, kElementNormal, std::string(), line);
      continue;
    }
    // Rows are menu items of the look, the highlighted one pushed.
    DrawLookElementIn(painter, kElementMenuItem, item == fHighlighted ? kElementPushed : kElementNormal, text, line);
  }
}

int32_t DropDownList::Click(int16_t v, int16_t h) {
  const ObjectRect list = ListRect();
  const int32_t item = list.Contains(v, h) ? fFirstVisible + (v - list.top) / GetItemRowHeight() : 0;
  Close();
  return IsSelectableItem(item) ? item : 0;
}

int32_t DropDownList::Key(uint8_t character) {
  if (character == kKeyEscape) {
    Close();
    return -1;
  }
  if (character == kKeyReturn || character == kKeyEnter) {
    const int32_t item = fHighlighted;
    Close();
    return item ? item : -1;
  }
  if (character == kKeyBackspace || character == kKeyDelete) return 0;
  const bool back = character == kKeyLeft || character == kKeyUp;
  if (!back && character != kKeyRight && character != kKeyDown) {
    Highlight(FindItemByTypedText(character));
    return 0;
  }
  const int32_t from = fHighlighted ? fHighlighted : (back ? ItemCount() + 1 : 0);
  Highlight(NextSelectableItem(from, back ? -1 : 1));
  return 0;
}

int32_t DropDownList::FindItemByTypedText(uint8_t character) const {
  const uint32_t now = HostTicks();
  if (now - gTypeAhead.lastKey > kTypeAheadTicks) gTypeAhead.typed[0] = 0;
  gTypeAhead.lastKey = now;
  if (gTypeAhead.typed[0] < kTypeAheadMost) gTypeAhead.typed[++gTypeAhead.typed[0]] = character;
  int32_t best = 0;
  unsigned char bestText[256] = {0};
  const int32_t count = ItemCount();
  for (int32_t n = 1; n <= count; ++n) {
    if (!IsSelectableItem(n)) continue;
    unsigned char text[256];
    ToPString(GetArrayItemText(n), text);
    if (CompareNames(text, gTypeAhead.typed) != 1) continue;
    if (best == 0 || CompareNames(text, bestText) == 2) {
      best = n;
      std::memcpy(bestText, text, size_t(text[0]) + 1);
    }
  }
  return best;
}

// The item highlighted and scrolled into view; one that cannot be chosen leaves the highlight.
void DropDownList::Highlight(int32_t item) {
  if (!IsSelectableItem(item)) return;
  fHighlighted = item;
  if (fHighlighted < fFirstVisible) fFirstVisible = fHighlighted;
  if (fHighlighted >= fFirstVisible + VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
  InvalidateList();
}
