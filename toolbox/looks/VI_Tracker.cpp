// VI_Tracker: the trackers of each kind, and the tracking loop of the look handlers. The loop polls
// the mouse while its button is down; when nothing moved it waits at the host's wait point, where
// input (and the clock) moves on.
#include "toolbox/looks/VI_Tracker.h"

#include <cstdlib>
#include <cstring>

#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbUserSettings.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr uint32_t kLongPressOption = 0x80;
constexpr uint32_t kArrowMenuOption = 0x40;
constexpr uint8_t kFrameReacts = 0x01;    // flags2: a plain 3D frame holds down
constexpr uint8_t kFrameOnPress = 0x02;   // with the first: it goes down on the press alone
constexpr uint8_t kClickedBevelType = 18;
// The pointer may stray this many pixels from the start, across and down, and still count as
// resting.
constexpr int16_t kStillDistance = 2;

bool Same(const TbPoint& a, const TbPoint& b) { return a.h == b.h && a.v == b.v; }

bool Near(const TbPoint& a, const TbPoint& b) {
  return std::abs(a.h - b.h) <= kStillDistance && std::abs(a.v - b.v) <= kStillDistance;
}

uint32_t TicksSince(uint32_t start) {
  uint32_t now = VSystem::GetTicks();
  // A reading before the start gives the plain distance instead of a huge unsigned number: start
  // 100 and now 98 give 2.
  return now >= start ? now - start : start - now;
}

void InvalidateInPort(const TbRect& rect) {
  auto* window = reinterpret_cast<TbWindowPtr>(TbGetPort());
  // The current port may be something other than a window, such as an offscreen buffer, so it is
  // checked before it is used as one.
  if (window && TbIsWindow(window)) InvalidateWindowRect(window, &rect);
}

// The port's font for the whole tracking, put back at its end.
class PortFontKeeper {
 public:
  PortFontKeeper() { TbGetPortText(TbGetPort(), &fFont, &fSize, &fFace); }
  ~PortFontKeeper() {
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
  }
  PortFontKeeper(const PortFontKeeper&) = delete;
  PortFontKeeper& operator=(const PortFontKeeper&) = delete;

 private:
  int16_t fFont = 0, fSize = 0;
  uint8_t fFace = 0;
};

}  // namespace

VI_Tracker::VI_Tracker(VI_Handler* trackerHandler, VIObj* trackedObject)
    : handler(trackerHandler), object(trackedObject) {
  if (!object || !object->formObject) return;
  uint32_t options = FormObjectOptionWord(object->formObject);
  longPressEnabled = (options & kLongPressOption) ? 1 : 0;
  arrowMenuEnabled = (options & kArrowMenuOption) ? 1 : 0;
}

// Moving away from the start point gives up the long press for the rest of this tracking, even if
// the pointer comes back. Resting there longer than the double-click time sets done, which ends
// the loop without waiting for the release.
bool VI_Tracker::IsLongPress(TbPoint& point) {
  if (!longPressEnabled) return false;
  if (!Near(point, startPoint)) {
    longPressEnabled = 0;
    return longPress != 0;
  }
  if (TicksSince(startTicks) > TbGetDoubleClickTime()) {
    done = 1;
    longPress = 1;
    return true;
  }
  return longPress != 0;
}

void VI_Tracker::Start(TbPoint& point) {
  startPoint = point;
  startTicks = VSystem::GetTicks();
  // Each tracking starts as an ordinary click not yet accepted; TrackMouse raises clickKind to 2
  // after a long press. Both are set before Begin, which may already decide the outcome.
  object->clickKind = 1;
  object->clicked = 0;
  Begin(point);
}

void VI_Tracker::Redraw(bool withBackground) { handler->Draw(*object, 0, withBackground, false); }

bool VI_Tracker::Inside(const TbPoint& point) const { return TbPtInRect(point, &object->data.bounds); }

void VI_Tracker_PushButton::Begin(TbPoint&) {}

