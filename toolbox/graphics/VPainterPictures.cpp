// The painter's pictures: the placement of a picture shape's value in its rectangle by the
// display format, and its drawing through the value's enhanced metafile (a PICT is drawn through
// the rendering it caches), clipped, tiled or with white made transparent as the shape asks.
#include <algorithm>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostBitmaps.h"
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostMetafile.h"
#include "platform/host/HostRegions.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPicture.h"

namespace {

// The metafile a picture value draws with; a PICT makes and keeps its rendering on first use.
VEmfData* DrawingForm(VImageData* value) {
  // Null means there is nothing to draw: no value, no data, or a kind other than EMF and PICT.
  if (!value || !value->HasData()) return nullptr;
  if (value->GetImageKind() == kImageKindEmf) return static_cast<VEmfData*>(value);
  if (value->GetImageKind() != kImageKindPict) return nullptr;
  auto* pict = static_cast<VPictData*>(value);
  if (!pict->GetCachedEmf()) {
    auto* rendering = new VEmfData(static_cast<const VImageData&>(*pict));
    if (!rendering || !rendering->HasData()) {
      // A failed rendering is dropped and not cached, so the next drawing tries the conversion
      // again.
      delete rendering;
      return nullptr;
    }
    pict->SetCachedEmf(rendering);
  }
  return pict->GetCachedEmf();
}

// A memory context holding a white bitmap of the size, with the metafile played into it.
struct PlayedBitmap {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ displaced = nullptr;

  // Each step may fail and end the work early; Ok then answers false, and the destructor frees
  // whatever was made so far.
  PlayedBitmap(HDC compatible, HENHMETAFILE metafile, int32_t width, int32_t height) {
    dc = CreateCompatibleDC(compatible);
    if (!dc) return;
    bitmap = CreateCompatibleBitmap(compatible, width, height);
    if (!bitmap) return;
    displaced = SelectObject(dc, bitmap);
    SetStretchBltMode(dc, COLORONCOLOR);
    RECT all{0, 0, width, height};
    // A new bitmap's contents are undefined, and the metafile may leave parts untouched; white
    // makes those parts count as background.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(dc, metafile, &all);
  }
  ~PlayedBitmap() {
    if (bitmap) {
      // A bitmap still selected in a context cannot be deleted, so the former one goes back first.
      SelectObject(dc, displaced);
      DeleteObject(bitmap);
    }
    if (dc) DeleteDC(dc);
  }
  // A copy would delete the same context and bitmap a second time.
  PlayedBitmap(const PlayedBitmap&) = delete;
  PlayedBitmap& operator=(const PlayedBitmap&) = delete;
  bool Ok() const { return bitmap != nullptr; }
};

}  // namespace

// Works out where the picture and its frame fall on the device. Formats 1 and 3 keep the natural
// size at the corner, 2 centres it, 4 fits it in proportion, 6 also centres it, and 5 fills the
// frame; others give an empty picture rectangle.
void VPainter::ComputePictureRects(const VPicture& picture, RECT* pictureRect, RECT* frameRect,
                                   double u) const {
  int32_t w = 0;
  int32_t h = 0;
  if (picture.GetPicture()) picture.GetPicture()->GetSize(&w, &h);
  int32_t left = picture.GetLeft();
  int32_t top = picture.GetTop();
  int32_t frameWidth = picture.GetWidth();
  int32_t frameHeight = picture.GetHeight();
  int32_t x = left;
  int32_t y = top;
  switch (picture.displayFormat) {
    case 1:
    case 3:
      break;
    case 2:
      // A picture larger than its frame gets a negative offset: width 300 in a frame of 100 starts
      // 100 to the left, so it overhangs both sides equally.
      x = int32_t(left + u * ((frameWidth - w) >> 1));
      y = int32_t(top + u * ((frameHeight - h) >> 1));
      break;
    case 4:
    case 6: {
      // An empty picture would lead to division by zero in the ratios below.
      if (w <= 0 || h <= 0) {
        w = h = 0;
        break;
      }
      float rx = float(frameWidth) / float(w);
      float ry = float(frameHeight) / float(h);
      // The smaller ratio makes both sides fit. A 200 by 100 picture in a 100 by 100 frame has
      // ratios 0.5 and 1, so it becomes 100 by 50, and format 6 moves it down by 25.
      float r = std::min(rx, ry);
      w = int32_t(w * r);
      h = int32_t(h * r);
      if (picture.displayFormat == 6) {
        if (rx <= ry)
          y = int32_t(top + u * ((frameHeight - h) >> 1));
        else
          x = int32_t(left + u * ((frameWidth - w) >> 1));
      }
      break;
    }
    case 5:
      w = frameWidth;
      h = frameHeight;
      break;
    default:
      w = h = 0;
      break;
  }
  double sx = fScaleActive ? fScaleX : 1.0;
  double sy = fScaleActive ? fScaleY : 1.0;
  double zx = fZoomActive ? fZoomX : 1.0;
  double zy = fZoomActive ? fZoomY : 1.0;
  // Zoom and scale multiply positions before the origin is added, while u stretches only the
  // extent. With left 10, zoom 2 and origin 5 the edge is at 25; a width of 40 with u of 1 ends at
  // 105.
  auto place = [&](int32_t px, int32_t py, int32_t pw, int32_t ph, RECT* r) {
    r->left = int32_t(px * zx * sx + fOriginX);
    r->top = int32_t(py * zy * sy + fOriginY);
    r->right = int32_t(u * (pw * zx * sx) + r->left);
    r->bottom = int32_t(u * (ph * zy * sy) + r->top);
  };
  place(x, y, w, h, pictureRect);
  place(left, top, frameWidth, frameHeight, frameRect);
}

