/*
 * Redirects the painting of one frame to a memory bitmap and copies it to the window on a flush.
 * BeginFrame pushes the displaced objects, the window's clip and an origin, then makes the memory
 * context current; Flush and RestoreDeviceContext have to pop exactly those entries. A flush with
 * keep puts the record and the clip back and goes on buffering, while one without keep takes the
 * buffer down. RestoreDeviceContext ends buffering without copying anything, and the destructor
 * and ReleaseObjects go through it.
 */
#include "toolbox/graphics/VScreenPainter.h"

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "toolbox/graphics/FrameGeometryServices.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"

namespace {

struct BufferRecord {
  VFrame* frame;
  int32_t width;
  int32_t height;
  int32_t x;
  int32_t y;
};

intptr_t Held(HGDIOBJ object) { return reinterpret_cast<intptr_t>(object.get()); }

HGDIOBJ Unheld(intptr_t value) { return HGDIOBJ(reinterpret_cast<GdiObject*>(value)); }

// Pops in the reverse of PushRecord's order; a field added to one must be added to the other at
// the mirrored place.
BufferRecord PopRecord(VLongStack& stack) {
  BufferRecord r{};
  r.y = int32_t(stack.Pop());
  r.x = int32_t(stack.Pop());
  r.height = int32_t(stack.Pop());
  r.width = int32_t(stack.Pop());
  r.frame = reinterpret_cast<VFrame*>(stack.Pop());
  return r;
}

void PushRecord(VLongStack& stack, const BufferRecord& r) {
  stack.Push(reinterpret_cast<intptr_t>(r.frame));
  stack.Push(r.width);
  stack.Push(r.height);
  stack.Push(r.x);
  stack.Push(r.y);
}

}  // namespace

VScreenPainter::~VScreenPainter() { RestoreDeviceContext(); }

void VScreenPainter::BeginFrame(VFrame* frame) {
  if (!frame) return;
  int32_t x = 0;
  int32_t y = 0;
  GetFrameWindowPosition(*frame, &x, &y);
  ResetPenFraction();
  // A frame begun while another is buffered gets no buffer of its own and draws into the one
  // already current.
  if (IsBuffering() || !GetBaseDC()) return;
  GdiFlush();
  HDC window = GetBaseDC();
  HDC memory = CreateCompatibleDC(window);
  if (!memory) return;
  // Pushed even as 0, because both ways of ending the buffer pop a palette slot beneath the
  // bitmap.
  SelectionStack().Push(0);  // no palette displaced on a true-colour display
  int32_t width = GetFrameWidth(*frame);
  int32_t height = GetFrameHeight(*frame);
  HBITMAP buffer = CreateCompatibleBitmap(window, width, height);
  if (!buffer) {
    DeleteDC(memory);
    SelectionStack().Pop();
    return;
  }
  SetTextAlign(memory, TA_BASELINE | TA_UPDATECP);
  PushClip(true);
  SelectionStack().Push(Held(SelectObject(memory, buffer)));
  SetCurrentDC(memory);
  PushOrigin(-x, -y);
  PushRecord(SelectionStack(), BufferRecord{frame, width, height, x, y});
  MarkObjectsChanged();
  HRGN clip = CreateRectRgn(0, 0, width, height);
  SelectClipRgn(memory, clip);
  if (clip) DeleteObject(clip);
}

void VScreenPainter::FlushRegion(const VRegion* region, bool keep) { Flush(nullptr, region, keep); }

void VScreenPainter::FlushRect(const VShape* rect, bool keep) { Flush(rect, nullptr, keep); }

void VScreenPainter::FlushAll(bool keep) { Flush(nullptr, nullptr, keep); }

void VScreenPainter::Flush(const VShape* rect, const VRegion* region, bool keep) {
  ResetPenFraction();
  if (!IsBuffering()) return;
  GdiFlush();
  HDC memory = GetDC();
  HDC window = GetBaseDC();
  if (!keep) SelectStockObjects(memory);
  BufferRecord record = PopRecord(SelectionStack());
  int32_t sx = 0;
  int32_t sy = 0;
  if (record.frame && IsFrameScrolledView(*record.frame)) GetFrameScrollPosition(*record.frame, &sx, &sy);
  HGDIOBJ displacedBitmap = nullptr;
  auto displacedPalette = HPALETTE(nullptr);
  if (keep) {
    PushRecord(SelectionStack(), record);
  } else {
    displacedBitmap = Unheld(SelectionStack().Pop());
    displacedPalette = reinterpret_cast<HPALETTE>(SelectionStack().Pop());
  }
  SetCurrentDC(window);
  auto savedClip = reinterpret_cast<HRGN>(ClipStack().Pop());
  if (region) {
    VRegion moved(*region);
    moved.SetPosition(moved.GetLeft() + GetOriginX() - sx + record.x, moved.GetTop() + GetOriginY() - sy + record.y);
    if (savedClip) CombineRgn(moved.GetHandle(), moved.GetHandle(), savedClip, RGN_AND);
    SelectClipRgn(window, moved.GetHandle());
  } else {
    SelectClipRgn(window, savedClip);
  }
  // SelectClipRgn copies the region, so the saved handle still belongs to the painter: it goes
  // back on the stack for the next flush or is deleted here.
  if (keep)
    ClipStack().Push(reinterpret_cast<intptr_t>(savedClip));
  else if (savedClip)
    DeleteObject(savedClip);
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = record.width;
  int32_t height = record.height;
  const VShape* source = rect ? rect : region;
  if (source) {
    // left and top are positions in the buffer; adding the record's x and y gives the window
    // position. With an origin of -30, no scroll and an x of 30, a rect at 35 is read from column
    // 5 and lands on column 35.
    left = source->GetLeft() + GetOriginX() - sx;
    top = source->GetTop() + GetOriginY() - sy;
    width = source->GetWidth();
    height = source->GetHeight();
  }
  BitBlt(window, left + record.x, top + record.y, width, height, memory, left, top, SRCCOPY);
  if (keep) {
    SetCurrentDC(memory);
    return;
  }
  if (displacedPalette) SelectPalette(memory, displacedPalette, false);
  // A bitmap cannot be deleted while it is selected into a context, so the displaced one is
  // selected back first.
  HGDIOBJ buffer = SelectObject(memory, displacedBitmap);
  if (buffer) DeleteObject(buffer);
  DeleteDC(memory);
  PopOrigin();
  MarkObjectsChanged();
}

void VScreenPainter::RestoreDeviceContext() {
  ResetPenFraction();
  if (!IsBuffering()) return;
  HDC memory = GetDC();
  // The record is dropped unread; it only has to leave the stack so that the bitmap and palette
  // beneath it can be reached.
  PopRecord(SelectionStack());
  auto displacedBitmap = Unheld(SelectionStack().Pop());
  auto displacedPalette = reinterpret_cast<HPALETTE>(SelectionStack().Pop());
  if (displacedPalette) SelectPalette(memory, displacedPalette, false);
  SelectStockObjects(memory);
  HGDIOBJ buffer = SelectObject(memory, displacedBitmap);
  if (buffer) DeleteObject(buffer);
  DeleteDC(memory);
  MarkObjectsChanged();
  PopOrigin();
  SetCurrentDC(GetBaseDC());
  PopClip();
}

void VScreenPainter::ReleaseObjects() {
  RestoreDeviceContext();
  VPainter::ReleaseObjects();
}
