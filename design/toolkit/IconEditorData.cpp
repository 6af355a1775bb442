// IconEditorData: all copies between the bitmaps are plain copies of the cell's rectangle; in the
// matrix mode the reference painter's origin sits at the current cell, so the same copies exchange
// exactly that cell. Operations on the whole matrix take the origin off first and put it back after.
// A floating selection is dropped into the picture before the geometry changes, so that it is never
// left over a cell or a canvas it no longer belongs to.
#include "design/toolkit/IconEditorData.h"

#include <algorithm>
#include <vector>

#include "design/toolkit/IconSelection.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"

namespace {

// Full colour whatever the screen: a picture keeps its colours when edited on any display.
constexpr int32_t kBitmapDepth = 32;
// Copied pixels replace what is in the target, which the exchanges between the two bitmaps rely
// on: a white pixel has to cover an older stroke too.
constexpr int16_t kCopyMode = 0;
constexpr uint32_t kWhite = 0xFFFFFF;
// Well below the 32767 an int16_t can hold, so a side within this limit survives the casts to the
// int16_t size fields.
constexpr int32_t kLargestSide = 8192;
constexpr int16_t kNaturalSize = 1, kStretched = 5;
// In the matrix mode Resize takes these three as a new size for each cell; any other mode there
// changes the canvas around the cells.
constexpr int16_t kResizeUnscaled = 10, kResizeScaled = 11, kResizeCentred = 12;

// The rectangle starts at minus the origin, because a pushed origin moves 0, 0 away from the
// buffer's corner: with an origin of 64, the left edge of the buffer is at -64.
void EraseAll(VOffscreenPainter& painter) {
  painter.SetBackRGB(kWhite);
  painter.EraseRectCoords(-painter.GetOriginX(), -painter.GetOriginY(), painter.GetBufferWidth(),
                          painter.GetBufferHeight());
}

// A copy inside one bitmap through a temporary one, so that overlapping parts move whole.
void CopyWithin(VOffscreenPainter& painter, const VRect& from, const VRect& to) {
  // An empty part is normal here: deleting the last columns or inserting behind the last one
  // leaves nothing to move.
  if (from.GetWidth() <= 0 || from.GetHeight() <= 0) return;
  VOffscreenPainter temporary(from.GetWidth(), from.GetHeight(), kBitmapDepth);
  if (!temporary.GetBits()) return;
  const VRect local(0, 0, from.GetWidth(), from.GetHeight());
  painter.CopyBits(from, temporary, local, kCopyMode);
  temporary.CopyBits(local, painter, to, kCopyMode);
}

// The cast gives null for a null image as well as for another kind of picture, so callers may pass
// what they have unchecked.
bool PictHoldsQuickTime(const VImageData* image) {
  const auto* pict = dynamic_cast<const VPictData*>(image);
  return pict && pict->HasQuickTimeImage();
}

}  // namespace

VIconEditorData::VIconEditorData() = default;

// Defined here and not in the header, because the unique_ptr members need the complete selection
// and painter classes to delete them, and the header only declares those.
VIconEditorData::~VIconEditorData() = default;

// A null answer covers both a side outside 1 to 8192 and a bitmap whose pixels could not be had.
// Callers make all the bitmaps they need before they replace a member, so a failure leaves the old
// pair in place.
std::unique_ptr<VOffscreenPainter> VIconEditorData::NewBitmap(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return nullptr;
  auto painter = std::make_unique<VOffscreenPainter>(width, height, kBitmapDepth);
  if (!painter->GetBits()) return nullptr;
  EraseAll(*painter);
  return painter;
}

// Replaces and deletes the selection held so far without drawing it into the picture; a caller
// that wants its pixels kept drops it first.
void VIconEditorData::SetSelection(std::unique_ptr<VIconSelection> selection) { fSelection = std::move(selection); }

// Pixels that DrawEdited has already put into the edit bitmap for the selection stay there until
// the next Revert.
void VIconEditorData::DeleteSelection() { fSelection.reset(); }

// Makes the edit bitmap's content the new state that Revert goes back to. The rectangle is given
// in cell coordinates; in the matrix mode the pushed origin of the reference bitmap leads it to
// the current cell.
void VIconEditorData::Commit() {
  if (!fEdit || !fReference) return;
  const VRect cell(0, 0, fCellWidth, fCellHeight);
  // While a selection floats, the edit bitmap may hold its image from DrawEdited, and copying that
  // would fix it in the picture. So the commit is skipped, or, with stamped copies, the edit
  // bitmap is first reverted and given just those copies.
  if (fSelection) {
    if (!fSelection->HasStampedCopies()) return;
    Revert();
    fSelection->StampCopies(*fEdit, true);
  }
  fEdit->CopyBits(cell, *fReference, cell, kCopyMode);
}

// The same rectangle serves both bitmaps, in cell coordinates; without the pair of bitmaps this
// does nothing.
void VIconEditorData::RestoreRect(const VRect& rect) {
  if (fEdit && fReference) fReference->CopyBits(rect, *fEdit, rect, kCopyMode);
}

