// VFrame: construction, place and size, text, visibility, the message chain and the focus
// messages. Drawing and invalidation are in VFrameDrawing.cpp, the routing of clicks, keys, the
// wheel and drops in VFrameRouting.cpp.
#include "toolbox/views/VFrame.h"

#include "platform/display/DisplayWindow.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VView.h"

namespace {

constexpr int16_t kUndoTextsList = 9002;  // 1 undo, 2 redo, 3 and 4 when neither is possible

// Gives null for no frame and for a frame that is not a view, so callers can pass any parent.
VView* AsView(VFrame* frame) { return frame && frame->IsView() ? static_cast<VView*>(frame) : nullptr; }

}  // namespace

// A shape sets place and size; without one the frame takes its parent's size. A view parent gets
// the frame as a child at once, and the window position is worked out from the parent's, which
// must be up to date.
VFrame::VFrame(VFrame* parent, const VShape* shape) : fParent(parent) {
  if (shape) {
    fX = shape->GetLeft();
    fY = shape->GetTop();
    fWidth = shape->GetWidth();
    fHeight = shape->GetHeight();
  } else if (parent) {
    fWidth = parent->fWidth;
    fHeight = parent->fHeight;
  }
  if (VView* view = AsView(parent)) view->AddChild(this);
  if (parent) UpdateGlobalPosition(parent->HasScrollOrigin());
  if (GetNativeWindow()) Invalidate(kRedrawLater);
}

VFrame::~VFrame() {
  // Must go first, while the parent chain still leads to the focus manager: it drops its pointers
  // to this frame on this message. Without it the manager would keep a dangling holder or list
  // entry.
  SendMessage(this, kMsgFrameLeaves, 0);
  VFrame::PrepareToClose();
  delete fText;
  fText = nullptr;
  if (VView* view = AsView(fParent)) view->RemoveChild(this);
}

// Only stores the numbers. Neither the window position nor the display follows, unlike with
// SetPosition and SetSize.
void VFrame::StoreBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  fX = x;
  fY = y;
  fWidth = width;
  fHeight = height;
}

void VFrame::StoreWindowPosition(int32_t x, int32_t y) {
  fWindowX = x;
  fWindowY = y;
}

void VFrame::SetPosition(int32_t x, int32_t y, int16_t mode) {
  if (x == fX && y == fY) return;
  // Without a parent the frame's own corner is the origin, so its window position is 0, 0 wherever
  // it stands.
  if (!fParent) {
    fX = x;
    fY = y;
    fWindowX = fWindowY = 0;
    return;
  }
  // The old area has to be invalidated before the coordinates change; the call after the move
  // covers the new one.
  if (mode != kRedrawNone) Invalidate(kRedrawLater);
  fX = x;
  fY = y;
  UpdateGlobalPosition(fParent->HasScrollOrigin());
  Invalidate(mode);
}

void VFrame::SetSize(int32_t width, int32_t height, int16_t mode) {
  if (width == fWidth && height == fHeight) return;
  // Visibility is read once, so that the old and the new area are treated alike.
  const bool showing = IsVisible();
  if (showing && mode != kRedrawNone) Invalidate(kRedrawLater);
  fWidth = width;
  fHeight = height;
  if (showing) Invalidate(mode);
}

// Window position is the parent's plus the frame's own, less the parent's scrolling. With the
// parent at 100, the frame at 50 and a scroll of 30, the result is 120.
void VFrame::UpdateGlobalPosition(bool parentScrolled) {
  if (!fParent) return;
  int32_t sx = 0;
  int32_t sy = 0;
  if (parentScrolled) fParent->GetScrollOrigin(&sx, &sy);
  fWindowX = fParent->fWindowX + fX - sx;
  fWindowY = fParent->fWindowY + fY - sy;
}

// A plain frame does not scroll.
void VFrame::GetScrollOrigin(int32_t* x, int32_t* y) const { *x = *y = 0; }

