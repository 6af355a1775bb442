// VWindow: the window's messages, the routing of clicks, keys, the wheel and mouse moves to its
// frames, idle time, zooming, dragging and growing.
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/VTask_Root.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VFocusMgr.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kSizeBox = 16;
constexpr int32_t kSizeBoxColor = 18;
constexpr int32_t kZoomMargin = 10;
constexpr int32_t kZoomTitleRoom = 20;
constexpr int16_t kSmallestGrownWidth = 250, kSmallestGrownHeight = 100, kLargestGrownSide = 32000;
constexpr int32_t kMoveLimitMargin = 10;

// The range includes both ends, and SendMessage tests it before anything else.
bool IsFocusMessage(int32_t code) { return code >= kFocusMessageFirst && code <= kFocusMessageLast; }

intptr_t LowByte(intptr_t parameter) { return parameter & 0xFF; }

}  // namespace

// Handled is set before the switch and cleared by the default case alone, because 0 is also a
// valid answer: SendMessage needs the flag to tell an answer of 0 from a message to pass on.
intptr_t VWindow::HandleWindowMessage(VFrame* sender, int32_t code, intptr_t parameter, bool* handled) {
  *handled = true;
  switch (code) {
    case kMsgFrameLeaves:
      // The leaving frame must be forgotten here, or the next mouse move would call MouseLeft
      // through a pointer to it.
      if (sender == fMouseFrame) fMouseFrame = nullptr;
      return fFocusMgr && fFocusMgr->HandleMessage(sender, code, parameter);
    case kMsgDeactivateWindow:
      // The focus is given up before the frames are deactivated; activation goes the other way,
      // frames first and then the focus.
      LoseFocus(nullptr);
      ActivateAll(false);
      Invalidate(kRedrawNow);
      return LowByte(parameter);
    case kMsgActivateWindow:
      ActivateAll(true);
      TakeFocus();
      Invalidate(kRedrawNow);
      return LowByte(parameter);
    case kMsgIsWindowActive:
      return IsFocused();
    // The parameter carries the address of the caller's VFrame pointer, which receives the frame
    // last under the mouse, or null.
    case kMsgGetMouseFrame:
      *reinterpret_cast<VFrame**>(parameter) = fMouseFrame;
      return 1;
    case kMsgDrawSizeBox:
      // A parameter of 0 becomes a null painter, for which DrawSizeBox takes the window's own.
      if (fResizable) DrawSizeBox(reinterpret_cast<VPainter*>(parameter));
      return 1;
    default:
      *handled = false;
      return 0;
  }
}

intptr_t VWindow::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // Focus messages end here: without a focus manager the answer is 0, and neither the host frame
  // nor the task is asked.
  if (IsFocusMessage(code)) return fFocusMgr && fFocusMgr->HandleMessage(sender, code, parameter);
  bool handled = false;
  const intptr_t answer = HandleWindowMessage(sender, code, parameter, &handled);
  if (handled) return answer;
  // A hosted window asks its host frame before its task, while GetCommand prefers the task.
  if (fHostFrame) return fHostFrame->SendMessage(sender, code, parameter);
  if (fOwnerTask) return fOwnerTask->HandleMessage(sender, code, parameter);
  return 0;
}

// A given painter stays the caller's; one obtained here through GetPainter is released at the end.
void VWindow::DrawSizeBox(VPainter* given) {
  VPainter* painter = given ? given : GetPainter();
  if (!painter) return;
  painter->PushClip(false);
  painter->ClipToFrame(*this, nullptr, true);
  // Pushing the negated origin cancels the current one, so the box is measured from the window's
  // own corner: in a window of 300 by 200 it starts at 284, 184.
  painter->PushOrigin(-painter->GetOriginX(), -painter->GetOriginY());
  painter->SetFillColor(kSizeBoxColor);
  painter->FillRectCoords(GetWidth() - kSizeBox, GetHeight() - kSizeBox, kSizeBox, kSizeBox);
  // Origin and clip are popped in the reverse order of their pushes, so that a given painter goes
  // back as it came.
  painter->PopOrigin();
  painter->PopClip();
  if (!given) ReleasePainter();
}

