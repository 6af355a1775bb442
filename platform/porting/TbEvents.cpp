#include "platform/porting/TbEvents.h"

#include <cstddef>
#include <deque>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbTraps.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr std::size_t kQueueLimit = 256;  // older input is dropped beyond it, as a device queue does

std::deque<TbEventRecord>& Queue() { return CurrentPortingState().devices.events; }

void Append(const TbEventRecord& e) {
  if (Queue().size() >= kQueueLimit) Queue().pop_front();
  Queue().push_back(e);
}

// The screen's input kinds and modifier bits are the event record's, taken as they are.
static_assert(int(kDisplayMouseDown) == kTbMouseDown && int(kDisplayMouseUp) == kTbMouseUp &&
              int(kDisplayKeyDown) == kTbKeyDown && int(kDisplayKeyUp) == kTbKeyUp &&
              int(kDisplayAutoKey) == kTbAutoKey && int(kDisplayWheel) == kTbWheelEvent);
static_assert(int(kDisplayButtonUp) == kTbBtnState && int(kDisplayCmdKey) == kTbCmdKey &&
              int(kDisplayShiftKey) == kTbShiftKey && int(kDisplayAlphaLock) == kTbAlphaLock &&
              int(kDisplayOptionKey) == kTbOptionKey && int(kDisplayControlKey) == kTbControlKey);

// The quit request of the screen (its native window closed) is the program's quit event.
TbEventRecord QuitEvent(const DisplayInput& in) {
  return TbEventRecord{kTbHighLevelEvent, kTbCoreEventClass, TbTickCount(), TbUnpackPoint(kTbQuitEventID),
                       uint16_t(in.modifiers | kTbBtnState)};
}

// The windows are laid out again once the input is taken, so that what the layout posts comes after.
void FollowScreenResize(const TbRect& before) {
  TbFollowScreenInMenuBar();
  if (const TbScreenResizeHandler handler = CurrentPortingState().devices.screenResizeHandler) handler(before);
}

// Presses taken in one pass would share a tick, and a click counter takes a press at the same
// place and tick for the same press asked again: a busy program would lose a double click. Each
// earlier press of the pass goes a tick further back (never ahead, where "ticks since" wraps).
void StampPressesApart(std::size_t firstTaken) {
  auto& q = Queue();
  uint32_t back = 0;
  for (std::size_t i = q.size(); i > firstTaken && i > 0; --i) {
    TbEventRecord& e = q[i - 1];
    if (e.what != kTbMouseDown) continue;
    e.when -= back;
    ++back;
  }
}

// Injected input, and the input of a native screen, joins the queue in the order it came.
void DrainDisplay() {
  DisplayPumpNativeEvents();
  DisplayInput in;
  bool resized = false;
  TbRect before{};
  const std::size_t firstTaken = Queue().size();
  while (DisplayTakeInput(&in)) {
    if (in.what == kDisplayScreenResize) {
      // The first size before a run of them is the one the windows were laid out for.
      if (!resized) before = TbRect{0, 0, in.where.v, in.where.h};
      resized = true;
      continue;
    }
    if (in.what == kDisplayQuitRequest) {
      Append(QuitEvent(in));
      continue;
    }
    if (in.what == kDisplayDrop) {
      Append(TbEventRecord{kTbDropEvent, in.message, TbTickCount(), TbFromDisplay(in.where),
                           uint16_t(in.modifiers | kTbBtnState)});
      continue;
    }
    TbEventRecord e{in.what, in.message, TbTickCount(), TbFromDisplay(in.where),
                    uint16_t(in.modifiers & ~kTbBtnState)};
    if (in.what != kTbMouseDown) e.modifiers |= kTbBtnState;  // the bit tells that the button is up
    Append(e);
  }
  StampPressesApart(firstTaken);
  if (resized) FollowScreenResize(before);
}

bool Intercepted(const TbEventRecord& event) {
  const TbInputInterceptor interceptor = CurrentPortingState().devices.inputInterceptor;
  if (!interceptor || (event.what != kTbMouseDown && event.what != kTbKeyDown)) return false;
  return interceptor(event);
}

bool NextEvent(uint16_t mask, TbEventRecord* event, bool remove) {
  DrainDisplay();
  if (TbTakeActivateEvent(mask, event, remove)) return true;
  auto& q = Queue();
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!TbMaskAdmitsKind(mask, it->what)) continue;
    *event = *it;
    if (remove) {
      q.erase(it);
      // The interceptor may take events of its own: the search starts again.
      if (Intercepted(*event)) return NextEvent(mask, event, remove);
    }
    return true;
  }
  return TbFindUpdateEvent(mask, event);
}