// The right and bottom edges are outside: a width of 10 covers x from 0 to 9. The point is
// relative to this frame, while ContainsPoint takes one in the parent's coordinates.
bool VFrame::ContainsLocalPoint(const VPoint& point) const {
  return point.GetX() >= 0 && point.GetX() < fWidth && point.GetY() >= 0 && point.GetY() < fHeight;
}

bool VFrame::ContainsPoint(const VPoint& point) const {
  return point.GetX() >= fX && point.GetX() < fX + fWidth && point.GetY() >= fY && point.GetY() < fY + fHeight;
}

void VFrame::SetText(const VString& text) {
  // The text buffer is made on first use, so fText stays null for a frame that never had a text.
  if (!fText) fText = new VStr<255>;
  if (fText) fText->AssignString(text);
  if (IsVisible()) Invalidate(kRedrawLater);
}

// A null pointer sets an empty text.
void VFrame::SetTextFromCString(const char* text) {
  VStr<255> value;
  if (text) value.FromCString(text, kCharSetAnsi);
  SetText(value);
}

void VFrame::SetTextFromPString(const unsigned char* text) {
  VStr<255> value;
  if (text) value.FromPString(text, kCharSetAnsi);
  SetText(value);
}

void VFrame::SetVisible(bool visible) {
  if (visible == fVisible) return;
  SetHidden(!visible);
  fVisible = visible;
  // Hiding needs a redraw as well as showing, so this does not depend on the new state.
  Invalidate(kRedrawLater);
}

bool VFrame::IsInActiveWindow() const { return fParent && fParent->IsInActiveWindow(); }

// Passes the message up the parents until an override answers it. The sender stays the frame that
// began it, so the receiver knows whom it concerns. The 0 at the top of the chain means that
// nobody handled it.
intptr_t VFrame::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  return fParent ? fParent->SendMessage(sender, code, parameter) : 0;
}

// The flag is cleared before the message goes out, so whoever is told about the loss finds the
// frame already unfocused.
void VFrame::LoseFocus(VFrame* newFocus) {
  fFocused = false;
  SendMessage(this, kMsgLoseFocus, reinterpret_cast<intptr_t>(newFocus));
}

void VFrame::TakeFocus() {
  fFocused = true;
  SendMessage(this, kMsgTakeFocus, 0);
}

void VFrame::WatchFocus(bool watch) { SendMessage(this, kMsgWatchFocus, watch ? 1 : 0); }

bool VFrame::RequestFocus() {
  if (fFocused) return true;
  // When the manager accepts, it calls TakeFocus on this frame before the message returns. A
  // refusal and a missing manager both give false.
  fFocused = SendMessage(this, kMsgRequestFocus, 0) != 0;
  return fFocused;
}

void VFrame::SetEnabled(bool enabled) {
  // The early return keeps joins and departures paired: the focus order hears only of real
  // changes.
  if (enabled == fEnabled) return;
  SendMessage(this, kMsgFocusOrder, enabled ? 1 : 0);
  fEnabled = enabled;
}

// The manager writes itself through the address in the parameter. The local stays null if nobody
// answers, so callers must test the result.
VFocusMgr* VFrame::GetFocusMgr() {
  VFocusMgr* manager = nullptr;
  SendMessage(this, kMsgGetFocusMgr, reinterpret_cast<intptr_t>(&manager));
  return manager;
}

intptr_t VFrame::MakeDefaultFrame() { return SendMessage(this, kMsgMakeDefaultFrame, 0); }

VFrame* VFrame::GetDefaultFrame() {
  VFrame* frame = nullptr;
  SendMessage(this, kMsgGetDefaultFrame, reinterpret_cast<intptr_t>(&frame));
  return frame;
}

VFrame* VFrame::GetFocusFrame() {
  VFrame* frame = nullptr;
  SendMessage(this, kMsgGetFocusFrame, reinterpret_cast<intptr_t>(&frame));
  return frame;
}

// The display has no input method, so no composition is left to complete.
void VFrame::PrepareToClose() { fClosing = true; }

VFrame* VFrame::GetWindowFrame() const { return fParent ? fParent->GetWindowFrame() : nullptr; }

