// AView: the base view's defaults. Drawing goes to the current port, which the window description
// has made its window's; the frame and the focus ring are drawn by the look in force, so a view
// looks like the objects of the forms around it.
#include "toolbox/dialogs/AView.h"

#include <cstdlib>
#include <memory>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/APropertyMenuHandler.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/UpdateRecords.h"

// Gives a window item its default behaviour: setup from attributes, hit testing, invalidation,
// keyboard scrolling, drag outlines and the pop-up property menu. Init stores the window and
// attributes and then joins the window's list, and the destructor takes the view out again. Redraw
// goes through decoration, content and overlay in that order. Changes of bounds, visibility and
// enabling draw nothing themselves but invalidate the rectangle for a later update, while gaining
// the focus draws the ring at once in the current port.
const uint8_t kFrameworkGreyPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

namespace {

constexpr int16_t kPatXorMode = 10;
constexpr int16_t kBevelLookKind = 8, kBevelStyle = 4;
constexpr uint8_t kFocusRingObjectType = 23;
constexpr int16_t kFocusRingInset = 4;
constexpr int32_t kLookTextId = 1000, kLookBackgroundId = 1001;

// Draws a plain look object over the rectangle with the current look handler.
void DrawLookObject(const TbRect& rect, int16_t lookKind, int16_t style, uint8_t flags) {
  VIObj object;
  object.SetBounds(rect);
  object.data.bounds = rect;
  object.data.lookKind = lookKind;
  object.data.borderStyle = style;
  object.data.flags = flags;
  object.data.foreColor = kLookTextId;
  object.data.backColor = kLookBackgroundId;
  DrawWithLookHandler(object, 0, nullptr);
}

// Restores the port's pen and colours when a drawing ends.
class PenAndColorsSaver {
 public:
  // State is read from the port current here and written to the one current at destruction, so the
  // port must stay the same through the saver's scope.
  PenAndColorsSaver() {
    TbGetPenState(&fPen);
    TbGetForeColor(&fFore);
    TbGetBackColor(&fBack);
  }
  ~PenAndColorsSaver() {
    TbSetPenState(&fPen);
    TbRGBForeColor(&fFore);
    TbRGBBackColor(&fBack);
  }
  PenAndColorsSaver(const PenAndColorsSaver&) = delete;
  PenAndColorsSaver& operator=(const PenAndColorsSaver&) = delete;

 private:
  TbPenState fPen{};
  TbRGBColor fFore{}, fBack{};
};

}  // namespace

void SetLookBackgroundColor() {
  // SetForeAndBackColors changes both colours, so the foreground is read first and put back after
  // it, which leaves the background as the lasting change.
  TbRGBColor fore{};
  TbGetForeColor(&fore);
  SetForeAndBackColors(kLookTextColorNumber, kLookBackgroundNumber);
  TbRGBForeColor(&fore);
}

AView::AView() : fFont(InterfaceFontNumber), fSize(InterfaceFontSize) {}

AView::~AView() {
  if (fWindow) fWindow->ForgetItem(this);
}

// Answers the view's place in the window's list, or -1 without a window or when InitFromAttributes
// refuses. fWindow is set first, so a refused view that is then deleted still calls ForgetItem.
int32_t AView::Init(AWindowDesc* window, const TbRect& bounds, bool enabled, const unsigned char* title,
                    const ItemAttributes* attributes, int32_t index) {
  fWindow = window;
  if (attributes) {
    fFont = attributes->font;
    fSize = attributes->size;
    fFace = attributes->face;
    fJustification = int16_t(attributes->flags);
    fLinkA = attributes->linkA;
    fLinkB = attributes->linkB;
    fHelpNumber = attributes->helpNumber;
  }
  fBounds = bounds;
  if (!InitFromAttributes(title, attributes)) return -1;
  SetEnabled(enabled, true);
  return window ? window->AddItem(this, index) : -1;
}

void AView::DrawDecoration() {
  TbRect frame;
  GetFrameRect(&frame);
  // The clip is opened to the frame rectangle because the plain frame and the ring lie outside the
  // bounds; it is left that way, so DrawContent starts with it.
  TbClipRect(&frame);
  if (fFrameStyle != kFrameNone) DrawFrame();
  if (fShowsFocusRing && fFocusable && fWindow && fWindow->GetFocusedItem() == this) DrawFocusRing();
}

