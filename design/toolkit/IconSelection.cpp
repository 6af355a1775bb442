// IconSelection: the image of a selection is a bitmap of its own size; the kinds with a mask land
// through it (the shape turned white, then the image ANDed in), the region kind through a clip. The
// outline's pen pattern is a window into the 64 bytes of 'PAT#' 550 that slides by two bytes a step,
// which makes the dashes move.
#include "design/toolkit/IconSelection.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/ControlTemplate.h"

namespace {

constexpr int16_t kOutlinePatterns = 550;
constexpr int16_t kPlainPattern = 6;
// Full colour whatever the screen: a picture keeps its colours when edited on any display.
constexpr int32_t kBitmapDepth = 32;
// Transfer modes of CopyBits. Merge paint ORs the inverted source into the target, so black source
// pixels turn it white and white ones leave it alone. Source AND keeps the target where the source
// is white.
constexpr int16_t kCopyMode = 0, kMergePaint = 5, kSourceAnd = 9;
constexpr int32_t kPictureTail = 6;  // the zero bytes after a language picture's PICT
constexpr int32_t kHandleSize = 5;
constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
// At 32 bits a pixel, a bitmap of 8192 by 8192 already takes 256 MB.
constexpr int32_t kLargestSide = 8192;

// Always fills all 64 bytes. The defaults go in first, so a missing or short list can simply
// return.
void ReadOutlinePatterns(uint8_t patterns[64]) {
  // Diagonal dashes when the list is missing.
  static constexpr uint8_t kDefault[8] = {0xF0, 0xE1, 0xC3, 0x87, 0x0F, 0x1E, 0x3C, 0x78};
  for (int k = 0; k < 64; ++k) patterns[k] = kDefault[k % 8];
  const ControlTemplate list(ProgramResourceFile(), TbFourCC("PAT#"), kOutlinePatterns);
  // The list starts with a two-byte count, so eight patterns of eight bytes need 66 bytes and the
  // first pattern byte is at offset 2.
  if (!list.IsFound() || list.GetSize() < 2 + 64) return;
  for (int k = 0; k < 64; ++k) patterns[k] = list.GetByte(2 + k);
}

// Returns a white bitmap, or null when a side is outside 1 to 8192 or no pixels could be had.
// fImage, fMask and fColorMask can thus be null, and the drawing methods test for it. The white
// ground matters: masks and clipped images rely on untouched pixels being white.
std::unique_ptr<VOffscreenPainter> NewBitmap(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return nullptr;
  auto painter = std::make_unique<VOffscreenPainter>(width, height, kBitmapDepth);
  if (!painter->GetBits()) return nullptr;
  painter->SetBackRGB(kWhite);
  painter->EraseRectCoords(0, 0, width, height);
  return painter;
}

void PutInt32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);  // the host's order, as the stream writes it
  out.insert(out.end(), bytes, bytes + 4);
}

// A picture of the clipboard's PICT bytes (the language form adds a zero tail).
std::unique_ptr<VPicture> PictureOfScrap(TbHandle bytes) {
  if (!bytes || !*bytes) return nullptr;
  const int32_t length = TbGetHandleSize(bytes);
  // The clipboard holds the bare PICT, so 1000 bytes become 1006 here; CopyToClipboard takes the
  // same six bytes off again.
  TbHandle copy = TbNewHandle(length + kPictureTail);
  if (!copy) return nullptr;
  std::memcpy(*copy, *bytes, size_t(length));
  std::memset(*copy + length, 0, kPictureTail);
  VValue* value = PictureValueFromHandle(copy, length + kPictureTail, false, false);
  TbDisposeHandle(copy);
  auto* image = dynamic_cast<VImageData*>(value);
  // Covers both a value of another type and an image without data. Deleting a null value does no
  // harm.
  if (!image || !image->HasData()) {
    delete value;
    return nullptr;
  }
  return std::make_unique<VPicture>(image);
}

}  // namespace

// fRect is the place in the picture and moves; fSourceRect has the same size but stays at 0, 0,
// because the image and the masks use their own coordinates.
VIconSelection::VIconSelection(const VRect& rect)
    : fRect(rect), fSourceRect(0, 0, rect.GetWidth(), rect.GetHeight()), fPreviousRect(rect) {
  ReadOutlinePatterns(fPatterns);
  std::memset(fFillPattern, 0xFF, sizeof fFillPattern);
}

