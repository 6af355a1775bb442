/*
 * Borrows a colour icon from the shared icon list for the object's lifetime and measures, plots
 * and hit-tests it through the borrowed handle. The constructor takes the use and the destructor
 * gives it back, so the methods need only test fData. GetSize supplies Placed, which gives Draw
 * its rectangle, while HitTest reads the mask bits directly.
 */
#include "toolbox/dialogs/AIcon.h"

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ACachedResourceArray.h"
#include "toolbox/values/MemoryHandles.h"

AIcon::AIcon(int16_t number, int16_t state) : fNumber(number), fState(state) {
  fData = GetIconList()->GetCachedBitmap(number, &fBitmap);
  // An icon that is not there takes no use.
  if (!fData) GetIconList()->ReleaseIcon(number, nullptr);
}

AIcon::~AIcon() {
  if (fData) GetIconList()->ReleaseIcon(fNumber, fData);
}

TbHandle AIcon::DetachData() {
  if (!fData) return nullptr;
  // TbHandToHand replaces the handle it is given with the copy's, so it works on a local variable
  // and fData stays the list's.
  TbHandle copy = fData;
  return TbHandToHand(&copy) == 0 ? copy : nullptr;
}

void AIcon::GetSize(int16_t* height, int16_t* width) const {
  *height = *width = 0;
  if (!fData) return;
  HandleStateSaver lock(fData);
  TbColorIconLayout layout;
  if (!TbReadColorIconLayout(*fData, TbGetHandleSize(fData), &layout)) return;
  *height = int16_t(layout.height());
  *width = int16_t(layout.width());
}

TbRect AIcon::Placed(const TbRect& rect, bool centre) const {
  if (!centre) return rect;
  int16_t height = 0, width = 0;
  GetSize(&height, &width);
  TbRect placed;
  // A 16-high icon in a rectangle from 0 to 20 goes from 2 to 18; a larger icon overhangs both
  // sides evenly.
  placed.top = int16_t(rect.top + (rect.bottom - rect.top - height) / 2);
  placed.left = int16_t(rect.left + (rect.right - rect.left - width) / 2);
  placed.bottom = int16_t(placed.top + height);
  placed.right = int16_t(placed.left + width);
  return placed;
}

// The platform's plotting draws a selected icon as a plain one.
void AIcon::Draw(const TbRect& rect, bool, bool centre) const {
  if (!fData) return;
  const TbRect placed = Placed(rect, centre);
  TbPlotCIcon(&placed, fData);
}

bool AIcon::HitTest(TbPoint point, const TbRect& rect) const {
  if (!fData) return false;
  HandleStateSaver lock(fData);
  TbColorIconLayout layout;
  if (!TbReadColorIconLayout(*fData, TbGetHandleSize(fData), &layout) || layout.maskRowBytes <= 0) return false;
  const int32_t x = point.h - rect.left, y = point.v - rect.top;
  const int32_t width = layout.maskBounds.right - layout.maskBounds.left;
  const int32_t height = layout.maskBounds.bottom - layout.maskBounds.top;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // With 4 mask bytes per row, x 10 and y 2 give byte 2 * 4 + 1 = 9 of the mask, tested with 0x80
  // >> 2.
  const int64_t at = int64_t(layout.maskOffset) + int64_t(y) * layout.maskRowBytes + x / 8;
  if (at >= TbGetHandleSize(fData)) return false;
  const uint8_t bits = reinterpret_cast<const uint8_t*>(*fData)[at];
  return (bits & (0x80 >> (x % 8))) != 0;
}
