// The painter's colour icons: drawn in four states from the three bitmaps of the icon, which are
// made on the first drawing from the icon's data (the mask and image bit maps complemented into
// one-bit bitmaps, the indexed pixel map into a bitmap of the painter's context), and the size grip.
#include <cstring>
#include <vector>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsState.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/VSystem.h"

namespace {

// Two free functions turn QuickDraw bits into GDI bitmaps: one-bit maps are complemented, indexed
// pixels are widened to a byte each and stored bottom row first. DrawIcon has the icon build its
// bitmaps when it has none, then combines them with the background by raster operations through
// the painter's auxiliary context. The other icon calls only choose a state for it, and the size
// grip draws one shared icon in the normal state. On some systems the bitmaps outlive the drawing,
// on the rest they are freed and rebuilt each time.
constexpr int32_t kLookWhite = 0;
constexpr int32_t kLookBlack = 10;
constexpr int32_t kLookDisabledShape = 21;
constexpr int32_t kLookGripFace = 18;
constexpr int32_t kGripSize = 16;
constexpr int32_t kDibPixelsPerMetre = 2800;

// Lists the systems where an icon holds on to its bitmaps between drawings; on the others DrawIcon
// frees them as soon as it is done.
bool KeepsIconBitmaps() {
  return SystemKind == kOSWindowsNT3 || SystemKind == kOSWindowsNT4 || SystemKind == kOSWindows2000 ||
         SystemKind == kOSWindowsXP;
}

// An indexed row expanded to one byte a pixel.
void ExpandRow(const uint8_t* row, int32_t width, int16_t pixelSize, uint8_t* out) {
  if (pixelSize == 8) {
    std::memcpy(out, row, size_t(width));
    return;
  }
  // Leftmost pixels sit in the high bits. At 4 bits there are 2 pixels a byte and the mask is 15,
  // so 0x3A gives 3, then 10. pixelSize has to divide 8, or pixels would straddle bytes.
  int32_t perByte = 8 / pixelSize;
  int32_t mask = (1 << pixelSize) - 1;
  for (int32_t x = 0; x < width; ++x)
    out[x] = uint8_t((row[x / perByte] >> (8 - pixelSize * (x % perByte + 1))) & mask);
}

}  // namespace

// Makes a one-bit bitmap for GDI, or null when there are no bits, the bounds are empty or the
// painter has no context. QuickDraw's set bits mean black, while a clear bit of a GDI monochrome
// bitmap takes the text colour, hence the complement.
HBITMAP MakeDeviceBitmapFromBitMap(VPainter& painter, const uint8_t* bits, int16_t rowBytes, const TbRect& bounds) {
  int32_t width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (!bits || width <= 0 || height <= 0 || !painter.GetDC()) return nullptr;
  int32_t sourceBytes = (width + 7) / 8;
  // CreateBitmap wants rows of whole 16-bit words: a width of 17 needs 3 source bytes and 4 here.
  int32_t deviceRow = ((width + 7) / 8 + 1) & ~1;
  std::vector<uint8_t> buffer(size_t(deviceRow) * height, 0);
  // The top bit of rowBytes is a flag in QuickDraw rather than part of the length, so it is masked
  // off before stepping from row to row.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < sourceBytes; ++x)
      buffer[size_t(y) * deviceRow + x] = uint8_t(~bits[y * (rowBytes & 0x7FFF) + x]);
  return CreateBitmap(width, height, 1, 1, buffer.data());
}

HBITMAP MakeDIBFromPixMap(VPainter& painter, const uint8_t* data, int32_t size) {
  TbColorIconLayout layout;
  if (!painter.GetDC() || !TbReadColorIconLayout(data, size, &layout)) return nullptr;
  int32_t width = layout.width(), height = layout.height();
  // Only unpacked indexed pixels reach here: the layout refuses direct ones.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  // A positive height declares the rows bottom-up, which the row loop below has to match.
  BITMAPINFOHEADER header{40, width, int32_t(int16_t(height)), 1, 8, BI_RGB, 0, kDibPixelsPerMetre,
                          kDibPixelsPerMetre, 256, 256};
  auto* colors = reinterpret_cast<RGBQUAD*>(info.data() + sizeof header);
  // Place 0 starts out white and the other places black, and the table's entries then replace
  // those they name.
  colors[0] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
  for (int32_t i = 0; i < layout.tableEntries; ++i) {
    TbColorSpec entry;
    // Copied out bytewise because entries in raw icon data need not be aligned for direct access.
    std::memcpy(&entry, data + layout.tableOffset + kTbColorTableHeader + i * sizeof entry, sizeof entry);
    // A value names its colour's place: one outside the 256 places is no colour of the bitmap.
    if (entry.value < 0 || entry.value > 255) continue;
    // QuickDraw colour components have 16 bits and only the high byte is kept: 0xABCD becomes
    // 0xAB.
    colors[entry.value] = RGBQUAD{uint8_t(entry.blue >> 8), uint8_t(entry.green >> 8), uint8_t(entry.red >> 8), 0};
  }
  // Rows of a DIB are padded to 4 bytes: a width of 33 takes 36.
  int32_t rowSize = (width + 3) & ~3;
  header.biSizeImage = uint32_t(rowSize * height);
  std::memcpy(info.data(), &header, sizeof header);
  std::vector<uint8_t> pixels(size_t(rowSize) * height, 0);
  // Source rows run from the top, so they are stored in reverse: in a height of 32, row 0 goes to
  // place 31.
  for (int32_t y = 0; y < height; ++y)
    ExpandRow(data + layout.pixelOffset + y * layout.rowBytes, width, layout.pixelSize,
              pixels.data() + size_t(height - 1 - y) * rowSize);
  return CreateDIBitmap(painter.GetDC(), &header, CBM_INIT, pixels.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                        DIB_RGB_COLORS);
}