VIconSelection::~VIconSelection() = default;

// Lifts the pixels under fRect into a bitmap of the selection's own. If the bitmap cannot be made,
// fImage stays null and the content draws nothing.
void VIconSelection::CopyImageFrom(VPainter& source) {
  fImage = NewBitmap(fRect.GetWidth(), fRect.GetHeight());
  if (fImage) source.CopyBits(fRect, *fImage, fSourceRect, kCopyMode);
}

// Gives a selection made from the clipboard its real size, replacing the 1 by 1 rectangle its
// constructor started with. On failure fImage is null, which SelectionFromClipboard takes as the
// sign to drop the selection.
bool VIconSelection::ImageFromPicture(TbHandle bytes) {
  std::unique_ptr<VPicture> picture = PictureOfScrap(bytes);
  if (!picture) return false;
  const int32_t width = picture->GetWidth(), height = picture->GetHeight();
  fRect = VRect(0, 0, width, height);
  fSourceRect = fRect;
  fPreviousRect = fRect;
  fImage = NewBitmap(width, height);
  if (!fImage) return false;
  picture->SetPosition(0, 0);
  picture->displayFormat = 1;
  fImage->DrawPicture(*picture, 1.0);
  fLastAction = kSelectionPasted;
  return true;
}

// The shape must be in the image's coordinates, not the picture's. The mask ends up black inside
// the shape and white outside. Call it after the image is made: without an image the whitening
// below is skipped, and DrawMasked needs that white.
void VIconSelection::MakeMask(const VRegion& shape) {
  fMask = NewBitmap(fSourceRect.GetWidth(), fSourceRect.GetHeight());
  if (!fMask) return;
  VRegion copy(shape);
  fMask->SetFillRGB(kBlack);
  fMask->SetFillPattern(kPlainPattern);
  fMask->FillRegion(copy);
  if (!fImage) return;
  // White outside the shape: the inverted mask ORed in.
  VRegion outside(0, 0, fSourceRect.GetWidth(), fSourceRect.GetHeight());
  outside.Subtract(shape);
  fImage->SetBackRGB(kWhite);
  fImage->EraseRegion(outside);
}

void VIconSelection::DrawOne(VPainter& painter, bool cleared) {
  if (cleared)
    DrawCleared(painter);
  else
    DrawContent(painter);
}

// The drawing methods read fRect and fCleared, so each copy's values are put there in turn and the
// selection's own are restored at the end. All copies share the one image.
void VIconSelection::DrawStampedCopies(VPainter& painter) {
  if (!fStamped) return;
  const VRect rect = fRect;
  const bool cleared = fCleared;
  for (const VIconSelectionCloneRect& copy : *fStamped) {
    fRect = copy.fRect;
    fCleared = copy.fCleared;
    DrawOne(painter, fCleared);
  }
  fRect = rect;
  fCleared = cleared;
}

// The copies come first, so the selection lies over them, and the outline and handles stay on top
// of both. Each call with a visible outline also moves the dashes one step.
void VIconSelection::Draw(VPainter& painter) {
  DrawStampedCopies(painter);
  DrawOne(painter, fCleared);
  if (fVisible) DrawOutlineStep(painter);
  if (fHandlesShown && fVisible) DrawHandles(painter);
}

void VIconSelection::DrawContent(VPainter& painter) {
  if (fImage) fImage->CopyBits(fSourceRect, painter, fRect, kCopyMode);
}

void VIconSelection::DrawCleared(VPainter& painter) {
  if (fMask) fMask->CopyBits(fSourceRect, painter, fRect, kMergePaint);
}

// Two passes keep the target outside the shape. Inside, the mask turns the target white and white
// AND image gives the image; outside, the mask changes nothing and the image's white leaves the
// target as it was.
void VIconSelection::DrawMasked(VPainter& painter) {
  if (!fMask || !fImage) return;
  fMask->CopyBits(fSourceRect, painter, fRect, kMergePaint);
  fImage->CopyBits(fSourceRect, painter, fRect, kSourceAnd);
}

