// VDropDown: the list's modal loop. The loop sees the program's input before anything else: each
// pass runs one scheduler pass, then takes the presses, releases, keys and wheel turns that came
// and hands them to the list or the control, so a press outside the list closes it without
// reaching the frame under it. What the loop changes for its time (the open drop-down, the engine's
// event routines, the keyboard focus) goes back on every way out.
#include "platform/display/DisplayWindow.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VDropDown.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VEditFrame.h"
#include "toolbox/views/VFocusMgr.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr int16_t kEscapeKey = 153;
constexpr uint16_t kListInput = kTbMouseDownMask | kTbMouseUpMask | kTbKeyDownMask | kTbKeyUpMask | kTbAutoKeyMask;
constexpr uint16_t kFlushedAfter = kTbMouseDownMask | kTbKeyDownMask | kTbKeyUpMask;

VDropDown*& OpenDropDown() { return CurrentViewsState().openDropDown; }

void CallEngine(int16_t selector) {
  EngineBlock block;
  VEngine::GetCallBack()(int16_t(-selector), &block);
}

bool IsListInput(const TbEventRecord& event) {
  return event.what == kTbWheelEvent || event.what == kTbActivateEvt ||
         (event.what >= 0 && event.what <= 15 && TbMaskAdmitsKind(kListInput, event.what));
}

}  // namespace

VDropDown* VDropDown::GetOpenDropDown() { return OpenDropDown(); }

// What the loop holds for its time, given back by the destructor on every way out.
class VDropDown::ListLoop {
 public:
  explicit ListLoop(VDropDown& dropDown) : fDropDown(dropDown) {
    CallEngine(kSelInstallEventRoutines);
    OpenDropDown() = &dropDown;
    fPreviousFocus = SetFocus(dropDown.fDropWindow->GetNativeWindow());
  }
  ~ListLoop() {
    OpenDropDown() = nullptr;
    SetFocus(fPreviousFocus);
    CallEngine(kSelRestoreEventRoutines);
  }
  ListLoop(const ListLoop&) = delete;
  ListLoop& operator=(const ListLoop&) = delete;

  void Run(bool trackButton);

 private:
  void SchedulerPass();
  void TakeInput();
  void FollowMouse();
  bool MouseInDropWindow(int32_t* x, int32_t* y) const;

  VDropDown& fDropDown;
  HWND fPreviousFocus = nullptr;
  bool fTrackButton = false;
  int32_t fLastX = -32768;
  int32_t fLastY = -32768;
};

void VDropDown::ListLoop::SchedulerPass() {
  ++fDropDown.fNesting;
  CallEngine(kSelRestoreEventRoutines);
  CallEngine(kSelYieldIfSliceOver);
  CallEngine(kSelInstallEventRoutines);
  --fDropDown.fNesting;
  HostWaitOneTick();
}

bool VDropDown::ListLoop::MouseInDropWindow(int32_t* x, int32_t* y) const {
  fDropDown.fDropWindow->GetMouseLocation(x, y);
  return *x >= 0 && *y >= 0 && *x < fDropDown.fDropWindow->GetWidth() && *y < fDropDown.fDropWindow->GetHeight();
}

// A change of any window's activation closes the list as Esc does; the event stays for the
// program's loop. Presses and releases inside the list go to it as clicks; a press outside closes
// the list as cancelled and goes no further, a release outside does nothing.
void VDropDown::ListLoop::TakeInput() {
  TbEventRecord event{};
  while (fDropDown.fOpen && fDropDown.fDropWindow && TbEventAvail(kTbEveryEvent, &event)) {
    if (event.what == kTbUpdateEvt || event.what == kTbNullEvent) return;
    // Anything else that waits for the program's loop (a quit request) closes the list first.
    if (!IsListInput(event)) {
      fDropDown.CloseList(true);
      return;
    }
    if (event.what == kTbActivateEvt) {
      VKeySwitch escape(0, kEscapeKey, false, false, false);
      fDropDown.HandleKey(escape);
      fDropDown.CloseList(true);
      return;
    }
    TbGetNextEvent(kTbEveryEvent, &event);
    switch (event.what) {
      case kTbMouseDown:
      case kTbMouseUp: {
        VDropWindow* drop = fDropDown.fDropWindow;
        VClic clic(event, drop->GetMacWindow());
        const bool inside = clic.GetX() >= 0 && clic.GetY() >= 0 && clic.GetX() < drop->GetWidth() &&
                            clic.GetY() < drop->GetHeight();
        if (inside) {
          TbSetPort(&drop->GetMacWindow()->port);
          TbClipRect(&drop->GetMacWindow()->port.portRect);
          drop->HandleClick(clic);
        } else if (event.what == kTbMouseDown) {
          fDropDown.CloseList(true);
        }
        break;
      }
      case kTbKeyDown:
      case kTbAutoKey: {
        VKeySwitch key(event, 0);
        fDropDown.HandleKey(key);
        break;
      }
      case kTbWheelEvent: {
        VClic clic(event, fDropDown.fDropWindow->GetMacWindow());  // the screen counts the wheel in whole lines
        fDropDown.HandleWheel(clic);
        break;
      }
      default:
        break;
    }
  }
}

