#include "forms/runtime/DropDownList.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbQuickDraw.h"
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

// The items measured in the object's font with the window's port.
struct ItemMeasure {
  const DropDownList* list;
  const RuntimeObjectRecord* record;
  int32_t widest = 0;
};

void MeasureItems(void* data) {
  auto* measure = static_cast<ItemMeasure*>(data);
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &font, &size, &face);
  if (measure->record->font > 0) TbTextFont(measure->record->font);
  TbTextSize(measure->record->size > 0 ? measure->record->size : kDefaultFontSize);
  TbTextFace(measure->record->style);
  const int32_t count = measure->list->ItemCount();
  for (int32_t n = 1; n <= count; ++n) {
    const std::string text = measure->list->GetArrayItemText(n);
    if (text == "-") continue;
    const int16_t length = int16_t(std::min<size_t>(text.size(), 255));
    measure->widest = std::max<int32_t>(measure->widest, TbTextWidth(text.data(), 0, length));
  }
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
}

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

int32_t DropDownList::GetWidestItemWidth() const {
  ItemMeasure measure{this, fOwner.GetRecord()};
  WithFormPort(*fOwner.GetContext(), MeasureItems, &measure);
  return measure.widest + 4;
}

bool DropDownList::ListScrollBarWidth(int16_t* width) const {
  const bool has = ItemCount() > VisibleRows();
  if (width) *width = has ? kFormBarWidth : 0;
  return has;
}

// Under the object, from a pixel right of its left edge to 2 before its right one, or wider when
// the widest item and the scroll bar need it.
ObjectRect DropDownList::ListRect() const {
  const ObjectRect place = fOwner.GetWindowRect();
  const int16_t height = int16_t(VisibleRows() * GetItemRowHeight());
  int16_t bar = 0;
  ListScrollBarWidth(&bar);
  const int16_t left = int16_t(place.left + 1);
  // Drawn in the form's window, it widens no further than the window shows.
  const VFormWindow* window = fOwner.GetContext()->FindWindow();
  const int32_t shown = window && window->GetView() ? window->GetView()->GetWidth() - 1 : 32000;
  const int16_t right = int16_t(std::max<int32_t>(std::min<int32_t>(left + GetWidestItemWidth() + bar, shown), place.right - 2));
  if (OpensAbove()) return ObjectRect{int16_t(place.top - height), left, place.top, right};
  return ObjectRect{place.bottom, left, int16_t(place.bottom + height), right};
}

ObjectRect DropDownList::ScrollBarRect() const {
  const ObjectRect list = ListRect();
  if (!ListScrollBarWidth(nullptr)) return ObjectRect{list.top, list.right, list.top, list.right};
  return VerticalBarRect(list);
}

void DropDownList::InvalidateList() const {
  // The list lies outside the object's record: the object's rectangle grown by its height, and
  // sideways as far as the list reaches.
  ObjectRect grown = fOwner.GetRecord()->rect;
  const ObjectRect list = ListRect(), place = fOwner.GetWindowRect();
  grown.right = int16_t(std::max<int32_t>(grown.right, grown.right + (list.right - place.right)));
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
  ScrollListToHighlight();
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
  DrawListRows(painter, list);
  if (ListScrollBarWidth(nullptr))
    DrawVerticalBar(painter, ScrollBarRect(), BarPosition{fFirstVisible - 1, ItemCount() - VisibleRows(), VisibleRows()});
}

void DropDownList::DrawListRows(VPainter& painter, const ObjectRect& list) const {
  for (int32_t item = fFirstVisible; item < fFirstVisible + VisibleRows(); ++item) DrawListRow(painter, item, list);
}

// A row stops before the scroll bar; rows out of view are not drawn.
void DropDownList::DrawListRow(VPainter& painter, int32_t item, const ObjectRect& list) const {
  const int32_t row = item - fFirstVisible;
  if (row < 0 || row >= VisibleRows()) return;
  int16_t bar = 0;
  ListScrollBarWidth(&bar);
  const ObjectRect line{int16_t(list.top + row * GetItemRowHeight()), list.left, int16_t(list.top + (row + 1) * GetItemRowHeight()),
                        int16_t(list.right - bar)};
  const std::string text = GetArrayItemText(item);
  if (text == "-") {
    DrawLookElementIn(painter, kElementMenuSeparator, kElementNormal, std::string(), line);
    return;
  }
  // Rows are menu items of the look, the highlighted one pushed.
  DrawLookElementIn(painter, kElementMenuItem, item == fHighlighted ? kElementPushed : kElementNormal, text, line);
}

void DropDownList::ScrollListAction(int16_t part) {
  const BarPosition position{fFirstVisible - 1, std::max(ItemCount() - VisibleRows(), 0), std::max(VisibleRows(), 1)};
  const int32_t first = StepVerticalBar(position, part) + 1;
  if (first == fFirstVisible) return;
  fFirstVisible = first;
  InvalidateList();
}

bool DropDownList::HandleWheel(int32_t delta) {
  if (!fOpen) return false;
  if (delta != 0 && ListScrollBarWidth(nullptr))
    ScrollListAction(delta >= 2 ? kBarPartPageUp : delta == 1 ? kBarPartUp : delta == -1 ? kBarPartDown : kBarPartPageDown);
  return true;
}

int32_t DropDownList::Click(int16_t v, int16_t h) {
  const ObjectRect bar = ScrollBarRect();
  if (ListScrollBarWidth(nullptr) && bar.Contains(v, h)) {
    const BarPosition position{fFirstVisible - 1, ItemCount() - VisibleRows(), VisibleRows()};
    const int16_t part = VerticalBarPartAt(bar, position, v);
    if (part != kBarPartThumb) ScrollListAction(part);
    return 0;
  }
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
  ScrollListToHighlight();
  InvalidateList();
}

bool DropDownList::ScrollListToHighlight() {
  if (fHighlighted < 1) return false;
  const int32_t before = fFirstVisible;
  if (fHighlighted < fFirstVisible) fFirstVisible = fHighlighted;
  if (fHighlighted >= fFirstVisible + VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
  return fFirstVisible != before;
}