// The base has no shape, so nothing is inside it; a kind that can be hit must override this.
bool VIconSelection::Contains(const VPoint&) const { return false; }

void VIconSelection::Fill(uint32_t fillColor, uint32_t secondColor, const uint8_t pattern[8]) {
  // Kept before the new values are set, because Undo swaps exactly these two pairs.
  fPreviousFilled = fFilled;
  fPreviousFillColor = fFillColor;
  fLastAction = kSelectionFilled;
  fFilled = true;
  fFillColor = fillColor;
  fSecondColor = secondColor;
  // A null pattern keeps the one in use, which starts with all bits set.
  if (pattern) std::memcpy(fFillPattern, pattern, sizeof fFillPattern);
  // Kinds without a mask stop here.
  if (!fMask) return;
  fColorMask = NewBitmap(fSourceRect.GetWidth(), fSourceRect.GetHeight());
  if (!fColorMask) return;
  fColorMask->SetFillRGB(kBlack);
  fColorMask->SetFillPatternBits(fFillPattern);
  fColorMask->FillRectCoords(0, 0, fSourceRect.GetWidth(), fSourceRect.GetHeight());
  fMask->CopyBits(fSourceRect, *fColorMask, fSourceRect, 1);  // black where either is black
}

// Takes back the last action. The result is -1 when a lifted selection was hidden and drawn into
// the painter, 1 when only its state changed, and 0 when there was nothing to undo, as right after
// a paste.
int16_t VIconSelection::Undo(VPainter& painter) {
  switch (fLastAction) {
    case kSelectionLifted:
      fVisible = false;
      fFilled = false;
      DrawOne(painter, fCleared);
      return -1;
    case kSelectionMoved:
      // Swapping makes a second undo a redo: after a move from 10 to 30, undo gives 10 and the
      // next one 30.
      std::swap(fRect, fPreviousRect);
      return 1;
    case kSelectionFilled:
      std::swap(fFilled, fPreviousFilled);
      std::swap(fFillColor, fPreviousFillColor);
      return 1;
    case kSelectionCleared:
      fCleared = fPreviousCleared;
      return 1;
    case kSelectionStamped:
      // Stamp puts the newest copy at the front, so that is the one to go. fLastAction stays the
      // same, and further undos remove the older copies one by one.
      if (fStamped && !fStamped->empty()) fStamped->erase(fStamped->begin());
      return 1;
    default:
      return 0;
  }
}

void VIconSelection::PutShapeInfo(std::vector<uint8_t>& info) const { PutInt32(info, GetClipboardKind()); }

// Puts up two flavours: the PICT and the shape info that lets SelectionFromClipboard rebuild the
// same kind of selection.
void VIconSelection::CopyToClipboard() {
  if (!fImage) return;
  std::unique_ptr<VPictData> picture(fImage->GetPicture());
  if (!picture) return;
  TbHandle bytes = PictureValueToHandle(*picture);
  if (!bytes) return;
  const int32_t length = TbGetHandleSize(bytes) - kPictureTail;
  std::vector<uint8_t> info;
  PutShapeInfo(info);
  // Both flavours are ready before the clipboard is emptied, so a failure to make the picture
  // leaves the old contents in place.
  if (length > 0 && TbZeroScrap() == 0) {
    TbPutScrap(length, kScrapPict, *bytes);
    TbPutScrap(int32_t(info.size()), kScrapShapeInfo, info.data());
  }
  TbDisposeHandle(bytes);
}

int16_t VIconSelection::HitTest(const VPoint& point) const {
  if (!fHandlesShown) return Contains(point) ? kSelectionInside : kSelectionOutside;
  // The hit area reaches 4 pixels beyond the rectangle, and the corner zones lie wholly in that
  // border. For left 10 and right 50, x from 6 to 9 counts as left and from 50 to 53 as right.
  // Border points between the corners belong to no handle and fall through to Contains.
  const int32_t left = fRect.GetLeft() - 4, top = fRect.GetTop() - 4;
  const int32_t right = fRect.GetRight() + 4, bottom = fRect.GetBottom() + 4;
  const int32_t x = point.GetX(), y = point.GetY();
  if (x < left || x >= right || y < top || y >= bottom) return kSelectionOutside;
  const bool atLeft = x < left + 4, atRight = x >= right - 4;
  const bool atTop = y < top + 4, atBottom = y >= bottom - 4;
  if (atLeft && atTop) return kHandleTopLeft;
  if (atRight && atTop) return kHandleTopRight;
  if (atLeft && atBottom) return kHandleBottomLeft;
  if (atRight && atBottom) return kHandleBottomRight;
  return Contains(point) ? kSelectionInside : kSelectionOutside;
}