void VIconEditorData::Revert() { RestoreRect(VRect(0, 0, fCellWidth, fCellHeight)); }

int32_t VIconEditorData::DrawEdited(const VRect& source, VPainter& target, const VRect& targetRect, int16_t mode) {
  if (!fEdit) return 0;
  // The selection is drawn afresh on the committed state each time, so moving it leaves no trail.
  // It also means that strokes not yet committed are lost at the next drawing while a selection
  // floats.
  if (fSelection) {
    Revert();
    fSelection->Draw(*fEdit);
  }
  fEdit->CopyBits(source, target, targetRect, mode);
  return 1;
}

int32_t VIconEditorData::DrawReference(const VRect& source, VPainter& target, const VRect& targetRect, int16_t mode) {
  if (!fReference) return 0;
  fReference->CopyBits(source, target, targetRect, mode);
  return 1;
}

// The cell size is not changed here, so the new bitmaps have to fit the size already set.
void VIconEditorData::SetPainters(VOffscreenPainter* edit, VOffscreenPainter* reference) {
  if (!edit || !reference) return;
  if (fSelection) Revert();
  // Passing the bitmap already held is allowed: resetting a unique_ptr to its own pointer would
  // delete the bitmap and keep the dead address.
  if (edit != fEdit.get()) fEdit.reset(edit);
  if (reference != fReference.get()) fReference.reset(reference);
}

// Both new bitmaps exist before a member changes, so a failed resize keeps the old picture and
// size. The content is taken from the reference bitmap, which is why the commit comes first.
bool VIconEditorData::Resize(int32_t width, int32_t height, int16_t mode) {
  if (!fEdit || !fReference) return false;
  Commit();
  std::unique_ptr<VOffscreenPainter> edit = NewBitmap(width, height);
  std::unique_ptr<VOffscreenPainter> reference = NewBitmap(width, height);
  if (!edit || !reference) return false;
  if (mode != 0) {
    fReference->CopyBits(VRect(0, 0, fCellWidth, fCellHeight), *edit, VRect(0, 0, width, height), kCopyMode);
  } else {
    // Without scaling, the top left part common to both sizes is kept and the rest stays white:
    // from 32 by 32 to 48 by 16, a part of 32 by 16 is copied, and the 16 columns on the right are
    // white.
    const VRect kept(0, 0, std::min<int32_t>(width, fCellWidth), std::min<int32_t>(height, fCellHeight));
    fReference->CopyBits(kept, *edit, kept, kCopyMode);
  }
  fCellWidth = int16_t(width);
  fCellHeight = int16_t(height);
  fEdit = std::move(edit);
  fReference = std::move(reference);
  const VRect cell(0, 0, width, height);
  // The reference bitmap starts out equal to the edit bitmap, so a Revert right after the resize
  // changes nothing.
  fEdit->CopyBits(cell, *fReference, cell, kCopyMode);
  return true;
}

// The base class makes no bitmaps of its own when editing begins; they come in through
// SetPainters.
bool VIconEditorData::BeginEdit() {
  fEditing = true;
  return true;
}

void VIconEditorData::EndEdit(bool, bool) { fEditing = false; }

// The picture data.

VIconEditorPictData::VIconEditorPictData(const void* bytes, int32_t length, int32_t format, bool converted) {
  fConverted = converted;
  fKind = kEditorKindPict;
  fSource = new VPicture(bytes, length, format);
  fOwnsPicture = true;
  // Noted now because BeginEdit gives up the source, while SetReadOnly may ask for this later.
  fQuickTimeImage = PictHoldsQuickTime(fSource->GetPicture());
  TakeSizeOfSource();
}

VIconEditorPictData::VIconEditorPictData(TbHandle picture, bool converted) {
  fConverted = converted;
  fKind = kEditorKindPict;
  fOwnsPicture = true;
  // A null, emptied or zero-length handle leaves no source and a size of 0 by 0, for which
  // BeginEdit can make no bitmap and so answers false.
  if (picture && *picture && TbGetHandleSize(picture) > 0) {
    VValue* value = PictureValueFromHandle(picture, TbGetHandleSize(picture), false, false);
    auto* image = dynamic_cast<VImageData*>(value);
    if (image && image->HasData()) {
      fSource = new VPicture(image);
      fQuickTimeImage = PictHoldsQuickTime(image);
    } else {
      // The value was made here, so one that is no picture or has no data must be deleted here; a
      // usable one passes to the new shape.
      delete value;
    }
  }
  TakeSizeOfSource();
}

VIconEditorPictData::VIconEditorPictData(VPicture* picture, bool converted) {
  fConverted = converted;
  fKind = kEditorKindPicture;
  fSource = picture;
  // With this flag off, neither BeginEdit nor the destructor deletes the caller's shape; BeginEdit
  // merely forgets the pointer.
  fOwnsPicture = false;
  if (picture) fQuickTimeImage = PictHoldsQuickTime(picture->GetPicture());
  TakeSizeOfSource();
}