void VDropDown::ListLoop::FollowMouse() {
  if (!fDropDown.fDropWindow) return;
  int32_t x = 0;
  int32_t y = 0;
  MouseInDropWindow(&x, &y);
  if (x == fLastX && y == fLastY) return;
  fLastX = x;
  fLastY = y;
  VDropWindow* drop = fDropDown.fDropWindow;
  TbClipRect(&drop->GetMacWindow()->port.portRect);
  VClic clic;
  clic.Set(x, y);
  drop->HandleMouseMoved(clic);
}

void VDropDown::ListLoop::Run(bool trackButton) {
  fTrackButton = trackButton;
  while (fDropDown.fOpen) {
    SchedulerPass();
    if (!fDropDown.fOpen || !fDropDown.fDropWindow) break;
    VDropWindow* drop = fDropDown.fDropWindow;
    TbRegion* update = TbNewRgn();
    TbGetWindowUpdateRgn(drop->GetMacWindow(), update);
    if (!TbEmptyRgn(update)) {
      TbBeginUpdate(drop->GetMacWindow());
      fDropDown.PaintDropWindow();
      TbEndUpdate(drop->GetMacWindow());
    }
    TbDisposeRgn(update);
    if (fDropDown.fEditor) fDropDown.fEditor->IdleAll(false);
    if (fTrackButton) {
      int32_t x = 0;
      int32_t y = 0;
      fDropDown.GetMouseLocation(&x, &y);
      VRect button;
      fDropDown.GetButtonRect(button);
      if (!VSystem::IsMouseButtonDown() || !button.ContainsPoint(VPoint(x, y))) {
        fDropDown.DrawButtonNow(kElementNormal);
        fTrackButton = false;
      }
    }
    TakeInput();
    if (fDropDown.fOpen) FollowMouse();
  }
}

void VDropDown::PaintDropWindow() {
  VPainter* painter = fDropWindow->GetPainter();
  if (!painter) return;
  const VRect whole(0, 0, fDropWindow->GetWidth(), fDropWindow->GetHeight());
  painter->PushClip(false);
  painter->ClipRect(whole, false);
  painter->BeginFrame(fDropWindow);
  fDropWindow->Paint(*painter);
  painter->FlushAll(false);
  painter->PopClip();
  fDropWindow->ReleasePainter();
}

// Showing the list (de)activates it and the control's window: that is the list opening, not a
// change that closes it.
void VDropDown::TakeOpeningActivations() {
  const TbWindowPtr own[] = {fDropWindow->GetMacWindow(), GetMacWindow()};
  TbEventRecord event{};
  while (TbTakeActivateEvent(kTbActivateMask, &event, false)) {
    const TbWindowPtr window = TbWindowFromMessage(event.message);
    if (window != own[0] && window != own[1]) break;
    TbTakeActivateEvent(kTbActivateMask, &event, true);
  }
}

// Below the control when the list fits there, else above it; aligned with the control's right edge
// when it would pass the main window's right edge.
void VDropDown::PlaceDropWindow() {
  TbRect client{};
  if (gVSystem) gVSystem->GetMainClientBounds(&client);
  const int32_t clientWidth = client.right - client.left;
  const int32_t clientHeight = client.bottom - client.top;
  int32_t sx = 0;
  int32_t sy = 0;
  GetScreenPosition(&sx, &sy);
  const int32_t x = sx - client.left;
  const int32_t y = sy - client.top;
  const int32_t menuBar = VSystem::GetMenuBarHeight();
  int32_t space = clientHeight - GetHeight() - y - 4;
  if (space < y - menuBar - 4) space = y - menuBar - 4;
  const int32_t w = GetListWidth(clientWidth);
  const int32_t h = GetListHeight(space);
  const int32_t left = x + (clientWidth < w + x + 2 ? GetWidth() - w - 2 : 2);
  const int32_t top = clientHeight < GetHeight() + h + y + 2 ? y - (h + 2) : y + GetHeight() + 2;
  fDropWindow->SetPosition(client.left + left, client.top + top, kRedrawNone);
  fDropWindow->SetSize(w, h, kRedrawNone);
}

void VDropDown::DropList(VClic& clic) {
  if (fDropWindow || OpenDropDown()) return;
  fListPainter = GetPainter();
  if (!fListPainter) return;
  VRect button;
  GetButtonRect(button);
  const bool onButton = button.ContainsPoint(clic);
  if (onButton) DrawButtonNow(kElementPushed);
  fDropWindow = new VDropWindow(this);
  fDropWindow->SetLookKind(fListPainter->GetLook());
  VFocusMgr* manager = nullptr;
  SendMessage(this, kMsgGetFocusMgr, reinterpret_cast<intptr_t>(&manager));
  if (manager) fDropWindow->SetFocusMgr(manager);
  PlaceDropWindow();
  TbSetPort(&fDropWindow->GetMacWindow()->port);
  FillDropWindow(fDropWindow);
  fDropWindow->SetVisible(true);
  TakeOpeningActivations();
  PaintDropWindow();
  fOpen = true;
  fCancelled = false;
  fCommitted = false;
  {
    ListLoop loop(*this);
    loop.Run(onButton);
  }
  fOpen = false;
  if (fButtonState != kElementNormal) DrawButtonNow(kElementNormal);
  EmptyDropWindow();
  ReleasePainter();
  fListPainter = nullptr;
  if (VDropWindow* window = fDropWindow) {
    fDropWindow = nullptr;
    window->PrepareToClose();
    delete window;
  }
  TbFlushEvents(kFlushedAfter, 0);
  TbFlushEvents(kFlushedAfter, 0);
}
