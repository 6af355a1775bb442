/*
 * Shows a value array as rows of equal height and lets the mouse, the arrows and typed characters
 * move the array's current element, which is the selection itself: no copy is kept here. Rows
 * count from 1, and 0 stands for none chosen. Arrows and typing go through SelectItem, which
 * scrolls the row into view, then send kMsgTakeChoice; the mouse sets the element directly and
 * ends with kMsgCloseRequest. After a change in the number of choices UpdateList has to run, since
 * the content height is computed there.
 */
#include "toolbox/views/VTextDropDownList.h"

#include <algorithm>

#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr int32_t kBackgroundColor = 27;
constexpr int16_t kEditFont = 5;
constexpr double kFontListSize = 10.0;
constexpr uint32_t kTypingPause = 14;
constexpr uint32_t kScrollTicks = 2;
constexpr char16_t kDefaultWildcard = u'@';

enum : int16_t {
  kTabKey = 9,
  kReturnKey = 13,
  kHomeKey = 138,
  kEndKey = 139,
  kPageUpKey = 140,
  kPageDownKey = 141,
  kUpKey = 144,
  kDownKey = 145,
};

}  // namespace

VTextDropDownList::VTextDropDownList(VViewScroller* scroller, VArrayValue* choices, bool fontList)
    : VScrolledView(scroller), fChoices(choices), fItemHeight(TextListItemHeight()), fFontList(fontList) {
  SetWidthFollowsView(true);
  scroller->SetHorizontalScrollBar(false, true);
  // UpdateList is virtual, but a call from the constructor reaches this class's version, not an
  // override in a subclass.
  UpdateList(false);
}

VViewScroller* VTextDropDownList::GetScroller() const { return dynamic_cast<VViewScroller*>(GetParent()); }

void VTextDropDownList::UpdateList(bool selectCurrent) {
  const int32_t contentHeight = fChoices->GetCount() * fItemHeight;
  if (VViewScroller* scroller = GetScroller()) scroller->SetVerticalScrollBar(contentHeight > GetHeight(), true);
  SetContentSize(-1, contentHeight, true, 1);
  if (selectCurrent) SelectItem(fChoices->GetCurrentElement());
}

// Scrolls by the least amount that shows the whole row. With rows of 16 and a view of 80 at origin
// 0, row 6 ends at 96, so the list scrolls by 96 - 80 = 16.
void VTextDropDownList::SelectItem(int32_t index) {
  const int32_t before = fChoices->GetCurrentElement();
  fChoices->SetCurrentElement(index);
  VViewScroller* scroller = GetScroller();
  if (!scroller) return;
  int32_t x = 0;
  int32_t y = 0;
  GetScrollOrigin(&x, &y);
  // With no row chosen (a typed value that is no choice) the list shows from its first row: a row
  // above the first would scroll every row out of sight.
  const int32_t top = index >= 1 ? fItemHeight * (index - 1) : 0;
  if (top < y) {
    scroller->SendMessage(this, kMsgScrollVertically, top - y);
  } else if (top + fItemHeight <= y + GetHeight()) {
    // The row is already in full view, so nothing scrolls; a redraw is asked for just when the
    // selection really moved.
    if (fChoices->GetCurrentElement() != before) scroller->Invalidate(kRedrawNow);
  } else {
    scroller->SendMessage(this, kMsgScrollVertically, fItemHeight * index - (y + GetHeight()));
  }
}

// Keeps scrolling on whole rows. With rows of 16, a step of 5 becomes 16, so that a small step
// still moves, while 40 is cut to 32 and -40 to -32.
int32_t VTextDropDownList::AdjustVerticalScroll(int32_t dy) {
  if (dy > 0 && dy <= fItemHeight) return fItemHeight;
  if (dy < 0 && dy >= -fItemHeight) return -fItemHeight;
  return dy / fItemHeight * fItemHeight;
}

void VTextDropDownList::DrawRow(VPainter& painter, int32_t index) {
  VText text;
  fChoices->GetString(text, nullptr, index);
  if (fFontList) {
    painter.SetFontName(text);
    painter.SetFontSize(kFontListSize, false);
  } else {
    painter.SetFontByNumber(kEditFont);
  }
  // In content coordinates: the scroll origin is not subtracted here.
  const VRect row(0, (index - 1) * fItemHeight, GetWidth(), fItemHeight);
  const int32_t state = index == fChoices->GetCurrentElement() ? kElementPushed : kElementNormal;
  DrawLookElement(painter, kElementListItem, state, &text, &row, nullptr);
}

void VTextDropDownList::Draw(VPainter& painter) {
  int32_t x = 0;
  int32_t y = 0;
  GetScrollOrigin(&x, &y);
  painter.SetFillColor(kBackgroundColor);
  painter.FillRectCoords(x, y, GetWidth(), GetHeight());
  if (fItemHeight <= 0) return;
  // Only rows near the visible part are drawn, with one to spare at either end. With rows of 16,
  // origin 40 and height 80 the bounds are 2 and 9, cut to the rows that exist.
  const int32_t first = std::max(1, (y - fItemHeight) / fItemHeight + 1);
  const int32_t last = std::min(fChoices->GetCount(), (y + GetHeight() + fItemHeight) / fItemHeight + 1);
  for (int32_t i = first; i <= last; ++i) DrawRow(painter, i);
}