VIconEditorPictData::VIconEditorPictData(VImageData* picture, bool converted) {
  fConverted = converted;
  fKind = kEditorKindImage;
  fOwnsPicture = true;
  fQuickTimeImage = PictHoldsQuickTime(picture);
  if (picture) fSource = new VPicture(picture);
  TakeSizeOfSource();
}

// A result that was not collected is freed here. TakeResult empties fResult, so what a caller has
// received is not freed a second time.
VIconEditorPictData::~VIconEditorPictData() {
  fSelection.reset();
  fEdit.reset();
  fReference.reset();
  if (fOwnsPicture) delete fSource;
  delete fResult.picture;
  delete fResult.image;
  if (fResult.handle) TbDisposeHandle(fResult.handle);
}

void VIconEditorPictData::TakeSizeOfSource() {
  const int32_t fullWidth = fSource ? fSource->GetWidth() : 0, fullHeight = fSource ? fSource->GetHeight() : 0;
  // A picture larger than the bitmaps can be is shown, never edited: editing it would cut it.
  fTooLarge = fullWidth > kLargestSide || fullHeight > kLargestSide;
  if (fTooLarge) fReadOnly = true;
  // The clamp comes before the narrowing: a width of 40000 cast straight to int16_t would turn
  // into -25536, whereas it is now held as 8192 with fTooLarge set.
  const int32_t width = std::clamp<int32_t>(fullWidth, 0, kLargestSide);
  const int32_t height = std::clamp<int32_t>(fullHeight, 0, kLargestSide);
  fCellWidth = fFullWidth = int16_t(width);
  fCellHeight = fFullHeight = int16_t(height);
  fMode = 0;
  fEditing = false;
}

// Read-only cannot be lifted from a picture that is too large, nor from one with a QuickTime image
// while QuickTime is absent, whatever the caller asks for.
void VIconEditorPictData::SetReadOnly(bool readOnly) {
  fReadOnly = fTooLarge || (fQuickTimeImage && GetQuickTimeVersion() == 0) ? true : readOnly;
}

int32_t VIconEditorPictData::DrawReference(const VRect& source, VPainter& target, const VRect& targetRect,
                                           int16_t mode) {
  // Unlike the base class, this takes the source rectangle in coordinates of the whole picture.
  // With the origin left at column 2 of 32 pixel cells, a source at 0 would read from pixel 64.
  if (!fReference) return 0;
  // Remembered beforehand, since PopCellOrigin clears the flag. PushCellOrigin then works the
  // origin out again from the current cell.
  const bool pushed = fOriginPushed;
  PopCellOrigin();
  fReference->CopyBits(source, target, targetRect, mode);
  if (pushed) PushCellOrigin();
  return 1;
}

// Serves the time before editing: BeginEdit turns the source into pixels and lets it go, so from
// then on there is no source to draw.
void VIconEditorPictData::DrawOriginal(VPainter& painter, const VRect& rect) {
  if (fEditing || !fSource) return;
  painter.SetBackRGB(kWhite);
  painter.EraseRect(rect);
  // The shape may belong to the caller, so its display format is borrowed for this one drawing and
  // put back after it.
  const int16_t format = fSource->displayFormat;
  fSource->SetPosition(rect.GetLeft(), rect.GetTop());
  fSource->SetSize(rect.GetWidth(), rect.GetHeight());
  fSource->displayFormat = kStretched;
  painter.DrawPicture(*fSource, 1.0);
  fSource->displayFormat = format;
  fSource->SetPosition(0, 0);
  fSource->SetSize(fCellWidth, fCellHeight);
}

bool VIconEditorPictData::BeginEdit() {
  // Answers true when editing is already under way, keeping the bitmaps and their strokes, and
  // false when the picture is read-only.
  if (fEditing || IsReadOnly()) return fEditing;
  std::unique_ptr<VOffscreenPainter> edit = NewBitmap(fCellWidth, fCellHeight);
  std::unique_ptr<VOffscreenPainter> reference = NewBitmap(fCellWidth, fCellHeight);
  if (!edit || !reference) return false;
  fEdit = std::move(edit);
  fReference = std::move(reference);
  if (fSource) {
    const int16_t format = fSource->displayFormat;
    fSource->SetPosition(0, 0);
    // Natural size at 0, 0 puts the picture into the bitmap unscaled, whatever display format the
    // shape carries.
    fSource->displayFormat = kNaturalSize;
    fEdit->DrawPicture(*fSource, 1.0);
    fSource->displayFormat = format;
    if (fOwnsPicture) delete fSource;
  }
  // From here the bitmaps are the picture. Clearing the pointer keeps the destructor from deleting
  // an owned shape twice and ends the use of a borrowed one.
  fSource = nullptr;
  // Copies the picture just drawn into the reference bitmap, which is still white; without it the
  // first Revert would wipe the picture.
  Commit();
  fEditing = true;
  fConverted = true;
  return fEditing;
}