void VI_Tracker_PushButton::Move(TbPoint&) {}

void VI_Tracker_PushButton::Enter(TbPoint&) {
  object->hiliteState = kHilitePressed;
  Redraw(true);
}

void VI_Tracker_PushButton::Leave(TbPoint&) {
  object->hiliteState = kHilitePressedOutside;
  Redraw(true);
}

// After a long press the button stays drawn as pressed, wherever the pointer is. Otherwise it ends
// highlighted or normal. The click counts only when the last point lies inside the bounds.
void VI_Tracker_PushButton::End(TbPoint& point) {
  const bool inside = Inside(point);
  object->hiliteState = longPress ? kHilitePressed : inside ? kHiliteHighlighted : kHiliteNormal;
  Redraw(true);
  object->clicked = inside ? 1 : 0;
  object->data.result = inside ? 1 : 0;
}

// The value is kept here because End works out the new one from it; Enter and Leave change only
// the highlight.
void VI_Tracker_RadioCheck::Begin(TbPoint&) { startValue = int16_t(object->data.value); }

void VI_Tracker_RadioCheck::Enter(TbPoint&) {
  object->hiliteState = kHilitePressed;
  Redraw(true);
}

void VI_Tracker_RadioCheck::Move(TbPoint&) {}

void VI_Tracker_RadioCheck::Leave(TbPoint&) {
  object->hiliteState = kHilitePressedOutside;
  Redraw(true);
}

void VI_Tracker_RadioCheck::End(TbPoint& point) {
  const bool inside = Inside(point);
  object->hiliteState = kHiliteNormal;
  object->data.result = inside ? 1 : 0;
  object->clicked = inside ? 1 : 0;
  // The value changes on release alone. A three-state box goes from 0 to 1, 2 and back to 0; a
  // two-state one turns 0 into 1 and anything else into 0. A release outside puts the starting
  // value back.
  if (!inside)
    object->data.value = startValue;
  else if (object->data.flags & kIObjThreeState)
    object->data.value = (startValue + 1) % 3;
  else
    object->data.value = startValue == 0 ? 1 : 0;
  object->hiliteState = inside ? kHiliteHighlighted : kHiliteNormal;
  Redraw(true);
}

// A pair is tracked by letting the object stand for just one of its two items until End, so the
// radio button code serves it unchanged. A title that does not split is tracked as one check box.
void VI_Tracker_BoolObj::Begin(TbPoint& point) {
  savedBounds = object->data.bounds;
  savedTitle = object->data.title;
  pairValue = int16_t(object->data.value);
  unsigned char first[256] = {0}, second[256] = {0};
  splitDone = object->SplitTitle(second, first) ? 1 : 0;
  // The copy takes the length byte and at most 63 characters; the length byte is then cut to
  // match, so that a longer label stays a valid length-prefixed string.
  std::memcpy(firstLabel, first, size_t(first[0] < 63 ? first[0] : 63) + 1);
  firstLabel[0] = uint8_t(first[0] < 63 ? first[0] : 63);
  std::memcpy(secondLabel, second, size_t(second[0] < 63 ? second[0] : 63) + 1);
  secondLabel[0] = uint8_t(second[0] < 63 ? second[0] : 63);
  if (!splitDone) {
    object->data.lookKind = kLookCheckBox;
    VI_Tracker_RadioCheck::Begin(point);
    return;
  }
  object->data.lookKind = kLookRadioButton;
  TbRect second_rect = savedBounds;
  // The second item begins 40 pixels after the first label's width: with the left edge at 10 and a
  // label of 60 pixels, at 110. The width depends on the port's font, which TrackMouse sets before
  // Start.
  second_rect.left = int16_t(second_rect.left + TbStringWidth(firstLabel) + 40);
  const bool onSecond = TbPtInRect(point, &second_rect);
  if (object->data.cachedBuffer) {
    // The other item is drawn into the cached background, without focus and with its own label.
    TbPort* keptPort = nullptr;
    void* keptDevice = nullptr;
    // Drawing is sent to the cached buffer for this one item; the port, device and flags are put
    // back so that the clicked item is drawn where tracking began.
    TbGetGWorld(&keptPort, &keptDevice);
    const uint8_t keptFlags = object->data.flags;
    object->data.flags = uint8_t(object->data.flags & ~kIObjFocus);
    object->SetBounds(onSecond ? savedBounds : second_rect);
    object->data.title = onSecond ? firstLabel : secondLabel;
    // The two items show opposite values: the first has the pair's own, the second is on when the
    // pair's value is 0.
    object->data.value = onSecond ? pairValue : (pairValue != 0 ? 0 : 1);
    TbSetGWorld(&object->data.cachedBuffer->port, nullptr);
    handler->Draw(*object, 0, false, false);
    TbSetGWorld(keptPort, keptDevice);
    object->data.flags = keptFlags;
  }
  // From here on bounds, title and value are those of the clicked item, so the tests for inside
  // and the redrawing leave the other item alone.
  object->SetBounds(onSecond ? second_rect : savedBounds);
  object->data.title = onSecond ? secondLabel : firstLabel;
  object->data.value = onSecond ? (pairValue != 0 ? 0 : 1) : pairValue;
  object->data.flags = uint8_t(object->data.flags | kIObjFocus);
  startValue = int16_t(object->data.value);
}

