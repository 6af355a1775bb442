/*
 * Draws bevel buttons and sorts presses into ordinary clicks, arrow events and long clicks. A
 * press on the arrow part is answered at once, while one on a button whose whole face opens the
 * menu only starts a hold. From then on the still-down and release calls decide how the hold ends,
 * and fHeld tells them whether the press is theirs or the control's. Drawing and tracking both
 * rely on the bevel block, which is built on demand and dropped when the format or font changes.
 */
#include "forms/runtime/VFormObject_BevelButton.h"

#include <cstdlib>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/graphics/LookElements.h"
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostMetafile.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"

namespace {

constexpr int32_t kMenuStateAtRest = -1, kMenuStateArrow = 4, kMenuStateLongClick = 1;
// The limit holds for each axis and includes its end: after a press at 40, 100 the point 42, 98 is
// still, 43, 100 is not.
constexpr int16_t kStillDistance = 2;

}  // namespace

VFormObject_BevelButton::VFormObject_BevelButton(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : VFormObject_Control(context, record, page) {}

// Defined here because the header only declares VI_BevelInfoBlock, and the unique_ptr needs the
// whole type to delete it.
VFormObject_BevelButton::~VFormObject_BevelButton() = default;

// The button owns the block. The pointer is good only until the next FormatChanged, so fetch it
// again after running anything that may change the format or font.
VI_BevelInfoBlock* VFormObject_BevelButton::GetBevelBlock() {
  if (!fBlock) fBlock = std::make_unique<VI_BevelInfoBlock>(this);
  return fBlock.get();
}

void VFormObject_BevelButton::FormatChanged() { fBlock.reset(); }

void VFormObject_BevelButton::SetFontSize(int16_t size) {
  GetRecord()->size = size;
  FormatChanged();
}

void VFormObject_BevelButton::SetFontStyle(uint8_t style) {
  GetRecord()->style = style;
  FormatChanged();
}

// Without a current port the rectangle stays as it was; without a visible region it is cut to the
// port's rectangle alone.
void ClipToVisibleContent(TbRect* rect) {
  TbPort* port = TbGetPort();
  if (!port) return;
  TbSectRect(rect, &port->portRect, rect);
  if (!port->visRgn) return;
  TbRect visible;
  TbGetRegionBounds(port->visRgn, &visible);
  TbSectRect(rect, &visible, rect);
}

// The clipping reads the current port, not the painter, so the window's port must be current
// before the call; DrawBevelButtonObject does this through WithFormPort.
void RedrawScreenPixelsAsPicture(VPainter& port, const TbRect& rect) {
  HDC dc = port.GetDC();
  // Only what a window shows: a print job or a buffer has no screen pixels under the button.
  if (!dc || port.IsPrinting() || port.IsRecording() || port.IsBuffering() || port.GetBufferWidth() > 0) return;
  TbRect shown = rect;
  ClipToVisibleContent(&shown);
  const int32_t width = shown.right - shown.left, height = shown.bottom - shown.top;
  if (width <= 0 || height <= 0) return;
  HENHMETAFILE picture = nullptr;
  {
    // The recorder has a block of its own, so it is gone before the picture is played into the
    // same device context.
    VPictureRecorder recorder(dc, shown.left, shown.top, width, height, false);
    if (HDC recording = recorder.GetDC())
      BitBlt(recording, shown.left, shown.top, width, height, dc, shown.left, shown.top, SRCCOPY);
    picture = recorder.EndRecording();
  }
  if (!picture) return;
  // SaveDC gives 0 when it fails, and then there is no saved state to restore. The picture belongs
  // to this function and is deleted either way.
  const int saved = SaveDC(dc);
  const RECT destination{shown.left, shown.top, shown.right, shown.bottom};
  PlayEnhMetaFile(dc, picture, &destination);
  if (saved) RestoreDC(dc, saved);
  DeleteEnhMetaFile(picture);
}

void VFormObject_BevelButton::DrawBevelButtonObject(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  VI_BevelInfoBlock* block = GetBevelBlock();
  // A push button never counts as having a value here, whatever its variable holds.
  const bool hasValue = GetRecord()->kind != kActiveBevelButton && GetLongValue() != 0;
  // A chosen, disabled bevel whose whole face opens its menu is drawn over what the window already shows.
  if (hasValue && IsDisabled() && block && block->menuKind == kBevelMenuWhole) {
    struct Redraw { VPainter* painter; TbRect rect; } redraw{&painter, {}};
    const ObjectRect r = GetWindowRect();
    redraw.rect = TbRect{r.top, r.left, r.bottom, r.right};
    // The function takes a plain callback with a data pointer, so the lambda captures nothing and
    // finds the painter and rectangle in the struct.
    WithFormPort(*GetContext(), [](void* data) {
      auto* step = static_cast<Redraw*>(data);
      RedrawScreenPixelsAsPicture(*step->painter, step->rect);
    }, &redraw);
  }
  // Held, it shows pressed; while the arrow or long-click event is delivered, the pop-up state.
  if (DrawInFormLook(painter, 4, fHeld ? kMenuStateLongClick : fMenuState)) return;
  // Reached only when the form's look did not draw the button. Disabled wins over a value that is
  // not zero.
  const int32_t state = IsDisabled() ? kElementDisabled : GetLongValue() != 0 ? kElementPushed : kElementNormal;
  DrawLookElementIn(painter, kElementPushButton, state, std::string(), GetWindowRect());
}

void VFormObject_BevelButton::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) { TrackBevelButton(clickCount, v, h); }