// State 0 is normal, 1 disabled, 2 embossed and 3 white. Returns 0 when there is no context, no
// icon data or no bitmaps to draw with.
int32_t VPainter::DrawIcon(VIcon& icon, int16_t state) {
  if (!fCurrentDC) return 0;
  if (!icon.HasBitmaps()) {
    TbHandle data = icon.GetData();
    if (!data || !*data) return 0;
    // BuildBitmaps is given a bare pointer into the handle, which is good only while the block
    // stays where it is.
    HandleStateSaver locked(data);
    icon.BuildBitmaps(*this, reinterpret_cast<const uint8_t*>(*data));
    if (!icon.HasBitmaps()) return 0;
  }
  if (!fAuxiliaryDC) fAuxiliaryDC = CreateCompatibleDC(fCurrentDC);
  if (!fAuxiliaryDC) return 0;
  // One-bit bitmaps take their colours from the destination: clear bits the text colour, set bits
  // the background colour. The raster operations below count on black and white here, and the
  // former colours are put back at the end.
  COLORREF back = ::SetBkColor(fCurrentDC, GetLookColor(kLookWhite));
  COLORREF text = ::SetTextColor(fCurrentDC, GetLookColor(kLookBlack));
  RECT place = DrawingRect(icon.GetLeft(), icon.GetTop(), icon.GetWidth(), icon.GetHeight());
  int32_t width = place.right - place.left, height = place.bottom - place.top;
  int32_t sourceWidth = icon.GetWidth(), sourceHeight = icon.GetHeight();
  // Only the corner of the rectangle is used; the size is that of place. This is why the embossed
  // copy can pass a rectangle without width or height.
  auto copy = [&](HBITMAP bitmap, const RECT& to, uint32_t rop) {
    HGDIOBJ displaced = SelectObject(fAuxiliaryDC, bitmap);
    StretchBlt(fCurrentDC, to.left, to.top, width, height, fAuxiliaryDC, 0, 0, sourceWidth, sourceHeight, rop);
    SelectObject(fAuxiliaryDC, displaced);
  };
  if (state == 0) {
    // MERGEPAINT ors in the inverted source, so the black shape of the mask turns the destination
    // white and the rest stays. ANDing the colour bitmap afterwards puts its colours on that
    // white, so this order is needed.
    copy(icon.GetMaskBitmap(), place, MERGEPAINT);
    copy(icon.GetColorBitmap(), place, SRCAND);
  } else {
    // A white copy one unit right and down goes first, so that the shape drawn over it leaves only
    // a light edge showing.
    if (state == 2)
      copy(icon.GetImageBitmap(), DrawingRect(icon.GetLeft() + 1, icon.GetTop() + 1, 0, 0), MERGEPAINT);
    copy(icon.GetImageBitmap(), place, MERGEPAINT);
    if (state == 1 || state == 2) {
      ::SetTextColor(fCurrentDC, GetLookColor(kLookDisabledShape));
      // The shape is white by now, so ANDing with the disabled colour as text colour leaves just
      // that colour. State 3 skips this and stays white.
      copy(icon.GetImageBitmap(), place, SRCAND);
    }
  }
  ::SetBkColor(fCurrentDC, back);
  ::SetTextColor(fCurrentDC, text);
  if (!KeepsIconBitmaps()) icon.FreeBitmaps();
  return 1;
}

int32_t VPainter::DrawIconDisabled(VIcon& icon) { return DrawIcon(icon, 1); }

int32_t VPainter::DrawIconEmbossed(VIcon& icon) { return DrawIcon(icon, 2); }

int32_t VPainter::DrawIconWhite(VIcon& icon) { return DrawIcon(icon, 3); }

void VPainter::DrawSizeGrip(int32_t x, int32_t y) {
  SetFillColor(kLookGripFace);
  FillRectCoords(x, y, kGripSize, kGripSize);
  if (SystemKind == kOSWin32s || SystemKind == kOSWindowsNT3) return;
  // The grip icon lives in the graphics state, is loaded by the first call that needs it and is
  // moved to its place before each drawing.
  std::unique_ptr<VIcon>& loaded = CurrentGraphicsState().started.sizeGrip;
  if (!loaded) loaded = std::make_unique<VIcon>(VIcon::VIconFromName(nullptr, "GrowWin95"));
  VIcon& grip = *loaded;
  if (!grip.GetData()) return;
  grip.SetPosition(x, y);
  DrawIcon(grip, 0);
}