// Saving turns the reference bitmap into a picture of the kind the data was made from and holds it
// for TakeResult. Without saving, strokes and a floating selection are dropped and no new result
// is made.
void VIconEditorPictData::EndEdit(bool save, bool keepPainters) {
  if (!fEditing) return;
  if (save) {
    // The selection has to go into the edit bitmap before the commit, because Commit passes over
    // the edit bitmap while a selection floats.
    DropSelection(true);
    Commit();
    std::unique_ptr<VPictData> picture(fReference ? fReference->GetPicture() : nullptr);
    if (picture) {
      // An earlier result nobody took is freed, but not before the new picture exists, so a failed
      // conversion leaves the earlier one available.
      delete fResult.picture;
      delete fResult.image;
      if (fResult.handle) TbDisposeHandle(fResult.handle);
      fResult = VIconEditorResult();
      // The handle is made from the picture, which the unique_ptr then deletes; the other two
      // kinds take over the picture itself, hence the release.
      if (fKind == kEditorKindPict)
        fResult.handle = PictureValueToHandle(*picture);
      else if (fKind == kEditorKindImage)
        fResult.image = picture.release();
      else
        fResult.picture = new VPicture(picture.release());
    }
  }
  if (!keepPainters) {
    // The pushed origin goes away with its bitmap. A flag left on would make the next
    // PopCellOrigin take an origin off a bitmap that has none.
    fOriginPushed = false;
    fEdit.reset();
    fReference.reset();
  }
  fSelection.reset();
  fEditing = false;
}

// Hands the result over once: a second call gets an empty one. The picture counts as delivered
// even if there was nothing to hand over.
VIconEditorResult VIconEditorPictData::TakeResult() {
  if (fEditing) return VIconEditorResult();
  fDelivered = true;
  VIconEditorResult result = fResult;
  fResult = VIconEditorResult();
  return result;
}

// Draws the selection into the edit bitmap, and there alone: the caller must commit to keep it.
// With drop false the selection goes on floating after that.
bool VIconEditorPictData::DropSelection(bool drop) {
  if (!fSelection || !fEdit) return false;
  // Takes off the image DrawEdited may have left, so that the selection is drawn once on the
  // committed pixels.
  Revert();
  fSelection->SetVisible(false);
  fSelection->Draw(*fEdit);
  if (drop)
    fSelection.reset();
  else
    fSelection->SetVisible(true);
  return true;
}

bool VIconEditorPictData::Resize(int32_t width, int32_t height, int16_t mode) {
  // Checked before the selection is dropped, so a refused size leaves it floating.
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
  DropSelection(true);
  if (fMode == 0) {
    if (!VIconEditorData::Resize(width, height, mode)) return false;
    // Outside the matrix mode the cell is the whole picture, so the full size has to follow the
    // cell size set by the base class.
    fFullWidth = int16_t(width);
    fFullHeight = int16_t(height);
    return true;
  }
  if (mode == kResizeUnscaled || mode == kResizeScaled || mode == kResizeCentred)
    return ResizeCells(width, height, mode) != 0;
  return ResizeCanvas(width, height) != 0;
}

// The cell matrix.

void VIconEditorPictData::PushCellOrigin() {
  PopCellOrigin();
  if (!fReference) return;
  fOriginX = int32_t(fColumn) * fCellWidth;
  fOriginY = int32_t(fRow) * fCellHeight;
  fReference->PushOrigin(fOriginX, fOriginY);
  fOriginPushed = true;
}

// Harmless without an origin. Since the flag speaks for the bitmap held now, this has to run
// before fReference is replaced; otherwise the new bitmap would be popped in place of the old one.
void VIconEditorPictData::PopCellOrigin() {
  if (!fOriginPushed) return;
  if (fReference) fReference->PopOrigin();
  fOriginPushed = false;
}

// Keeps the wanted counts without cutting the picture into cells; ApplyMatrixSettings does that. A
// count of 0 or less leaves the earlier one in force.
int16_t VIconEditorPictData::SetMatrixSettings(bool on, int16_t columns, int16_t rows) {
  fMatrixOn = on;
  // Both at -1 means switching on or off with the counts kept; switching off here also brings a
  // picture in the matrix mode back to whole.
  if (columns == -1 && rows == -1) {
    if (fSettingsColumns <= 0) fSettingsColumns = 1;
    if (fSettingsRows <= 0) fSettingsRows = 1;
    if (!on && fMode == 1) SetMode(0, 1, 1, true);
    return 1;
  }
  if (columns > 0) fSettingsColumns = columns;
  if (rows > 0) fSettingsRows = rows;
  if (fSettingsColumns <= 0 || fSettingsRows <= 0) fMatrixOn = false;
  return columns;
}

void VIconEditorPictData::ApplyMatrixSettings(int16_t mode) {
  if (fMatrixOn && (fSettingsColumns > 0 || fSettingsRows > 0))
    SetMode(mode, fSettingsColumns, fSettingsRows, true);
}