void VI_Tracker_BoolObj::End(TbPoint& point) {
  // This comes before the bounds are put back, because the release must be tested against the
  // clicked item and not the whole pair.
  VI_Tracker_RadioCheck::End(point);
  object->SetBounds(savedBounds);
  object->data.title = savedTitle;
  object->data.lookKind = kLookBooleanPair;
  object->hiliteState = kHiliteNormal;
  if (splitDone && pairValue == 1 && (object->data.flags & kIObjThreeState)) object->data.value = 2;
  Redraw(false);
}

void VI_Tracker_Bevel::Begin(TbPoint& point) {
  VI_BevelInfoBlockRef ref(*object);
  if (!ref.block || !ref.block->IsClickable()) {
    // With done set in Begin, TrackMouse calls neither Enter nor End.
    done = 1;
    return;
  }
  if (ref.block->menuKind != kBevelNoMenu && ref.block->PartAt(point) == kBevelArrowPart && arrowMenuEnabled) {
    // The value 2 marks a press on the menu arrow, as against 1 for an ordinary click. As End is
    // not run after this, the 2 and the arrow's pressed look remain for the caller.
    object->clicked = 2;
    object->hiliteState = kHiliteArrowPressed;
    Redraw(true);
    done = 1;
  }
}

// The arrow is tested first, as in the other bevel tracker; only a press elsewhere keeps the value
// the button had at the start.
void VI_Tracker_StickyBevel::Begin(TbPoint& point) {
  VI_BevelInfoBlockRef ref(*object);
  if (ref.block && ref.block->menuKind != kBevelNoMenu && ref.block->PartAt(point) == kBevelArrowPart &&
      arrowMenuEnabled) {
    object->clicked = 2;
    object->hiliteState = kHiliteArrowPressed;
    Redraw(true);
    done = 1;
    return;
  }
  startValue = int16_t(object->data.value);
}

void VI_Tracker_3DFrame::Begin(TbPoint& point) {
  startValue = int16_t(object->data.value);
  startPoint = point;
  startTicks = VSystem::GetTicks();
  holdEnabled = (object->data.flags2 & kFrameReacts) ? 1 : 0;
  // Both bits are needed for the frame to act on the press alone. With kFrameReacts by itself the
  // press is followed normally, with holding enabled.
  if ((object->data.flags2 & (kFrameReacts | kFrameOnPress)) != (kFrameReacts | kFrameOnPress)) return;
  if (object->data.value == 0) {
    handler->ShiftPressedContent(*object);
    object->data.value = 1;
    Redraw(false);
    InvalidateInPort(object->data.bounds);
  }
  // The press is complete here: End would set the value back to 0, but it is skipped once done is
  // set, so the frame stays down.
  object->data.result = 1;
  done = 1;
}