void AView::Redraw() {
  if (CanDrawContent()) {
    DrawDecoration();
    DrawContent();
    DrawOverlay();
    return;
  }
  TbClipRect(&fBounds);
  TbRGBColor back{};
  TbGetBackColor(&back);
  SetLookBackgroundColor();
  TbEraseRect(&fBounds);
  TbRGBBackColor(&back);
}

void AView::AdjustCursor(TbPoint, uint16_t) { TbSetCursor(TbArrowCursor()); }

bool AView::ContainsPoint(TbPoint point) { return fEnabled && fVisible && TbPtInRect(point, &fBounds); }

void AView::Invalidate() {
  if (!fWindow || !fWindow->GetWindowRecord()) return;
  TbPort* saved = TbGetPort();
  InvalidateWindowRect(fWindow->GetWindowRecord(), &fBounds);
  TbSetPort(saved);
}

// The outline moves by the distance from lastPoint: from h 100, v 50 to h 108, v 47 is 8 right and
// 3 up. Exclusive-or drawing means a second call at the same place takes the outline away, and
// lastPoint is left for the caller to advance.
void AView::DrawDragOutline(TbPoint point, ADropDataHandler* handler, bool) {
  if (!handler) return;
  TbRect& outline = handler->outline;
  TbOffsetRect(&outline, int16_t(point.h - handler->lastPoint.h), int16_t(point.v - handler->lastPoint.v));
  TbPenMode(kPatXorMode);
  TbPenPat(kFrameworkGreyPattern);
  TbFrameRect(&outline);
  TbPenNormal();
}

void AView::DisposeDragData(uint32_t, void* data) { std::free(data); }

bool AView::KeyDown(uint8_t character, uint16_t) {
  // Answering false passes the key on to the window's DefaultKey, so a view without a vertical bar
  // leaves Home, End and the page keys alone.
  if (!fVerticalBar) return false;
  int16_t part = 0;
  switch (character) {
    case kKeyHome: part = kScrollHome; break;
    case kKeyEnd: part = kScrollEnd; break;
    case kKeyPageUp: part = kScrollPageUp; break;
    case kKeyPageDown: part = kScrollPageDown; break;
    default: return false;
  }
  fVerticalBar->ScrollByPart(part, 0);
  return true;
}

bool AView::CanFocus() { return fEnabled && fVisible && fFocusable; }

void AView::EraseFocusRing() {
  if (!fWindow || !fWindow->GetWindowRecord()) return;
  TbRect frame;
  GetFrameRect(&frame);
  InvalidateWindowRect(fWindow->GetWindowRecord(), &frame);
}

void AView::SetEnabled(bool enabled, bool redraw) {
  fEnabled = enabled ? 1 : 0;
  if (redraw) Invalidate();
}

void AView::SetVisible(bool visible) {
  fVisible = visible ? 1 : 0;
  Invalidate();
}

TbRect AView::GetFrameRect(TbRect* out) {
  TbRect r;
  r.top = int16_t(fBounds.top - kFrameOutset);
  r.left = int16_t(fBounds.left - kFrameOutset);
  // An attached bar widens its side: with bounds from 10 to 110, right is 115 without a vertical
  // bar and 131 with one.
  r.bottom = int16_t(fBounds.bottom + (fHorizontalBar ? kBarAllowance : kFrameOutset));
  r.right = int16_t(fBounds.right + (fVerticalBar ? kBarAllowance : kFrameOutset));
  if (r.right < r.left) r.left = r.right;
  if (r.bottom < r.top) r.top = r.bottom;
  if (out) *out = r;
  return r;
}

void AView::SetBounds(const TbRect& rect, bool redraw) {
  TbRect r = rect;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  if (r.top == fBounds.top && r.left == fBounds.left && r.bottom == fBounds.bottom && r.right == fBounds.right) return;
  // Invalidating before and after the change covers both the area left behind and the new one; an
  // unchanged rectangle has already returned and causes no drawing.
  if (redraw) Invalidate();
  fBounds = r;
  if (redraw) Invalidate();
}

bool AView::GetRegion(TbRegion* region) {
  TbRectRgn(region, &fBounds);
  return true;
}

void AView::SetTextStyle(int16_t font, int16_t, uint8_t face) {
  fFont = font;
  fFace = face;
}

void AView::GetTextStyle(int16_t* font, int16_t* size, uint8_t* face) {
  if (font) *font = fFont;
  if (size) *size = fSize;
  if (face) *face = fFace;
}