// Mode 1 cuts the picture into cells, any other mode makes it whole again. Width and height are a
// cell's size in pixels, or numbers of columns and rows with countsGiven. Answers 0 when nothing
// was switched.
int16_t VIconEditorPictData::SetMode(int16_t mode, int32_t width, int32_t height, bool countsGiven) {
  if (!fEdit || !fReference) return 0;
  if (countsGiven) {
    if (width <= 0 || height <= 0) return 0;
    // The division drops the remainder: 100 pixels in 3 columns give cells of 33, and the last
    // pixel column belongs to no cell. More columns than pixels give 0, which the check below
    // refuses.
    width = fFullWidth / width;
    height = fFullHeight / height;
  }
  if (mode == 1) {
    if (width < 1 || width > fFullWidth || height < 1 || height > fFullHeight) return 0;
    // Strokes live in the edit bitmap, which is about to be replaced, and the commit must still go
    // to the old cell, so both calls come before any change of size or origin.
    DropSelection(true);
    Commit();
    if (width != fCellWidth || height != fCellHeight) {
      std::unique_ptr<VOffscreenPainter> edit = NewBitmap(width, height);
      if (!edit) return 0;
      fEdit = std::move(edit);
    }
    fMode = 1;
    fCellWidth = int16_t(width);
    fCellHeight = int16_t(height);
    fColumn = fRow = 0;
    // Counted again from the cell size, so it can exceed the number asked for: 7 columns of a 10
    // pixel picture give cells of 1 pixel and thus 10 columns.
    fColumnCount = int16_t(fFullWidth / width);
    fRowCount = int16_t(fFullHeight / height);
    PushCellOrigin();
  } else {
    if (fMode == 0) return 0;
    Commit();
    const int32_t cellWidth = fCellWidth, cellHeight = fCellHeight;
    std::unique_ptr<VOffscreenPainter> edit = NewBitmap(fFullWidth, fFullHeight);
    if (!edit) return 0;
    if (fSelection) {
      // Kept in its place in the whole picture.
      const VRect rect = fSelection->GetRect();
      if (rect.Intersects(VRect(0, 0, cellWidth, cellHeight))) {
        VRect moved = rect;
        // From cell to picture coordinates: in column 2, row 1 of 32 by 32 cells, a selection at
        // 4, 5 goes to 68, 37. This needs the old column and row, which are cleared further down.
        moved.SetPosition(rect.GetLeft() + fColumn * cellWidth, rect.GetTop() + fRow * cellHeight);
        fSelection->SetRect(moved);
      }
    }
    fEdit = std::move(edit);
    fCellWidth = fFullWidth;
    fCellHeight = fFullHeight;
    fMode = 0;
    fColumn = fRow = fColumnCount = fRowCount = 0;
    PopCellOrigin();
  }
  // Fills the new edit bitmap from the reference bitmap. The origin is settled by now, so this
  // brings in the first cell or the whole picture.
  Revert();
  return 1;
}

// With settings the two values are the wanted columns and rows, without it the cell's width and
// height in pixels; with the matrix off both are 1.
void VIconEditorPictData::GetMatrixInfo(int16_t* a, int16_t* b, bool settings) const {
  if (!fMatrixOn) {
    *a = *b = 1;
  } else if (settings) {
    *a = fSettingsColumns;
    *b = fSettingsRows;
  } else {
    *a = fCellWidth;
    *b = fCellHeight;
  }
}

// A cell outside the matrix is ignored, which lets the stepping methods below pass -1 or the count
// at an edge.
void VIconEditorPictData::GoToCell(int16_t column, int16_t row, bool originOnly) {
  if (column < 0 || row < 0 || column >= fColumnCount || row >= fRowCount) return;
  // The edit bitmap keeps the pixels of the cell left behind, so a Commit after this writes them
  // into the new cell.
  if (originOnly) {
    fColumn = column;
    fRow = row;
    PushCellOrigin();
    return;
  }
  DropSelection(true);
  // Has to come before the origin moves, or the strokes made in the old cell would land in the new
  // one.
  Commit();
  fColumn = column;
  fRow = row;
  PushCellOrigin();
  Revert();
}

// Like the three steps that follow, this does nothing outside the matrix mode and stops at the
// edge without wrapping.
void VIconEditorPictData::PreviousColumn() {
  if (fMode == 1) GoToCell(int16_t(fColumn - 1), fRow, false);
}
void VIconEditorPictData::NextColumn() {
  if (fMode == 1) GoToCell(int16_t(fColumn + 1), fRow, false);
}
void VIconEditorPictData::PreviousRow() {
  if (fMode == 1) GoToCell(fColumn, int16_t(fRow - 1), false);
}
void VIconEditorPictData::NextRow() {
  if (fMode == 1) GoToCell(fColumn, int16_t(fRow + 1), false);
}