VCommand* VWindow::GetCommand(int32_t number) {
  if (fOwnerTask) return fOwnerTask->GetCommand(number);
  return fHostFrame ? fHostFrame->GetCommand(number) : nullptr;
}

// A press outside the focus holder asks it first: a holder that refuses to lose the focus keeps
// the click for itself. The right button and releases pass.
bool VWindow::HandleClick(VClic& clic) {
  VFrame* holder = fFocusMgr ? fFocusMgr->GetHolder() : nullptr;
  if (fFocusGuard && !clic.IsUp() && !clic.IsRight() && holder) {
    // A holder in another native window counts as outside wherever the click falls. The far edges
    // are excluded: a holder at x 20 and 100 wide contains 20 to 119.
    const bool inside = holder->GetNativeWindow() == fNativeWindow && clic.GetX() >= holder->GetWindowX() &&
                        clic.GetX() < holder->GetWindowX() + holder->GetWidth() &&
                        clic.GetY() >= holder->GetWindowY() &&
                        clic.GetY() < holder->GetWindowY() + holder->GetHeight();
    if (!inside && !holder->CanLoseFocus()) return true;
  }
  return VView::HandleClick(clic);
}

VFrame* VWindow::HitTest(const VPoint& point) {
  if (!IsVisible()) return nullptr;
  // The children are tried from the last to the first, so where two overlap the later one gets the
  // point.
  for (Node* node = LastChildNode(); node; node = node->previous) {
    VFrame* child = FrameOf(node);
    if (!child->IsVisible()) continue;
    // A child window is placed by its own position, another child by its place in this window; the
    // point is passed on relative to that corner.
    const int32_t dx = child->IsWindow() ? child->GetX() : child->GetWindowX();
    const int32_t dy = child->IsWindow() ? child->GetY() : child->GetWindowY();
    if (VFrame* found = child->HitTest(VPoint(point.GetX() - dx, point.GetY() - dy))) return found;
  }
  return VFrame::HitTest(point);
}

// No child under the wheel: the window itself does not scroll.
void VWindow::RouteWheel(VClic& clic) { RouteWheelToChild(clic); }

int16_t VWindow::HandleKey(VKeySwitch& key) {
  if (!fFocusMgr) return kKeyNotHandled;
  return fFocusMgr->HandleKey(key, true);
}

// While the button is down, the frame of the last move is first told that the mouse is still down.
// The move then goes to the frame found under the mouse, which becomes fMouseFrame.
void VWindow::HandleMouseMoved(VClic& clic) {
  if (VSystem::IsMouseButtonDown() && fMouseFrame && fMouseFrame->WantsMouseStillDown()) {
    VClic still(clic);
    // The still-down call gets the position stored by the previous move, made relative to the
    // frame, and not the new one.
    still.Set(fMouseX - fMouseFrame->GetWindowX(), fMouseY - fMouseFrame->GetWindowY());
    IdleAll(true);
    fMouseFrame->TrackMouseStillDown(still);
    int32_t x = 0;
    int32_t y = 0;
    // Idling and tracking can take time, so the position is read again before the move is routed.
    GetMouseLocation(&x, &y);
    clic.Set(x, y);
  }
  // Stored before the offset below, which turns the click into the target's coordinates.
  fMouseX = clic.GetX();
  fMouseY = clic.GetY();
  if (fMouseX >= 0 && fMouseX <= GetWidth() && fMouseY >= 0 && fMouseY <= GetHeight()) {
    if (VFrame* target = FindClickTarget(clic, false)) {
      clic.Offset(-target->GetWindowX(), -target->GetWindowY());
      if (target == fMouseFrame) {
        target->MouseMoved(clic, false);
        return;
      }
      // The old frame hears that the mouse left before the new one gets its first move, which the
      // true argument marks as an entry.
      if (fMouseFrame) fMouseFrame->MouseLeft();
      fMouseFrame = target;
      target->MouseMoved(clic, true);
      return;
    }
  }
  // Reached outside the window or when no target is found. Clearing the pointer keeps the next
  // move from reporting the same departure twice.
  if (fMouseFrame) fMouseFrame->MouseLeft();
  fMouseFrame = nullptr;
}