void VIconSelection::DrawHandles(VPainter& painter) {
  const int32_t l = fRect.GetLeft(), t = fRect.GetTop(), r = fRect.GetRight(), b = fRect.GetBottom();
  // The squares are 5 pixels wide: for left 10 and right 50 they cover x 6 to 10 and 50 to 54.
  const int32_t corners[4][2] = {{l - 4, t - 4}, {l - 4, b}, {r, t - 4}, {r, b}};
  painter.SetLinePattern(kPlainPattern);
  painter.SetLineRGB(kBlack);
  painter.SetBackRGB(kWhite);
  for (const auto& c : corners) {
    painter.EraseRectCoords(c[0], c[1], kHandleSize, kHandleSize);
    painter.FrameRectCoords(c[0], c[1], kHandleSize, kHandleSize);
  }
}

void VIconSelection::DrawOutlineStep(VPainter& painter) {
  // fPhase runs from 0 to 6, so the eight-byte window starts at byte 12 at the latest and ends at
  // byte 19, well within the 64. The plain pattern is set again after the outline so that later
  // lines are not dashed.
  painter.SetLinePatternBits(fPatterns + 2 * fPhase);
  painter.SetLineRGB(kBlack);
  painter.SetBackRGB(kWhite);
  painter.SetLineSize(1.0);
  DrawOutline(painter);
  painter.SetLinePattern(kPlainPattern);
  fPhase = fPhase >= 6 ? 0 : int16_t(fPhase + 1);
}

void VIconSelection::Stamp() {
  if (!fStamped) fStamped = std::make_unique<std::vector<VIconSelectionCloneRect>>();
  // Stamping again at the same place with the same size adds nothing and leaves fLastAction alone,
  // so one undo is enough to remove the copy.
  for (const VIconSelectionCloneRect& copy : *fStamped)
    if (copy.fRect.GetLeft() == fRect.GetLeft() && copy.fRect.GetTop() == fRect.GetTop() &&
        copy.fRect.GetWidth() == fRect.GetWidth() && copy.fRect.GetHeight() == fRect.GetHeight())
      return;
  fStamped->insert(fStamped->begin(), VIconSelectionCloneRect(fRect, fCleared));
  fLastAction = kSelectionStamped;
}

// Draws the copies into the painter for good when deleteList is set: the list is then gone, and
// later draws or undos no longer touch them.
void VIconSelection::StampCopies(VPainter& painter, bool deleteList) {
  if (!fStamped) return;
  DrawStampedCopies(painter);
  if (deleteList) fStamped.reset();
}

void VIconSelection::MoveTo(int32_t left, int32_t top) {
  // One earlier place is remembered, so undo goes back by the last MoveTo, not to the start of a
  // series.
  fPreviousRect = fRect;
  fLastAction = kSelectionMoved;
  fRect.SetPosition(left, top);
}

void VIconSelection::Clear() {
  fPreviousCleared = fCleared;
  fLastAction = kSelectionCleared;
  fCleared = true;
}

// The region kind.

VIconRegionSelection::VIconRegionSelection(VPainter& source, const VRect& rect, VRegion* region)
    : VIconSelection(rect), fRegion(region) {
  fImage = NewBitmap(rect.GetWidth(), rect.GetHeight());
  if (!fRegion) return;
  // A region at 12 in a rectangle at 10 is moved to 2.
  fRegion->SetPosition(fRegion->GetLeft() - rect.GetLeft(), fRegion->GetTop() - rect.GetTop());
  if (!fImage) return;
  fImage->PushClip(false);
  // The clip limits the copy to the region; the rest of the image stays white from NewBitmap.
  fImage->ClipRegion(*fRegion, false);
  source.CopyBits(rect, *fImage, fSourceRect, kCopyMode);
  fImage->PopClip();
}

