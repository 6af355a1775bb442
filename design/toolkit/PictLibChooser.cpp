/*
 * Shows a library's pictures in a chooser, either as cells with a framed thumbnail and a label or
 * as text rows with a name and a number. The item list is shared with the base chooser and counted
 * from 1, so a selection of 0 means none. Thumbnails are made on first drawing: the item's index
 * fetches the stored picture, which is drawn fitted into one reused offscreen painter, and the
 * result stays with the item. Drawing waits for the ready flag, and pending redraws are gathered
 * in the idle call.
 */
#include "design/toolkit/PictLibChooser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "design/toolkit/PictureLibrary.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/CursorServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr int16_t kLabelFont = 5;
constexpr int32_t kOutlineColor = 10;
constexpr int32_t kSelectedElement = 9;
constexpr int32_t kRowSelectedBack = 30, kRowSelectedText = 28, kRowText = 25;
constexpr int32_t kBusyCursor = 4;
constexpr uint32_t kRedrawTicks = 10;
constexpr int32_t kEditFirst = 1, kEditLast = 7, kEditUndoSkipFirst = 4;
constexpr int32_t kStoredTrailer = 6;  // the zero tail of a language picture, left out of the store
constexpr int16_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;

// The stored picture as a picture value: the store keeps language pictures without their zero tail.
VImageData* ReadStoredPicture(TbHandle stored) {
  if (!stored || !*stored) return nullptr;
  const int32_t size = TbGetHandleSize(stored);
  if (size <= 0) return nullptr;
  // The copy is cleared when allocated and is longer than the store's data, so the bytes past the
  // copied ones are already the zero tail: 100 stored bytes give 106, the last 6 zero.
  TbHandle copy = TbNewHandleClear(size + kStoredTrailer);
  if (!copy) return nullptr;
  std::memcpy(*copy, *stored, size_t(size));
  VValue* value = PictureValueFromHandle(copy, size + kStoredTrailer, false, false);
  TbDisposeHandle(copy);
  auto* image = dynamic_cast<VImageData*>(value);
  if (!image || !image->HasData()) {
    // The value is deleted, not the image, because the image pointer is null when the value turned
    // out to be of another kind. Each failure here answers null.
    delete value;
    return nullptr;
  }
  return image;
}

void SetLabelText(VString& text, const std::string& chars) { text.FromCString(chars.c_str(), kCharSetMac); }

}  // namespace

// ---- items ----

XPictLibChooserItem1::XPictLibChooserItem1(int16_t number_, int16_t index_, bool isProtected,
                                           const unsigned char* name_)
    : number(number_), index(index_), protectedMark(isProtected ? 1 : 0) {
  if (name_) name.FromPString(name_, kCharSetMac);
}

XPictLibChooserItem1::~XPictLibChooserItem1() { delete thumbnail; }

// The item takes ownership of the picture and deletes the one it held. Passing the picture it
// already holds must change nothing, or it would keep a deleted one.
void XPictLibChooserItem1::SetThumbnail(VPicture* picture) {
  if (picture == thumbnail) return;
  delete thumbnail;
  thumbnail = picture;
}

// Sorts in place by swapping neighbours until a pass makes no swap: numbers 3, 1, 2 become 1, 2, 3
// in the first pass and the second ends the loop. Equal items keep their order. A selection is a
// position and is not adjusted here; to keep the same picture selected, take its index before
// sorting and give it to SelectIndex afterwards.
void SortPictLibChooserItems(PictLibChooserItems& items, bool byNumber) {
  const int32_t count = items.GetCount();
  if (count < 2) return;
  auto compare = [byNumber](const XPictLibChooserItem1* a, const XPictLibChooserItem1* b) -> int32_t {
    if (byNumber) return a->number < b->number ? -1 : a->number > b->number ? 1 : 0;
    return a->name.CompareString(b->name, 0);
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 1; i < count; ++i) {
      XPictLibChooserItem1* first = items.GetNth(i);
      XPictLibChooserItem1* second = items.GetNth(i + 1);
      // Only an answer of exactly 1 counts as greater, so the name comparison is held to the same
      // -1, 0, 1 form as the number one.
      if (compare(first, second) != 1) continue;
      items.SetNth(second, i);
      items.SetNth(first, i + 1);
      swapped = true;
    }
  }
}