// Walks row by row and wraps at the end: with 3 columns and 2 rows, column 2 of row 0 leads to
// column 0 of row 1, and the last cell leads back to the first.
void VIconEditorPictData::NextCell() {
  if (fMode != 1) return;
  if (fColumn + 1 < fColumnCount)
    GoToCell(int16_t(fColumn + 1), fRow, false);
  else if (fRow + 1 < fRowCount)
    GoToCell(0, int16_t(fRow + 1), false);
  else
    GoToCell(0, 0, false);
}

// The limits match those of GoToCell, so a direction reported as open is one the step methods will
// take.
void VIconEditorPictData::GetMoveAbility(bool* left, bool* right, bool* up, bool* down) const {
  const bool matrix = fMode == 1;
  *left = matrix && fColumn > 0;
  *right = matrix && fColumn < fColumnCount - 1;
  *up = matrix && fRow > 0;
  *down = matrix && fRow < fRowCount - 1;
}

// Cuts the whole picture or adds white at the right and bottom, with the cell size unchanged. The
// edit bitmap is replaced, so the column and row methods commit before they call this.
int16_t VIconEditorPictData::ResizeCanvas(int32_t width, int32_t height) {
  std::unique_ptr<VOffscreenPainter> canvas = NewBitmap(width, height);
  if (!canvas) {
    if (std::unique_ptr<VOffscreenPainter> edit = NewBitmap(fCellWidth, fCellHeight)) fEdit = std::move(edit);
    Revert();
    return 0;
  }
  std::unique_ptr<VOffscreenPainter> edit = NewBitmap(fCellWidth, fCellHeight);
  if (!edit) return 0;
  // The kept part is in picture coordinates, so the cell origin must be off for the copy, and off
  // the old bitmap before that is replaced.
  PopCellOrigin();
  const VRect kept(0, 0, std::min<int32_t>(width, fFullWidth), std::min<int32_t>(height, fFullHeight));
  fReference->CopyBits(kept, *canvas, kept, kCopyMode);
  fReference = std::move(canvas);
  fFullWidth = int16_t(width);
  fFullHeight = int16_t(height);
  fEdit = std::move(edit);
  PushCellOrigin();
  Revert();
  return 1;
}

// Gives each cell the new size and keeps the number of cells. The pixels go cell by cell to a new
// canvas, since each cell also changes its place: column 3 moves from 96 to 144 when the width
// grows from 32 to 48.
int16_t VIconEditorPictData::ResizeCells(int32_t width, int32_t height, int16_t mode) {
  // The limit holds for the whole canvas, not just a cell: 10 columns of 1000 pixels would need
  // 10000 and are refused.
  if (int64_t(width) * fColumnCount > kLargestSide || int64_t(height) * fRowCount > kLargestSide) return 0;
  Commit();
  std::unique_ptr<VOffscreenPainter> canvas = NewBitmap(width * fColumnCount, height * fRowCount);
  std::unique_ptr<VOffscreenPainter> edit = NewBitmap(width, height);
  if (!canvas || !edit) return 0;
  PopCellOrigin();
  const int32_t oldWidth = fCellWidth, oldHeight = fCellHeight;
  // Per dimension: where the copied extent starts in the old and the new cell, and how long it is.
  auto place = [mode](int32_t from, int32_t to, int32_t* fromOffset, int32_t* toOffset, int32_t* extent) {
    *fromOffset = *toOffset = 0;
    *extent = std::min(from, to);
    // The other modes keep the cell's top left corner. Centring from 32 to 48 puts the 32 pixels
    // at 24 - 16 = 8; from 48 to 32 it reads 32 pixels starting at 8.
    if (mode != kResizeCentred) return;
    if (to >= from)
      *toOffset = to / 2 - from / 2;
    else
      *fromOffset = from / 2 - to / 2;
  };
  int32_t fx = 0, tx = 0, w = 0, fy = 0, ty = 0, h = 0;
  // Width and height are placed apart, so a cell may gain white at the sides while it is cut in
  // height.
  place(oldWidth, width, &fx, &tx, &w);
  place(oldHeight, height, &fy, &ty, &h);
  for (int32_t row = 0; row < fRowCount; ++row)
    for (int32_t column = 0; column < fColumnCount; ++column) {
      if (mode == kResizeScaled) {
        fReference->CopyBits(VRect(column * oldWidth, row * oldHeight, oldWidth, oldHeight), *canvas,
                             VRect(column * width, row * height, width, height), kCopyMode);
      } else {
        fReference->CopyBits(VRect(column * oldWidth + fx, row * oldHeight + fy, w, h), *canvas,
                             VRect(column * width + tx, row * height + ty, w, h), kCopyMode);
      }
    }
  fReference = std::move(canvas);
  fEdit = std::move(edit);
  fCellWidth = int16_t(width);
  fCellHeight = int16_t(height);
  fFullWidth = int16_t(width * fColumnCount);
  fFullHeight = int16_t(height * fRowCount);
  if (fColumnCount > 0 && fRowCount > 0) fColumn = fRow = 0;
  PushCellOrigin();
  Revert();
  return 1;
}