void VPainter::DrawPicture(VPicture& picture, double sizeFactor) {
  HDC dc = fCurrentDC;
  VEmfData* drawing = DrawingForm(picture.GetPicture());
  if (!dc || !drawing) return;
  HENHMETAFILE metafile = drawing->GetMetafile();
  RECT placed;
  RECT frame;
  ComputePictureRects(picture, &placed, &frame, sizeFactor);
  int32_t format = picture.displayFormat;
  int32_t placedWidth = placed.right - placed.left;
  int32_t placedHeight = placed.bottom - placed.top;
  // Tiles always need the frame as a clip; natural-size pictures only when they are larger than
  // it. The fitted and stretched formats do not ask for one.
  bool clip = format == 3 || ((format == 1 || format == 2) && (frame.right - frame.left < placedWidth ||
                                                               frame.bottom - frame.top < placedHeight));
  HRGN saved = nullptr;
  bool hadClip = false;
  if (clip) {
    saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the context had a clip region; this is remembered so that the
    // same state can come back at the end.
    hadClip = saved && GetClipRgn(dc, saved) == 1;
    IntersectClipRect(dc, frame.left, frame.top, frame.right, frame.bottom);
  }
  if (format == 3) {
    // Guards the divisions below against an empty tile.
    if (placedWidth > 0 && placedHeight > 0) {
      SetBkColor(dc, RGB(255, 255, 255));
      ::SetTextColor(dc, RGB(0, 0, 0));
      // The colours were just set behind SetDCMode's back, so its cached mode is dropped and the
      // next drawing sets them again.
      fCurrentDCMode = kModeNone;
      // One more than the whole tiles, to cover the remainder: a frame of 100 with tiles of 30
      // gives 3 + 1 columns, the last one cut by the clip.
      int32_t columns = (frame.right - frame.left) / placedWidth + 1;
      int32_t rows = (frame.bottom - frame.top) / placedHeight + 1;
      // The metafile is played once into a bitmap and copied for each tile; if the bitmap cannot
      // be made, it is played again for every tile.
      PlayedBitmap tile(dc, metafile, placedWidth, placedHeight);
      for (int32_t column = 0; column < columns; ++column)
        for (int32_t row = 0; row < rows; ++row) {
          RECT r{placed.left + column * placedWidth, placed.top + row * placedHeight, 0, 0};
          r.right = r.left + placedWidth;
          r.bottom = r.top + placedHeight;
          // Skips tiles that lie wholly outside the clip, such as the spare column when the frame
          // is an exact multiple of the tile.
          if (!RectVisible(dc, &r)) continue;
          if (!tile.Ok())
            PlayEnhMetaFile(dc, metafile, &r);
          else if (picture.transferMode == 8)
            TransparentCopy(dc, r.left, r.top, placedWidth, placedHeight, tile.dc, 0, 0);
          else
            BitBlt(dc, r.left, r.top, placedWidth, placedHeight, tile.dc, 0, 0, SRCCOPY);
        }
    }
  } else if (picture.transferMode == 8) {
    PlayedBitmap played(dc, metafile, placedWidth, placedHeight);
    if (played.Ok())
      TransparentCopy(dc, placed.left, placed.top, placedWidth, placedHeight, played.dc, 0, 0);
    else
      PlayEnhMetaFile(dc, metafile, &placed);
  } else {
    // Visibility is checked only when a clip region is set; the region is fetched just to learn
    // that and deleted at once.
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    bool clipped = current && GetClipRgn(dc, current) == 1;
    if (current) DeleteObject(current);
    if (!clipped || RectVisible(dc, &placed)) PlayEnhMetaFile(dc, metafile, &placed);
  }
  if (clip) {
    // Without an earlier clip region null removes clipping altogether. The context takes a copy of
    // the region, so saved is still this function's to delete.
    SelectClipRgn(dc, hadClip ? saved : nullptr);
    if (saved) DeleteObject(saved);
  }
}