void VTextDropDownList::MouseMovedInside(VClic& clic) {
  if (fItemHeight <= 0 || clic.GetY() < 0) return;
  // The position is in content coordinates: with rows of 16, y = 40 gives row 3. A point past the
  // last row leaves the selection as it was.
  const int32_t index = clic.GetY() / fItemHeight + 1;
  const int32_t old = fChoices->GetCurrentElement();
  if (index == old || index > fChoices->GetCount()) return;
  fChoices->SetCurrentElement(index);
  // Just the two rows that change are redrawn; an old index of 0 has no row to restore.
  if (old > 0) InvalidateRect(0, (old - 1) * fItemHeight, GetWidth(), fItemHeight, kRedrawNow);
  InvalidateRect(0, (index - 1) * fItemHeight, GetWidth(), fItemHeight, kRedrawNow);
}

// Held below or above the list, the mouse scrolls it by a row at most every 2 ticks.
bool VTextDropDownList::MouseDown(VClic&) {
  // Set back by the full interval so that the first pass may scroll at once. The unsigned
  // difference taken below stays right when the tick counter wraps.
  uint32_t lastScroll = VSystem::GetTicks() - kScrollTicks;
  do {
    int32_t x = 0;
    int32_t y = 0;
    GetMouseLocation(&x, &y);
    int32_t ox = 0;
    int32_t oy = 0;
    GetScrollOrigin(&ox, &oy);
    // The mouse location includes the scroll origin; taking it off tells whether the mouse is
    // above, inside or below the view. MouseMovedInside is given the unreduced position.
    const int32_t vx = x - ox;
    const int32_t vy = y - oy;
    const uint32_t now = VSystem::GetTicks();
    if (vy < 0 || vy > GetHeight()) {
      if (now - lastScroll >= kScrollTicks) {
        lastScroll = now;
        SetOrigin(ox, vy < 0 ? oy - fItemHeight : oy + fItemHeight, true, kRedrawNow);
      }
    } else if (vx >= 0 && vx <= GetWidth()) {
      VClic inside;
      inside.Set(x, y);
      MouseMovedInside(inside);
    }
    HostWaitOneTick();
  } while (VSystem::IsMouseButtonDown());
  SendMessage(this, kMsgCloseRequest, 0);
  return true;
}

bool VTextDropDownList::MouseUp(VClic&) {
  SendMessage(this, kMsgCloseRequest, 0);
  return true;
}

// Home, End and the page keys scroll without touching the selection; the arrows move it. An arrow
// that can go no further still counts as handled.
int16_t VTextDropDownList::HandleKey(VKeySwitch& key) {
  VViewScroller* scroller = GetScroller();
  const int32_t count = fChoices->GetCount();
  const int32_t current = fChoices->GetCurrentElement();
  switch (key.GetKeyType()) {
    case kHomeKey:
      if (scroller) scroller->SendMessage(this, kMsgScrollVertically, -GetContentHeight());
      return kKeyHandled;
    case kEndKey:
      if (scroller) scroller->SendMessage(this, kMsgScrollVertically, GetContentHeight());
      return kKeyHandled;
    case kPageUpKey:
    case kPageDownKey: {
      const int32_t page = GetVerticalPageStep(true);
      if (scroller)
        scroller->SendMessage(this, kMsgScrollVertically, key.GetKeyType() == kPageUpKey ? -page : page);
      return kKeyHandled;
    }
    case kUpKey:
      if (current == 1 || count == 0) return kKeyHandled;
      // With nothing chosen, Up starts from the last row, just as Down starts from the first (0 +
      // 1).
      SelectItem(current == 0 ? count : current - 1);
      // Sent after SelectItem, so the array already holds the new current element when the message
      // arrives.
      SendMessage(this, kMsgTakeChoice, 0);
      return kKeyHandled;
    case kDownKey:
      if (current >= count) return kKeyHandled;
      SelectItem(current + 1);
      SendMessage(this, kMsgTakeChoice, 0);
      return kKeyHandled;
    default:
      return TypeAhead(key) ? kKeyHandled : kKeyNotHandled;
  }
}

// The wildcard at the end turns the typed text into a search by beginning: "He" is looked up as
// "He@" with the default wildcard. It starts after the current row and, when that finds nothing,
// again from row 1. The wildcard goes on a copy, so fTyped keeps just what was typed.
int32_t VTextDropDownList::Search(int32_t comparison) const {
  VText wanted(fTyped);
  const VIntlMgr* manager = gCurrentIntlMgr;
  wanted.AppendUniChar(manager ? manager->GetWildcardChar() : kDefaultWildcard);
  const int32_t after = fChoices->GetCurrentElement() + 1;
  int32_t found = fChoices->FindValue(wanted, after, true, comparison);
  if (found < 1) found = fChoices->FindValue(wanted, 1, true, comparison);
  return found;
}

bool VTextDropDownList::TypeAhead(const VKeySwitch& key) {
  const char16_t c = key.GetCharacter();
  if (key.IsCommand() || key.GetKeyType() == kTabKey || c == 0 || key.GetKeyType() == kReturnKey) {
    // These keys end the search and are reported as not handled; the next character starts a new
    // text.
    fTyped.SetLength(0);
    return false;
  }
  const uint32_t now = VSystem::GetTicks();
  // The pause is measured from the previous character, not from the first, so steady typing can go
  // on building one text.
  if (now - fLastKeyTime > kTypingPause) fTyped.SetLength(0);
  fTyped.AppendUniChar(c);
  fLastKeyTime = now;
  int32_t found = Search(kFindEqual);
  // When no choice begins with the text, the looser comparison is tried; if that fails too, the
  // selection stays, yet the key counts as handled.
  if (found < 1) found = Search(kFindLessOrEqual);
  if (found > 0 && found != fChoices->GetCurrentElement()) {
    SelectItem(found);
    SendMessage(this, kMsgTakeChoice, 0);
  }
  return true;
}