TbWindowPtr VFrame::GetMacWindow() const {
  const VFrame* window = GetWindowFrame();
  // If the window frame is this very frame and has no override, asking it again would recurse
  // forever; the test ends that with null.
  return window && window != this ? window->GetMacWindow() : nullptr;
}

HWND VFrame::GetNativeWindow() const {
  const VFrame* window = GetWindowFrame();
  return window && window != this ? window->GetNativeWindow() : nullptr;
}

VShortcut* VFrame::GetShortcut(int32_t command) { return fParent ? fParent->GetShortcut(command) : nullptr; }

VCommand* VFrame::GetCommand(int32_t command) { return fParent ? fParent->GetCommand(command) : nullptr; }

// The constructor has already added the copy to the new parent; CopyGeometry then replaces the
// size it took from there.
VFrame* VFrame::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VFrame(newParent, nullptr);
  if (copy) copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VFrame::CopyGeometry(VFrame* parent, const VFrame& source, int32_t) {
  fX = source.fX;
  fY = source.fY;
  fWidth = source.fWidth;
  fHeight = source.fHeight;
  fWindowX = source.fWindowX;
  fWindowY = source.fWindowY;
  fCursorId = source.fCursorId;
  fClickable = source.fClickable;
  // Goes through SetEnabled and not the field, so that the copy joins the focus order itself. The
  // message travels by the parent the constructor set.
  SetEnabled(source.fEnabled);
  fLayoutTag = source.fLayoutTag;
  fLookKind = source.fLookKind;
  fVisible = source.fVisible;
  fShown = source.fShown;
  fHidden = source.fHidden;
  fParent = parent;
  // The text gets a buffer of its own, because each frame deletes its text in its destructor.
  if (source.fText) {
    if (!fText) fText = new VStr<255>;
    if (fText) fText->AssignString(*source.fText);
  }
}

void VFrame::GetUndoText(VString& text) {
  // A Pascal string has a length byte and up to 255 characters, hence 256 bytes.
  unsigned char item[256];
  GetIndexedString(item, kUndoTextsList, 1);
  text.FromMacPString(item);
}

void VFrame::GetRedoText(VString& text) {
  unsigned char item[256];
  GetIndexedString(item, kUndoTextsList, 2);
  text.FromMacPString(item);
}

void VFrame::SetParent(VFrame* parent) {
  if (parent == fParent) return;
  // Sent while fParent is still the old parent, whose focus manager has to forget the frame.
  SendMessage(this, kMsgFrameLeaves, 0);
  if (fParent) {
    if (VView* view = AsView(fParent)) view->RemoveChild(this);
    // The old parent is still set here, so the area the frame leaves is the one redrawn.
    Invalidate(kRedrawLater);
  }
  fParent = parent;
  if (!parent) return;
  if (VView* view = AsView(parent)) view->AddChild(this);
  UpdateGlobalPosition(parent->HasScrollOrigin());
  Invalidate(kRedrawLater);
}

// Like SetParent, but sends no focus message and asks for no redraw.
void VFrame::AttachToParent(VFrame* parent) {
  if (parent == fParent) return;
  if (VView* view = AsView(fParent)) view->RemoveChild(this);
  fParent = parent;
  if (!parent) return;
  if (VView* view = AsView(parent)) view->AddChild(this);
  UpdateGlobalPosition(parent->HasScrollOrigin());
}

void VFrame::GetPosition(int32_t* x, int32_t* y) const {
  *x = fX;
  *y = fY;
}

void VFrame::GetWindowPosition(int32_t* x, int32_t* y) const {
  *x = fWindowX;
  *y = fWindowY;
}

void VFrame::GetPositionPoint(VPoint& point) const { point.Set(fX, fY); }

void VFrame::GetWindowPositionPoint(VPoint& point) const { point.Set(fWindowX, fWindowY); }

// Without a window the result is just the window position.
void VFrame::GetScreenPosition(int32_t* x, int32_t* y) const {
  *x = fWindowX;
  *y = fWindowY;
  TbWindowPtr window = GetMacWindow();
  if (!window) return;
  // The port's coordinates start at its rectangle's corner, which is added before the conversion
  // and taken off after it. The point lists the vertical value first and holds 16 bits each way.
  TbPoint p{int16_t(fWindowY + window->port.portRect.top), int16_t(fWindowX + window->port.portRect.left)};
  TbPortLocalToGlobal(&window->port, &p);
  *x = p.h - window->port.portRect.left;
  *y = p.v - window->port.portRect.top;
}