// Expects a four-byte count followed by that many bytes of region data. Each early return leaves
// fRegion null, and SelectionFromClipboard asks IsValid before it accepts the selection.
VIconRegionSelection::VIconRegionSelection(TbHandle picture, const uint8_t* info, int32_t length)
    : VIconSelection(VRect(0, 0, 1, 1)) {
  if (!ImageFromPicture(picture) || length < 4) return;
  uint32_t count = 0;
  std::memcpy(&count, info, 4);
  // Bounds the copy below: 40 bytes of info allow a count of at most 36.
  if (count > uint32_t(length - 4)) return;
  TbHandle data = TbNewHandle(int32_t(count));
  if (!data) return;
  std::memcpy(*data, info + 4, count);
  auto region = std::make_unique<VRegion>();
  region->LoadFromHandle(data);
  TbDisposeHandle(data);
  if (region->IsEmpty()) return;
  region->SetPosition(0, 0);
  fRegion = std::move(region);
  VRegion outside(0, 0, fSourceRect.GetWidth(), fSourceRect.GetHeight());
  outside.Subtract(*fRegion);
  fImage->SetBackRGB(kWhite);
  fImage->EraseRegion(outside);
}

VIconRegionSelection::~VIconRegionSelection() = default;

// The way back from the image's coordinates to the picture's: 2 in a rectangle now at 30 gives 32.
// The stored region never moves with the selection. fRegion must not be null, which the callers
// check first.
VRegion VIconRegionSelection::Placed() const {
  VRegion placed(*fRegion);
  placed.SetPosition(fRegion->GetLeft() + fRect.GetLeft(), fRegion->GetTop() + fRect.GetTop());
  return placed;
}

void VIconRegionSelection::DrawContent(VPainter& painter) {
  if (!fRegion || !fImage) return;
  painter.PushClip(false);
  painter.ClipRegion(Placed(), false);
  fImage->CopyBits(fSourceRect, painter, fRect, kCopyMode);
  painter.PopClip();
}

void VIconRegionSelection::DrawOutline(VPainter& painter) {
  if (!fRegion) return;
  VRegion placed = Placed();
  painter.FrameRegion(placed);
}

void VIconRegionSelection::DrawCleared(VPainter& painter) {
  if (!fRegion) return;
  VRegion placed = Placed();
  painter.SetBackRGB(kWhite);
  painter.EraseRegion(placed);
}

bool VIconRegionSelection::Contains(const VPoint& point) const {
  return fRegion && fRect.ContainsPoint(point) && Placed().ContainsPoint(point);
}

// Writes the kind, a byte count and the region data, the layout the clipboard constructor reads
// after the kind has been taken off. Without a region the count is 0.
void VIconRegionSelection::PutShapeInfo(std::vector<uint8_t>& info) const {
  VIconSelection::PutShapeInfo(info);
  TbHandle data = fRegion ? fRegion->SaveToHandle() : nullptr;
  const int32_t count = data ? TbGetHandleSize(data) : 0;
  PutInt32(info, uint32_t(count));
  if (data) {
    info.insert(info.end(), *data, *data + count);
    TbDisposeHandle(data);
  }
}

// The rectangle kind.

VIconRectSelection::VIconRectSelection(VPainter& source, const VRect& rect) : VIconSelection(rect) {
  CopyImageFrom(source);
}

VIconRectSelection::VIconRectSelection(TbHandle picture) : VIconSelection(VRect(0, 0, 1, 1)) {
  ImageFromPicture(picture);
}

// A filled rectangle is painted straight from the colour and pattern, without a mask or the image.
// The plain pattern is put back for whatever is drawn next.
void VIconRectSelection::DrawContent(VPainter& painter) {
  if (fFilled) {
    painter.SetFillRGB(EditorColorRef(fFillColor));
    painter.SetFillPatternBits(fFillPattern);
    painter.FillRect(fRect);
    painter.SetFillPattern(kPlainPattern);
    return;
  }
  VIconSelection::DrawContent(painter);
}

void VIconRectSelection::DrawOutline(VPainter& painter) {
  painter.FrameRectCoords(fRect.GetLeft(), fRect.GetTop(), fRect.GetWidth(), fRect.GetHeight());
}