// The view points to the bar without owning it, and its destructor leaves the bar alone. Null
// detaches the bar, after which KeyDown takes no keys and the frame rectangle shrinks.
AScrollerView* AView::SetVerticalBar(AScrollerView* bar) {
  fVerticalBar = bar;
  if (bar) bar->SetOwner(this);
  return bar;
}

AScrollerView* AView::SetHorizontalBar(AScrollerView* bar) {
  fHorizontalBar = bar;
  if (bar) bar->SetOwner(this);
  return bar;
}

void AView::DrawFrame() {
  TbRect r = fBounds;
  if (fHorizontalBar) r.bottom = int16_t(r.bottom + kBarWidth);
  if (fVerticalBar) r.right = int16_t(r.right + kBarWidth);
  PenAndColorsSaver saver;
  if (fFrameStyle == kFramePlain) {
    TbForeColor(kClassicBlack);
    TbInsetRect(&r, -1, -1);
    TbFrameRect(&r);
  } else if (fFrameStyle == kFrameBevel) {
    TbInsetRect(&r, 1, 1);
    DrawLookObject(r, kBevelLookKind, kBevelStyle, 0);
  }
}

void AView::DrawFocusRing() {
  PenAndColorsSaver saver;
  TbRect r;
  GetFrameRect(&r);
  ResetPortColors();
  TbPenNormal();
  // Insetting by 4 leaves the ring one pixel outside the bounds: a left edge of 20 gives a frame
  // rectangle at 15 and a ring at 19. With a vertical bar the right edge is 21 - 4 = 17 beyond the
  // bounds, just past the 16 pixel bar.
  TbInsetRect(&r, kFocusRingInset, kFocusRingInset);
  VIObj object;
  object.SetObjectKind(kFocusRingObjectType, false);
  object.SetBounds(r);
  object.data.bounds = r;
  object.data.lookKind = kBevelLookKind;
  object.data.flags = kIObjEnabled | kIObjFocus;
  DrawWithLookHandler(object, 0, nullptr);
}

void AView::DragHilite(ADropDataHandler*) {
  PenAndColorsSaver saver;
  TbRect r;
  GetFrameRect(&r);
  TbPenSize(2, 2);
  TbPenPat(kFrameworkGreyPattern);
  TbPenMode(kPatXorMode);
  TbForeColor(kClassicBlack);
  TbFrameRect(&r);
}

void AView::SetFocused(bool focused) {
  if (fShowsFocusRing) {
    if (focused) DrawFocusRing();
    else EraseFocusRing();
  }
  FocusChanged(focused);
}

TbRect AView::GetHitRect(TbRect* out) {
  // Chosen by whether a ring or frame can appear, not by whether it shows now, so the window's
  // redraw test takes in a ring just outside the bounds.
  TbRect r = ((fFocusable && fShowsFocusRing) || fFrameStyle != kFrameNone) ? GetFrameRect(nullptr) : fBounds;
  if (out) *out = r;
  return r;
}

TbPort* AView::GetPortOfWindow() const {
  return fWindow && fWindow->GetWindowRecord() ? &fWindow->GetWindowRecord()->port : nullptr;
}

bool AView::IsWindowHilited() const {
  return fWindow && fWindow->GetWindowRecord() && fWindow->GetWindowRecord()->hilited;
}

intptr_t AView::ShowPropertyMenu(TbPoint point, int16_t menuNumber, int16_t* kind) {
  constexpr int16_t kBusyCursor = 4;
  if (kind) *kind = kPropertyChoiceNone;
  if (fPropertyMenu) return 0;  // one at a time: a menu's own idle work cannot open another
  TbSetCursor(TbGetCursor(kBusyCursor));
  std::unique_ptr<APropertyMenuHandler> handler(new APropertyMenuHandler);  // null when memory is short
  if (!handler || !handler->GetMenu()) {
    TbInitCursor();
    return 0;
  }
  // Set before Build and FillPropertyMenu, since an override of the latter reaches the handler
  // through GetPropertyMenu; it is cleared after PopUp, before the handler is destroyed at the end
  // of the scope.
  fPropertyMenu = handler.get();
  handler->Build(menuNumber);
  FillPropertyMenu();
  TbInitCursor();
  const intptr_t chosen = handler->PopUp(point, kind);
  fPropertyMenu = nullptr;
  return chosen;
}