void VFrame::GetScreenPoint(VPoint& point) const {
  int32_t x = 0;
  int32_t y = 0;
  GetScreenPosition(&x, &y);
  point.Set(x, y);
}

// The display's windows have no menu bar of their own: only the nesting of native windows counts.
void VFrame::GetTopWindowPosition(int32_t* x, int32_t* y) const {
  *x = fWindowX;
  *y = fWindowY;
  HWND window = GetNativeWindow();
  if (!window) return;
  // Climbs to the outermost native window and adds the distance between the two corners. With the
  // inner window at 300, the outer at 200 and the frame at 20, x becomes 120.
  HWND top = window;
  while (DisplayGetParent(top)) top = DisplayGetParent(top);
  const DisplayRect inner = DisplayGetWindowBounds(window);
  const DisplayRect outer = DisplayGetWindowBounds(top);
  *x += inner.left - outer.left;
  *y += inner.top - outer.top;
}

// Goes by way of screen positions, so the two frames may be in different windows. With this frame
// at 150 and the other at 100, a point at 5 becomes 55. A null frame leaves the point in screen
// coordinates.
void VFrame::LocalToFramePoint(const VFrame* other, VPoint& point) const {
  int32_t x = 0;
  int32_t y = 0;
  GetScreenPosition(&x, &y);
  if (other) {
    int32_t ox = 0;
    int32_t oy = 0;
    other->GetScreenPosition(&ox, &oy);
    x -= ox;
    y -= oy;
  }
  point.Offset(x, y);
}

// Only the corner is converted, and the shape is placed there.
void VFrame::LocalToFrameShape(const VFrame* other, VShape& shape) const {
  VPoint corner(shape.GetLeft(), shape.GetTop());
  LocalToFramePoint(other, corner);
  shape.SetPosition(corner.GetX(), corner.GetY());
}

bool VFrame::IsAncestorOf(const VFrame* frame, bool directOnly) const {
  if (!frame) return false;
  if (directOnly) return frame->fParent == this;
  // Starts at the parent, so a frame is not its own ancestor.
  for (const VFrame* f = frame->fParent; f; f = f->fParent)
    if (f == this) return true;
  return false;
}

bool VFrame::Overlaps(const VFrame& other) const {
  // Touching edges count as overlap: a frame from 0 to 10 overlaps one from 10 to 20.
  return fX <= other.fX + other.fWidth && other.fX <= fX + fWidth && fY <= other.fY + other.fHeight &&
         other.fY <= fY + fHeight;
}

bool VFrame::ReachesWindowCorner() const {
  const VFrame* window = GetWindowFrame();
  if (!window || !window->GetMacWindow()) return false;
  // The distances from the frame's right and bottom edges to the window's may be up to 2 either
  // way. In a window 400 wide a right edge at 398 counts, one at 397 does not.
  const int32_t dx = window->fWidth - (fWindowX + fWidth);
  const int32_t dy = window->fHeight - (fWindowY + fHeight);
  return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
}

// Orders by top first, then by left; frames with the same corner compare as 0, whatever their
// sizes.
int16_t VFrame::CompareByPosition(const VFrame& a, const VFrame& b) {
  if (a.fY != b.fY) return a.fY < b.fY ? -1 : 1;
  if (a.fX != b.fX) return a.fX < b.fX ? -1 : 1;
  return 0;
}

// The result is relative to the frame's corner, and negative when the mouse is left of it or above
// it.
void VFrame::GetMouseLocation(int32_t* x, int32_t* y) const {
  int16_t mx = 0;
  int16_t my = 0;
  VSystem::GetMouseScreenPosition(&mx, &my);
  int32_t sx = 0;
  int32_t sy = 0;
  GetScreenPosition(&sx, &sy);
  *x = mx - sx;
  *y = my - sy;
}