void VIconRectSelection::DrawCleared(VPainter& painter) {
  if (fLastAction != kSelectionLifted) return;
  painter.SetBackRGB(kWhite);
  painter.EraseRect(fRect);
}

bool VIconRectSelection::Contains(const VPoint& point) const { return fRect.ContainsPoint(point); }

// The oval kind.

VIconOvalSelection::VIconOvalSelection(VPainter& source, const VRect& rect) : VIconSelection(rect) {
  CopyImageFrom(source);
  MakeMask(VRegion::VRegionFromOval(fSourceRect));
}

VIconOvalSelection::VIconOvalSelection(TbHandle picture) : VIconSelection(VRect(0, 0, 1, 1)) {
  if (ImageFromPicture(picture)) MakeMask(VRegion::VRegionFromOval(fSourceRect));
}

void VIconOvalSelection::DrawOutline(VPainter& painter) {
  painter.FrameOvalCoords(fRect.GetLeft(), fRect.GetTop(), fRect.GetWidth(), fRect.GetHeight());
}

bool VIconOvalSelection::Contains(const VPoint& point) const {
  // The rectangle test comes first so that the lookup stays within the mask bitmap.
  if (!fRect.ContainsPoint(point) || !fMask) return false;
  // The mask decides: with the rectangle at 10, 20, the point 15, 22 looks at mask pixel 5, 2, and
  // black means inside. The AND drops the top byte, which is not part of the colour.
  return (fMask->GetPixel(point.GetX() - fRect.GetLeft(), point.GetY() - fRect.GetTop()) & 0xFFFFFF) == kBlack;
}

// The polygon kind.

VIconLassoSelection::VIconLassoSelection(VPainter& source, const VRect& rect, const std::vector<VPoint>& points)
    : VIconSelection(rect), fPolygon(std::make_unique<VPolygon>()) {
  // The points arrive in picture coordinates and are stored relative to the rectangle, so the
  // polygon need not change when the selection moves.
  for (const VPoint& p : points) fPolygon->AddPoint(p.GetX() - rect.GetLeft(), p.GetY() - rect.GetTop());
  fPolygon->Close();
  CopyImageFrom(source);
  MakeMask(VRegion::VRegionFromPolygon(*fPolygon));
}

// The polygon takes all the bytes after the kind, with no count before them. If they are missing
// or cannot be read, the image is kept but there is no mask, and Contains answers false.
VIconLassoSelection::VIconLassoSelection(TbHandle picture, const uint8_t* info, int32_t length)
    : VIconSelection(VRect(0, 0, 1, 1)), fPolygon(std::make_unique<VPolygon>()) {
  if (!ImageFromPicture(picture)) return;
  if (!info || length <= 0) return;
  VPtrStream stream(info, length);
  if (stream.OpenReading() != 0) return;
  const int32_t error = fPolygon->ReadFromStream(stream, 0);
  stream.CloseReading();
  if (error != 0) return;
  MakeMask(VRegion::VRegionFromPolygon(*fPolygon));
}

VIconLassoSelection::~VIconLassoSelection() = default;

void VIconLassoSelection::DrawOutline(VPainter& painter) {
  // Moves the origin to the selection's corner, because the polygon is kept in the image's
  // coordinates.
  painter.PushOrigin(fRect.GetLeft(), fRect.GetTop());
  painter.FramePolygon(*fPolygon);
  painter.PopOrigin();
}

bool VIconLassoSelection::Contains(const VPoint& point) const {
  if (!fRect.ContainsPoint(point) || !fMask) return false;
  return (fMask->GetPixel(point.GetX() - fRect.GetLeft(), point.GetY() - fRect.GetTop()) & 0xFFFFFF) == kBlack;
}

void VIconLassoSelection::PutShapeInfo(std::vector<uint8_t>& info) const {
  VIconSelection::PutShapeInfo(info);
  TbHandle data = nullptr;
  {
    // The inner block closes and destroys the stream before the handle it writes to is read. If
    // writing cannot start, the info holds the kind alone.
    VHandleStream stream(&data);
    if (stream.OpenWriting() != 0) return;
    fPolygon->WriteToStream(stream, 0);
    stream.CloseWriting(true);
  }
  if (!data) return;
  info.insert(info.end(), *data, *data + TbGetHandleSize(data));
  TbDisposeHandle(data);
}