bool MouseUpPending(bool remove) {
  DrainDisplay();
  auto& q = Queue();
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (it->what == kTbMouseUp) {
      if (remove) q.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace

void TbSetInputInterceptor(TbInputInterceptor interceptor) {
  CurrentPortingState().devices.inputInterceptor = interceptor;
}

void TbSetScreenResizeHandler(TbScreenResizeHandler handler) {
  CurrentPortingState().devices.screenResizeHandler = handler;
}

bool TbMaskAdmitsKind(uint16_t mask, int16_t what) {
  if (mask == kTbEveryEvent) return true;
  if (what >= 0 && what <= 15) return (mask >> what) & 1;
  if (what == kTbHighLevelEvent) return (mask & kTbHighLevelEventMask) != 0;
  return false;
}

void TbMakeEvent(TbEventRecord* event, int16_t what, uint32_t message) {
  if (!event) return;
  event->what = what;
  event->message = message;
  event->when = TbTickCount();
  event->where = TbFromDisplay(DisplayGetMouse());
  event->modifiers = DisplayGetModifiers();
}

bool TbOwnWaitNextEvent(uint16_t mask, TbEventRecord* event, uint32_t sleep, TbRegion*) {
  if (!event) return false;
  uint64_t deadline = HostNanoseconds() + HostNanosecondsUntilTicksPass(sleep);
  for (;;) {
    if (NextEvent(mask, event, true)) return true;
    uint64_t now = HostNanoseconds();
    if (now >= deadline) break;
    if (HostWaitForDescriptors(deadline - now) > 0) {  // a watched descriptor woke the wait: the caller serves it
      if (NextEvent(mask, event, true)) return true;
      break;
    }
  }
  TbMakeEvent(event, kTbNullEvent, 0);
  return false;
}

bool TbOwnGetNextEvent(uint16_t mask, TbEventRecord* event) { return TbOwnWaitNextEvent(mask, event, 0, nullptr); }

bool TbOwnEventAvail(uint16_t mask, TbEventRecord* event) {
  if (!event) return false;
  if (NextEvent(mask, event, false)) return true;
  TbMakeEvent(event, kTbNullEvent, 0);
  return false;
}

bool TbOwnStillDown() { return DisplayIsButtonDown() && !MouseUpPending(false); }

bool TbOwnWaitMouseUp() {
  if (MouseUpPending(true)) return false;
  return DisplayIsButtonDown();
}

bool TbGetNextEvent(uint16_t mask, TbEventRecord* event) {
  return TbTrapAs<TbGetNextEventProc>(kTrapGetNextEvent)(mask, event);
}

bool TbWaitNextEvent(uint16_t mask, TbEventRecord* event, uint32_t sleep, TbRegion* mouseRgn) {
  return TbTrapAs<TbWaitNextEventProc>(kTrapWaitNextEvent)(mask, event, sleep, mouseRgn);
}

bool TbEventAvail(uint16_t mask, TbEventRecord* event) {
  return TbTrapAs<TbEventAvailProc>(kTrapEventAvail)(mask, event);
}

bool TbStillDown() { return TbTrapAs<TbButtonStateProc>(kTrapStillDown)(); }

bool TbWaitMouseUp() { return TbTrapAs<TbButtonStateProc>(kTrapWaitMouseUp)(); }

TbOSErr TbPostEvent(int16_t what, uint32_t message) {
  TbEventRecord e;
  TbMakeEvent(&e, what, message);
  return TbPostEventRecord(&e);
}

TbOSErr TbPostEventRecord(const TbEventRecord* event) {
  if (!event) return kTbParamErr;
  DrainDisplay();
  Append(*event);
  return kTbNoErr;
}

void TbFlushEvents(uint16_t whichMask, uint16_t stopMask) {
  DrainDisplay();
  auto& q = Queue();
  for (auto it = q.begin(); it != q.end();) {
    if (TbMaskAdmitsKind(stopMask, it->what)) break;
    it = TbMaskAdmitsKind(whichMask, it->what) ? q.erase(it) : it + 1;
  }
}

int TbQueuedEventCount() {
  DrainDisplay();
  return int(Queue().size());
}

void TbGetKeys(uint8_t keys[16]) { DisplayGetKeyMap(keys); }

void TbGetGlobalMouse(TbPoint* point) {
  if (point) *point = TbFromDisplay(DisplayGetMouse());
}

void TbGetMouse(TbPoint* point) {
  if (!point) return;
  *point = TbFromDisplay(DisplayGetMouse());
  TbGlobalToLocal(point);
}

bool TbButton() { return DisplayIsButtonDown(); }