void VWindow::IdleAll(bool mouseDown) {
  // The focus holder idles only in a focused window with the button up; the still-down path in
  // HandleMouseMoved passes true and so skips it.
  if (!mouseDown && IsFocused() && fFocusMgr) fFocusMgr->IdleFocus();
  VView::IdleAll(mouseDown);
}

// Lets the window go almost off the screen: one 300 wide gets a left limit of -290, where its
// right edge stands at 10.
void VWindow::GetMoveLimits(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  TbRect screen{};
  VSystem::GetScreenBounds(&screen);
  *left = kMoveLimitMargin - GetWidth();
  *top = kMoveLimitMargin - GetHeight();
  *right = screen.right + GetWidth() - kMoveLimitMargin;
  *bottom = screen.bottom + GetHeight() - kMoveLimitMargin;
}

// Switches between the place saved in fUserState and one that fills the available area less its
// margins. The fZoomed flag is flipped last, since it chooses the branch.
void VWindow::Zoom() {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  if (fZoomed) {
    left = fUserState.left;
    top = fUserState.top;
    right = fUserState.right;
    bottom = fUserState.bottom;
  } else {
    fUserState = TbRect{int16_t(GetY()), int16_t(GetX()), int16_t(GetY() + GetHeight()), int16_t(GetX() + GetWidth())};
    TbRect area{};
    if (gVSystem) gVSystem->GetMainClientBounds(&area);
    // Without a system object, or with empty client bounds, the whole screen serves as the area.
    if (area.right <= area.left || area.bottom <= area.top) VSystem::GetScreenBounds(&area);
    left = area.left + kZoomMargin;
    // With an area top of 0 and a menu height of 20, a titled window starts at 0 + 20 + 10 + 20 =
    // 50.
    top = area.top + GetSystemMetrics(SM_CYMENU) + kZoomMargin + (fHasTitleBar ? kZoomTitleRoom : 0);
    right = area.right - kZoomMargin;
    bottom = area.bottom - kZoomMargin;
  }
  // Hiding the window gives the activation away: the window in front takes it back when shown.
  const bool front = TbFrontWindow() == GetMacWindow();
  // Hidden while it is moved and resized, so the new place without the new size does not show.
  SetVisible(false);
  SetPosition(left, top, kRedrawLater);
  SetSize(right - left, bottom - top, kRedrawLater);
  SetVisible(true);
  if (front) TbSelectWindow(GetMacWindow());
  fZoomed = fZoomed ? 0 : 1;
}

// The layer moves the window with the mouse until the release; the frame then reads its place back.
void VWindow::DragWindow(const VClic& clic) {
  // A drag with Ctrl held moves the window without taking the focus.
  if (!clic.IsCtrl()) TakeFocus();
  TbEventRecord press{};
  // A click that carries no event record falls back to the current mouse position.
  if (!clic.GetEventRecord(&press)) TbGetGlobalMouse(&press.where);
  TbDragWindow(GetMacWindow(), press.where, nullptr);
  UpdateGlobalPosition(false);
}

void VWindow::GrowWindow(const VClic& clic) {
  TbEventRecord press{};
  if (!clic.GetEventRecord(&press)) TbGetGlobalMouse(&press.where);
  // A window sized by its box stays at least 250 wide and 100 high, so that its title and box remain.
  constexpr TbRect kGrowLimits{kSmallestGrownHeight, kSmallestGrownWidth, kLargestGrownSide, kLargestGrownSide};
  // The result packs the height in the high word and the width in the low one: 0x00C8012C is 300
  // wide and 200 high. Zero leaves the size alone.
  const int32_t size = TbGrowWindow(GetMacWindow(), press.where, &kGrowLimits);
  if (size != 0) SetSize(size & 0xFFFF, (size >> 16) & 0xFFFF, kRedrawLater);
}