void FitPictureInBox(int32_t pw, int32_t ph, int32_t left, int32_t top, int32_t bw, int32_t bh, int32_t* x,
                     int32_t* y, int32_t* width, int32_t* height) {
  int32_t w = pw, h = ph;
  // A picture smaller than the box both ways keeps its size and is only centred: 20 by 10 in a 60
  // by 40 box at (0, 0) lands at (20, 15).
  if (pw < bw && ph < bh) {
  } else if (ph < pw) {
    w = bw;
    h = pw > 0 ? int32_t(int64_t(bh) * ph / pw) : 0;
  } else {
    // A tall picture takes the full height and a width in proportion: 50 by 100 in a 60 by 40 box
    // becomes 20 by 40, placed at (20, 0). The product is formed in 64 bits so that large sizes do
    // not overflow.
    h = bh;
    w = ph > 0 ? int32_t(int64_t(bh) * pw / ph) : 0;
  }
  *width = w;
  *height = h;
  *x = left + bw / 2 - w / 2;
  *y = top + bh / 2 - h / 2;
}

// ---- the chooser ----

XPictLibChooser1::XPictLibChooser1(VViewScroller* scroller, int32_t cellWidth, int32_t cellHeight,
                                   PictLibChooserItems* items, VResLib* store, int32_t selectionCommand,
                                   int32_t openCommand)
    : VChooser(scroller, cellWidth, cellHeight, items, selectionCommand, openCommand),
      fThumbWidth(cellWidth),
      fThumbHeight(cellHeight),
      fItems(items),
      fStore(store),
      fOffscreen(std::make_unique<VOffscreenPainter>(std::max(cellWidth - 11, 1), kBoxHeight, 32)) {
  // SetDisplayMode returns early when the mode is unchanged, so the field must differ from 1 for
  // the call to set the row cell size.
  fDisplayMode = 0;
  SetDisplayMode(1);
}

XPictLibChooser1::~XPictLibChooser1() = default;

// Mode 0 goes back to the cell size given at construction; another mode uses rows as wide as the
// view.
void XPictLibChooser1::SetDisplayMode(int16_t mode) {
  if (mode == fDisplayMode) return;
  fDisplayMode = mode;
  if (mode == 0) SetCellSize(fThumbWidth, fThumbHeight);
  else SetCellSize(GetWidth(), kRowHeight);
  Invalidate(kRedrawLater);
}

void XPictLibChooser1::SetSize(int32_t width, int32_t height, int16_t mode) {
  VChooser::SetSize(width, height, mode);
  // Rows span the view, so their width has to follow each resize; thumbnail cells keep theirs.
  if (fDisplayMode == 1) SetCellSize(GetWidth(), kRowHeight);
}

bool XPictLibChooser1::MouseDown(VClic& clic) {
  VChooser::MouseDown(clic);
  return false;
}

// The edit messages go up as the chooser's own, so that the page knows them from its chooser.
intptr_t XPictLibChooser1::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // Codes 1 and 4 to 7 go to the parent with the chooser as sender. Codes 2 and 3, and everything
  // when there is no parent, take the base chooser's way.
  if ((code == kEditFirst || (code >= kEditUndoSkipFirst && code <= kEditLast)) && GetParent())
    return GetParent()->SendMessage(this, code, parameter);
  return VChooser::SendMessage(sender, code, parameter);
}

void XPictLibChooser1::Idle(bool) {
  const uint32_t now = TbTickCount();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFA to 4 is 10
  // ticks, enough to go on. A request made before the chooser is ready stays pending.
  if (now - fLastRedraw < kRedrawTicks) return;
  if (fRedrawPending && fReady) {
    Invalidate(kRedrawLater);
    fRedrawPending = 0;
  }
  fLastRedraw = now;
}

bool XPictLibChooser1::AcceptsScrapKind(TbTypeCode kind) { return kind == TbFourCC("PICT"); }

XPictLibChooserItem1* XPictLibChooser1::GetSelected() const {
  const int32_t selected = GetSelectedItem();
  return fItems && selected >= 1 ? fItems->GetNth(selected) : nullptr;
}

int16_t XPictLibChooser1::GetSelectedIndex() const {
  const XPictLibChooserItem1* item = GetSelected();
  return item ? item->index : int16_t(-1);
}

int16_t XPictLibChooser1::GetSelectedNumber() const {
  const XPictLibChooserItem1* item = GetSelected();
  return item ? item->number : int16_t(-1);
}

void XPictLibChooser1::GetSelectedName(VString& name) const {
  if (const XPictLibChooserItem1* item = GetSelected()) name.FromString(item->name);
  else name.Clear();
}

// Looks for the store's index, not the position in the list. The first match is selected and
// scrolled into view; without a match the selection is cleared.
void XPictLibChooser1::SelectIndex(int16_t index) {
  const int32_t count = fItems ? fItems->GetCount() : 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (fItems->GetNth(i)->index == index) {
      SetSelectedItem(i, false);
      RevealSelection();
      return;
    }
  }
  SetSelectedItem(0, false);
}

void XPictLibChooser1::DrawItem(VPainter& painter, int32_t item, bool selected, bool extra) {
  XPictLibChooserItem1* entry = fItems ? fItems->GetNth(item) : nullptr;
  if (!entry || !fReady) return;
  if (fDisplayMode == 0) DrawThumbnailCell(painter, *entry, selected);
  else DrawListRow(painter, *entry, selected, extra);
}