// Closes the gap by moving the columns behind it to the left, then cuts the canvas. Of 5 columns,
// deleting 2 from column 1 moves columns 3 and 4 to 1 and 2. At least one column has to remain.
int16_t VIconEditorPictData::DeleteColumns(int16_t first, int16_t count) {
  if (fMode != 1 || !fReference || first < 0 || count < 1 || first + count > fColumnCount || count >= fColumnCount)
    return 0;
  DropSelection(true);
  Commit();
  PopCellOrigin();
  const int32_t moved = fColumnCount - first - count;
  CopyWithin(*fReference, VRect((first + count) * fCellWidth, 0, moved * fCellWidth, fFullHeight),
             VRect(first * fCellWidth, 0, moved * fCellWidth, fFullHeight));
  const int32_t columns = fColumnCount - count;
  fColumnCount = int16_t(columns);
  fSettingsColumns = int16_t(std::max(1, fSettingsColumns - count));
  // The current column may be among those deleted. It is reset before ResizeCanvas, which pushes
  // the origin for the current cell.
  if (fColumnCount > 0 && fRowCount > 0) fColumn = fRow = 0;
  return ResizeCanvas(columns * fCellWidth, fFullHeight);
}

// As DeleteColumns, with strips of the full width moving up. The origin is off while they move,
// because their places are counted from the top of the whole picture.
int16_t VIconEditorPictData::DeleteRows(int16_t first, int16_t count) {
  if (fMode != 1 || !fReference || first < 0 || count < 1 || first + count > fRowCount || count >= fRowCount) return 0;
  DropSelection(true);
  Commit();
  PopCellOrigin();
  const int32_t moved = fRowCount - first - count;
  CopyWithin(*fReference, VRect(0, (first + count) * fCellHeight, fFullWidth, moved * fCellHeight),
             VRect(0, first * fCellHeight, fFullWidth, moved * fCellHeight));
  const int32_t rows = fRowCount - count;
  fRowCount = int16_t(rows);
  fSettingsRows = int16_t(std::max(1, fSettingsRows - count));
  if (fColumnCount > 0 && fRowCount > 0) fColumn = fRow = 0;
  return ResizeCanvas(fFullWidth, rows * fCellHeight);
}

// The column may equal the count, which appends. The source is numbered as before the insertion;
// it is not looked at when the new columns are blank.
int16_t VIconEditorPictData::InsertColumns(int16_t column, int16_t count, bool blank, int16_t source) {
  if (fMode != 1 || !fReference || column < 0 || column > fColumnCount || count < 1) return 0;
  if (!blank && (source < 0 || source >= fColumnCount)) return 0;
  if (int64_t(fColumnCount + count) * fCellWidth > kLargestSide) return 0;
  DropSelection(true);
  Commit();
  const int32_t oldCount = fColumnCount;
  if (!ResizeCanvas((oldCount + count) * fCellWidth, fFullHeight)) return 0;
  // ResizeCanvas has pushed the origin again, while the moves below count from the left edge of
  // the whole picture.
  PopCellOrigin();
  CopyWithin(*fReference, VRect(column * fCellWidth, 0, (oldCount - column) * fCellWidth, fFullHeight),
             VRect((column + count) * fCellWidth, 0, (oldCount - column) * fCellWidth, fFullHeight));
  // A source at or behind the insertion point has moved along: inserting 2 columns at column 1
  // puts source 2 at 4, while source 0 stays. It therefore cannot lie in the gap being filled.
  const int32_t shifted = source < column ? source : source + count;
  for (int32_t k = 0; k < count; ++k) {
    const VRect target((column + k) * fCellWidth, 0, fCellWidth, fFullHeight);
    // The gap still shows the columns that were moved away, so blank columns have to be erased.
    if (blank) {
      fReference->SetBackRGB(kWhite);
      fReference->EraseRect(target);
    } else {
      fReference->CopyBits(VRect(shifted * fCellWidth, 0, fCellWidth, fFullHeight), *fReference, target, kCopyMode);
    }
  }
  fColumnCount = int16_t(oldCount + count);
  fSettingsColumns = int16_t(fSettingsColumns + count);
  // The first new column becomes the current one, in the top row.
  if (column < fColumnCount && fRowCount >= 1) {
    fColumn = column;
    fRow = 0;
  }
  PushCellOrigin();
  Revert();
  return 1;
}