void VI_Tracker_3DFrame::Enter(TbPoint&) {
  if (object->data.value != 0) return;
  object->data.value = 1;
  Redraw(false);
}

void VI_Tracker_3DFrame::Move(TbPoint& point) {
  if (!holdEnabled) return;
  if (!Near(point, startPoint)) {
    // Once the pointer has strayed, holding stays off for the rest of the press; Leave switches it
    // off too.
    holdEnabled = 0;
  } else if (TicksSince(startTicks) > TbGetDoubleClickTime()) {
    done = 1;
    object->data.result = 1;
    object->data.value = 1;
  }
}

void VI_Tracker_3DFrame::Leave(TbPoint&) {
  holdEnabled = 0;
  if (object->data.value == 0) return;
  // The content is shifted while the value still says pressed, before the frame is drawn raised.
  handler->ShiftPressedContent(*object);
  object->data.value = 0;
  Redraw(false);
}

void VI_Tracker_3DFrame::End(TbPoint& point) {
  const bool inside = Inside(point);
  object->data.result = inside ? 1 : 0;
  object->clicked = inside ? 1 : 0;
  // The frame is down only while it is being tracked; what the press came to is passed on in
  // result and clicked.
  object->data.value = 0;
  Redraw(true);
}

void VI_Tracker_ButtonGrid::Begin(TbPoint&) {
  double c = 0, r = 0;
  // The title gives the grid's columns and rows as floating-point numbers, cut to whole ones here.
  // The starting cell is kept both for going back to it and as the answer where GetGridCellAt
  // needs a fallback.
  object->GetTitleRange(&c, &r);
  columns = int16_t(c);
  rows = int16_t(r);
  currentCell = startCell = int16_t(object->data.value);
}

void VI_Tracker_ButtonGrid::Follow(TbPoint& point) {
  int16_t cell = handler->GetGridCellAt(object->data.bounds, columns, rows, startCell, point);
  // Nothing is drawn while the pointer stays in one cell. On a change only two frames are redrawn,
  // the old cell's released and the new one's pressed, and not the whole grid.
  if (cell == currentCell) return;
  handler->DrawGridCellFrame(object->data.bounds, currentCell, columns, rows, false);
  currentCell = cell;
  handler->DrawGridCellFrame(object->data.bounds, cell, columns, rows, true);
}

void VI_Tracker_ButtonGrid::Enter(TbPoint& point) { Follow(point); }

void VI_Tracker_ButtonGrid::Move(TbPoint& point) { Follow(point); }

void VI_Tracker_ButtonGrid::Leave(TbPoint&) {
  handler->DrawGridCellFrame(object->data.bounds, currentCell, columns, rows, false);
  // Going back to the starting cell means that a release outside leaves the value as it was and
  // gives a result of 0.
  currentCell = startCell;
  handler->DrawGridCellFrame(object->data.bounds, startCell, columns, rows, true);
}

void VI_Tracker_ButtonGrid::End(TbPoint& point) {
  object->data.value = currentCell;
  object->data.result = currentCell != startCell ? 1 : 0;
  object->clicked = Inside(point) ? 1 : 0;
}

void VI_Tracker_TabControl::Begin(TbPoint& point) {
  // The handler does all the work at the press; done then keeps the tracking loop and End from
  // running.
  handler->ClickTab(*object, point);
  object->clicked = 1;
  done = 1;
}