// The picture drawn fitted into the offscreen box, whose bitmap becomes the thumbnail.
VPicture* XPictLibChooser1::MakeThumbnail(const XPictLibChooserItem1& item) {
  if (!fStore || !fOffscreen || !fOffscreen->GetBits()) return nullptr;
  TbHandle stored = fStore->GetPicture(item.index);
  VImageData* image = ReadStoredPicture(stored);
  if (!image) return nullptr;
  VPicture picture(image);
  const int32_t bw = GetBoxWidth(), bh = kBoxHeight;
  int32_t x = 0, y = 0, width = 0, height = 0;
  FitPictureInBox(picture.GetWidth(), picture.GetHeight(), 0, 0, bw, bh, &x, &y, &width, &height);
  picture.SetPosition(x, y);
  picture.SetSize(width, height);
  picture.displayFormat = 5;  // stretched into its fitted place
  fOffscreen->PushClip(false);
  fOffscreen->ClipRect(VRect(0, 0, bw, bh), true);
  fOffscreen->SetBackRGB(RGB(255, 255, 255));
  // The offscreen still holds the previous item's picture, which would show around a smaller one
  // if the box were not whitened first.
  fOffscreen->EraseRectCoords(0, 0, bw, bh);
  fOffscreen->DrawPicture(picture, 1.0);
  fOffscreen->PopClip();
  VPictData* bits = fOffscreen->GetPicture();
  // Marked only once the drawing is done, since the stored data may be purged from then on.
  if (stored) MarkPseudoResourcePurgeable(stored);
  return bits ? new VPicture(bits) : nullptr;
}

void XPictLibChooser1::DrawThumbnailCell(VPainter& painter, XPictLibChooserItem1& item, bool selected) {
  const int32_t w = GetCellWidth(), h = GetCellHeight(), bw = GetBoxWidth(), bh = kBoxHeight;
  painter.SetFontByNumber(kLabelFont);
  painter.EraseRectCoords(0, 0, w, h);
  if (selected) {
    const VRect cell(0, 0, w, h);
    DrawLookElement(painter, kSelectedElement, 1, nullptr, &cell, nullptr);
  }
  painter.SetLineColor(kOutlineColor);
  // The frame is one pixel larger than the box on each side, so the thumbnail drawn at (5, 5) does
  // not cover it.
  painter.FrameRectCoords(4, 4, bw + 2, bh + 2);
  // Making a thumbnail is slow enough for a busy cursor, and is done once per item. When it fails
  // the item stays without one, the cell shows an empty frame, and the next drawing tries again.
  if (!item.thumbnail) {
    SetFrameCursor(kBusyCursor);
    item.SetThumbnail(MakeThumbnail(item));
    SetFrameCursor(0);
  }
  if (item.thumbnail) {
    item.thumbnail->SetPosition(5, 5);
    item.thumbnail->SetSize(bw, bh);
    painter.DrawPicture(*item.thumbnail, 1.0);
  }
  if (item.protectedMark) painter.SetTextRGBComponents(255, 0, 0);
  if (fLabelMode == 1) SetLabelText(fLabel, std::to_string(item.number));
  else fLabel.FromString(item.name);
  painter.DrawTextInRect(fLabel, kAlignCentre, 0, VRect(4, h - 16, w - 8, 14), true);
  // Back to black, because this cell sets no text colour of its own for an unprotected item and
  // the red would carry over to the next label.
  painter.SetTextRGBComponents(0, 0, 0);
}

void XPictLibChooser1::DrawListRow(VPainter& painter, XPictLibChooserItem1& item, bool selected, bool extra) {
  const int32_t w = GetCellWidth(), h = GetCellHeight();
  painter.SetFontByNumber(kLabelFont);
  const VRect text(2, 2, w - 2, h - 4);
  if (extra) painter.EraseRectCoords(1, 0, w - 2, h);
  if (selected) {
    painter.SetBackColor(kRowSelectedBack);
    painter.SetTextColor(kRowSelectedText);
    painter.EraseRectCoords(1, 0, w - 2, h);
  } else {
    painter.SetTextColor(kRowText);
  }
  // Comes after the row's text colour so that a protected item is red even when selected. The next
  // row sets its own colour, so no reset is needed.
  if (item.protectedMark) painter.SetTextRGBComponents(255, 0, 0);
  SetLabelText(fLabel, std::to_string(item.number));
  // Number and name share one rectangle, the number against the right edge and the name against
  // the left.
  painter.DrawTextInRect(fLabel, kAlignRight, 0, text, true);
  painter.DrawTextInRect(item.name, kAlignLeft, 0, text, true);
  if (selected) painter.SetBackColor(0);
}