// The text box.

VIconTexteSelection::VIconTexteSelection(VPainter&, const VRect& rect) : VIconSelection(rect) {
  fKind = kSelectionKindText;
}

void VIconTexteSelection::DrawContent(VPainter& painter) {
  if (fText.fText.empty()) return;
  VStr<255> font;
  font.FromCString(fText.fFontName.c_str(), kCharSetMac);
  painter.SetFontName(font);
  uint8_t style = 0;
  for (int k = 0; k < 7; ++k)
    if (fText.fStyles[k]) style = uint8_t(style | (1 << k));
  painter.SetStyle(style);
  painter.SetFontSize(fText.fFontSize, false);
  const COLORREF kept = painter.GetTextRGB();
  painter.SetTextRGB(EditorColorRef(fText.fTextColor));
  painter.PushClip(false);
  // Keeps text that is too long for the box from running over the picture around it.
  painter.ClipRect(fRect, true);
  VStr<255> text;
  text.FromCString(fText.fText.c_str(), kCharSetMac);
  painter.DrawTextInRect(text, int16_t(fText.fJustification), 0, fRect, false);
  painter.PopClip();
  painter.SetTextRGB(kept);
}

void VIconTexteSelection::DrawOutline(VPainter& painter) {
  painter.FrameRectCoords(fRect.GetLeft(), fRect.GetTop(), fRect.GetWidth(), fRect.GetHeight());
}

bool VIconTexteSelection::Contains(const VPoint& point) const { return fRect.ContainsPoint(point); }

// A text box has no image: it leaves the clipboard as it is.
void VIconTexteSelection::CopyToClipboard() {}

// Makes a selection of the kind named by the shape info and sets the tool to match: 11 rectangle,
// 12 oval, 13 lasso. Returns null when there is no usable picture, and the caller must test that
// result, because the tool may already have been changed by then.
std::unique_ptr<VIconSelection> SelectionFromClipboard(int16_t* tool) {
  // With a null handle the call only reports the size of the flavour.
  const int32_t length = TbGetScrap(nullptr, kScrapPict, nullptr);
  if (length <= 0) return nullptr;
  TbHandle picture = TbNewHandle(length);
  if (!picture) return nullptr;
  std::unique_ptr<VIconSelection> made;
  if (TbGetScrap(picture, kScrapPict, nullptr) == length) {
    TbSetHandleSize(picture, length);
    const int32_t infoLength = TbGetScrap(nullptr, kScrapShapeInfo, nullptr);
    std::vector<uint8_t> info;
    if (infoLength >= 4) {
      TbHandle data = TbNewHandle(infoLength);
      if (data && TbGetScrap(data, kScrapShapeInfo, nullptr) == infoLength)
        info.assign(*data, *data + infoLength);
      if (data) TbDisposeHandle(data);
    }
    // A picture without shape info, such as one copied in another program, becomes a rectangle.
    uint32_t kind = kShapeRect;
    if (info.size() >= 4) std::memcpy(&kind, info.data(), 4);
    const uint8_t* rest = info.size() > 4 ? info.data() + 4 : nullptr;
    const int32_t restLength = info.size() > 4 ? int32_t(info.size() - 4) : 0;
    switch (kind) {
      case kShapeOval:
        *tool = 12;
        made = std::make_unique<VIconOvalSelection>(picture);
        break;
      case kShapePolygon:
        *tool = 13;
        made = std::make_unique<VIconLassoSelection>(picture, rest, restLength);
        break;
      case kShapeRegion: {
        *tool = 13;
        auto region = std::make_unique<VIconRegionSelection>(picture, rest, restLength);
        // Region data that could not be used gives no selection at all, not a rectangle in its
        // place.
        if (region->IsValid()) made = std::move(region);
        break;
      }
      case kShapeRect:
        *tool = 11;
        made = std::make_unique<VIconRectSelection>(picture);
        break;
      default:
        break;
    }
  }
  TbDisposeHandle(picture);
  // Catches the kinds whose constructor could not read the picture or make its bitmap.
  if (made && !made->GetImage()) made.reset();
  return made;
}