// The caller owns the tracker and deletes it. Null means that this object is not tracked, which
// includes bevel buttons that are not clickable.
VI_Tracker* VI_Handler::CreateTracker(VIObj& object) {
  switch (object.data.lookKind) {
    case kLookPushButton:
    case kLookThermometer:
    case kLookPopup:
    case kLookComboBox:
      return new VI_Tracker_PushButton(this, &object);
    case kLookRadioButton:
    case kLookCheckBox:
      return new VI_Tracker_RadioCheck(this, &object);
    case kLookBooleanPair:
      return new VI_Tracker_BoolObj(this, &object);
    case kLookBevelButton: {
      VI_BevelInfoBlockRef ref(object);
      if (!ref.block || !ref.block->IsClickable()) return nullptr;
      // An object without parsed bevel settings, or with the plain frame style, is tracked as a 3D
      // frame. Of the others, type 18 gets the plain bevel tracker and the rest the sticky one.
      if (!ref.block->parsed || ref.block->style == kBevelPlainFrame) return new VI_Tracker_3DFrame(this, &object);
      if (object.data.objectType == kClickedBevelType) return new VI_Tracker_Bevel(this, &object);
      return new VI_Tracker_StickyBevel(this, &object);
    }
    case kLookButtonGrid:
      return new VI_Tracker_ButtonGrid(this, &object);
    case kLookTabControl:
      return new VI_Tracker_TabControl(this, &object);
    default:
      return nullptr;
  }
}

bool VI_Handler::TrackMouse(VIObj& object, TbPoint start) {
  // Made before ApplyFont changes the port's font; as a local object it puts the old one back on
  // both ways out, after the drawing has ended.
  PortFontKeeper font;
  const bool bevelMenu = HasBevelMenu(object);
  if (bevelMenu) object.RenderToCache(nullptr);
  object.BeginDrawing(nullptr, 0);
  object.ApplyFont();
  VI_Tracker* tracker = CreateTracker(object);
  // The drawing has already begun at this point, so this early way out must end it as well.
  if (!tracker) {
    object.EndDrawing(true);
    return false;
  }
  tracker->Start(start);
  TbPoint point = start;
  // Start can settle the whole press, as a tab control or a menu arrow does; then no further
  // tracker method is called.
  if (tracker->IsRunning()) {
    bool inside = TbPtInRect(start, &object.data.bounds);
    // Enter comes before the button is asked, so even a click already released shows its pressed
    // state before End.
    if (inside) tracker->Enter(start);
    TbPoint previous = start;
    bool down = IsMouseButtonPressed();
    if (down) down = GetMouseAndButtonInPort(nullptr, &point);
    while (down && tracker->IsRunning()) {
      const bool now = TbPtInRect(point, &object.data.bounds);
      if (now && inside) {
        // The long press is tested first and on every round inside, so its time also runs while
        // the pointer rests. With the two tests swapped, a still pointer would never reach it.
        if (!tracker->IsLongPress(point) && !Same(point, previous)) {
          tracker->Move(point);
          previous = point;
        }
      } else if (now) {
        tracker->Enter(point);
      } else if (inside) {
        tracker->Leave(point);
      }
      // Remembering the last side makes Enter and Leave come once for each crossing of the bounds;
      // while the pointer stays outside, nothing is called.
      inside = now;
      if (!tracker->IsRunning()) break;
      TbPoint last = point;
      down = GetMouseAndButtonInPort(nullptr, &point);
      // The loop waits only when the pointer has not moved, so that movement is followed without
      // delay and a resting pointer does not keep the processor busy. The mouse is read again
      // after the wait, as the button may have been released meanwhile.
      if (down && Same(point, last)) {
        HostWaitOneTick();
        down = GetMouseAndButtonInPort(nullptr, &point);
      }
    }
    tracker->End(point);
  }
  // This has to be read before the tracker is deleted.
  if (tracker->HadLongPress()) object.clickKind = 2;
  const bool clicked = object.clickKind != 0 && object.clicked != 0;
  delete tracker;
  object.EndDrawing(true);
  // The form object is redrawn only after the tracking's own drawing has been closed.
  if (bevelMenu) RedrawFormObject(object.formObject);
  return clicked;
}