void VFormObject_BevelButton::TrackBevelButton(int32_t clickCount, int16_t v, int16_t h) {
  if (IsDisabled() || GetRecord()->IsHidden()) return;
  VI_BevelInfoBlock* block = GetBevelBlock();
  if (block && block->menuKind == kBevelMenuFromArrow && block->PartAt(TbPoint{v, h}) == kBevelArrowPart) {
    // The state surrounds the action, so methods run by it read 4; the redraw is asked for once
    // the button is back at rest.
    fMenuState = kMenuStateArrow;
    ClickAction(kEventArrowClick);
    fMenuState = kMenuStateAtRest;
    Invalidate();
    return;
  }
  // Only a first press starts a hold; the second press of a double click goes straight to the
  // control.
  if (block && block->menuKind == kBevelMenuWhole && clickCount == 1) {
    fHeld = fHeldStill = true;
    fHeldSince = TbTickCount();
    fHeldV = v;
    fHeldH = h;
    Invalidate();
    return;
  }
  VFormObject_Control::HandleMouseDown(clickCount, v, h);
}

bool VFormObject_BevelButton::WantsMouseStillDown() const { return fHeld || VFormObject_Control::WantsMouseStillDown(); }

void VFormObject_BevelButton::MouseStillDown(int16_t v, int16_t h) {
  if (!fHeld) {
    VFormObject_Control::MouseStillDown(v, h);
    return;
  }
  // The distance is taken from the press point, not from the last position. Once lost, stillness
  // does not return during this press, even if the mouse comes back.
  if (std::abs(v - fHeldV) > kStillDistance || std::abs(h - fHeldH) > kStillDistance) fHeldStill = false;
  CheckLongClick();
}

// After a long click fHeld is already false, so the release goes to the control and does not
// become a click here.
void VFormObject_BevelButton::MouseUp(int16_t v, int16_t h) {
  if (!fHeld) {
    VFormObject_Control::MouseUp(v, h);
    return;
  }
  fHeld = false;
  Invalidate();
  // Released before the long click: an ordinary click when it ends over the button.
  if (GetWindowRect().Contains(v, h) && !IsDisabled()) VFormObject_Control::HandleMouseDown(1, v, h);
}

// The wait must be exceeded, not just reached: with a double-click time of 30 ticks, a press at
// tick 1000 fires at 1031, not at 1030.
void VFormObject_BevelButton::CheckLongClick() {
  // Tick counts are compared by their difference, which survives their wrap.
  if (!fHeldStill || TbTickCount() - fHeldSince <= TbGetDoubleClickTime()) return;
  // The hold ends before the event goes out, so calls arriving while its methods run cannot raise
  // it a second time.
  fHeld = false;
  fMenuState = kMenuStateLongClick;
  ClickAction(kEventLongClick);
  fMenuState = kMenuStateAtRest;
  Invalidate();
}