// Mirrors InsertColumns: the canvas grows at the bottom, the rows from the insertion point on move
// down, and the gap is filled. A refusal for size comes before the selection is dropped.
int16_t VIconEditorPictData::InsertRows(int16_t row, int16_t count, bool blank, int16_t source) {
  if (fMode != 1 || !fReference || row < 0 || row > fRowCount || count < 1) return 0;
  if (!blank && (source < 0 || source >= fRowCount)) return 0;
  if (int64_t(fRowCount + count) * fCellHeight > kLargestSide) return 0;
  DropSelection(true);
  Commit();
  const int32_t oldCount = fRowCount;
  if (!ResizeCanvas(fFullWidth, (oldCount + count) * fCellHeight)) return 0;
  PopCellOrigin();
  CopyWithin(*fReference, VRect(0, row * fCellHeight, fFullWidth, (oldCount - row) * fCellHeight),
             VRect(0, (row + count) * fCellHeight, fFullWidth, (oldCount - row) * fCellHeight));
  // Inserting 1 row at 0 as a copy of row 0 reads it from row 1, where it has just moved.
  const int32_t shifted = source < row ? source : source + count;
  for (int32_t k = 0; k < count; ++k) {
    const VRect target(0, (row + k) * fCellHeight, fFullWidth, fCellHeight);
    if (blank) {
      fReference->SetBackRGB(kWhite);
      fReference->EraseRect(target);
    } else {
      fReference->CopyBits(VRect(0, shifted * fCellHeight, fFullWidth, fCellHeight), *fReference, target, kCopyMode);
    }
  }
  fRowCount = int16_t(oldCount + count);
  fSettingsRows = int16_t(fSettingsRows + count);
  if (row < fRowCount && fColumnCount >= 1) {
    fColumn = 0;
    fRow = row;
  }
  PushCellOrigin();
  Revert();
  return 1;
}

void VIconEditorPictData::CopyCell(VOffscreenPainter& from, int32_t fromIndex, VOffscreenPainter& to,
                                   int32_t toIndex) const {
  // Cells are numbered row by row: with 4 columns, index 6 is column 2 of row 1. Outside the
  // matrix mode the count is 0, and the minimum of 1 avoids dividing by it. Both bitmaps must have
  // their origin off.
  const int32_t columns = std::max<int32_t>(1, fColumnCount);
  from.CopyBits(VRect((fromIndex % columns) * fCellWidth, (fromIndex / columns) * fCellHeight, fCellWidth, fCellHeight),
                to, VRect((toIndex % columns) * fCellWidth, (toIndex / columns) * fCellHeight, fCellWidth, fCellHeight),
                kCopyMode);
}

// The later cells close up across row ends, while the canvas and the counts stay as they are. In 3
// columns and 2 rows, deleting 2 cells from index 1 moves cells 3, 4 and 5 to 1, 2 and 3 and
// leaves the last two white. All cells may be deleted.
int16_t VIconEditorPictData::DeleteCells(int32_t first, int32_t count) {
  const int32_t total = int32_t(fColumnCount) * fRowCount;
  if (fMode != 1 || !fReference || first < 0 || count < 1 || first + count > total) return 0;
  DropSelection(true);
  Commit();
  std::unique_ptr<VOffscreenPainter> canvas = NewBitmap(fFullWidth, fFullHeight);
  if (!canvas) return 0;
  PopCellOrigin();
  int32_t position = 0;
  for (int32_t k = 0; k < total; ++k)
    if (k < first || k >= first + count) CopyCell(*fReference, k, *canvas, position++);
  fReference = std::move(canvas);
  PushCellOrigin();
  Revert();
  return 1;
}

// Later cells shift across row ends, and rows are added when the last one overflows. The columns
// stay.
int16_t VIconEditorPictData::InsertCells(int32_t position, int32_t count, bool blank, int32_t source) {
  const int32_t old = int32_t(fColumnCount) * fRowCount;
  if (fMode != 1 || !fReference || fColumnCount < 1 || position < 0 || position > old || count < 1) return 0;
  if (!blank && (source < 0 || source >= old)) return 0;
  const int32_t total = old + count;
  // Rounded up to full rows: 6 cells in 3 columns plus 2 make 8, and (8 + 2) / 3 gives 3 rows, the
  // ninth cell staying white.
  const int32_t rows = (total + fColumnCount - 1) / fColumnCount;
  if (int64_t(rows) * fCellHeight > kLargestSide) return 0;
  DropSelection(true);
  Commit();
  std::unique_ptr<VOffscreenPainter> canvas = NewBitmap(int32_t(fColumnCount) * fCellWidth, rows * fCellHeight);
  if (!canvas) return 0;
  PopCellOrigin();
  int32_t next = 0;
  for (int32_t p = 0; p < total; ++p) {
    if (p >= position && p < position + count) {
      // The new canvas is already white, so blank cells need no drawing. Copies are read from the
      // old bitmap, so the source index needs no shift here, unlike in InsertRows.
      if (!blank) CopyCell(*fReference, source, *canvas, p);
    } else {
      CopyCell(*fReference, next++, *canvas, p);
    }
  }
  fReference = std::move(canvas);
  fRowCount = fSettingsRows = int16_t(rows);
  fFullHeight = int16_t(rows * fCellHeight);
  // The first cell becomes current, and the origin is then pushed on the new canvas before Revert
  // reads through it.
  fColumn = fRow = 0;
  PushCellOrigin();
  Revert();
  return 1;
}
