#include "forms/runtime/PictureObjects.h"

#include <algorithm>
#include <memory>

#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/values/VEngine.h"

namespace {

// The picture header (size and frame) comes before the drawing; a picture shorter than it and its
// trailer is damaged and shows nothing.
constexpr int32_t kPictureHeaderSize = 10;

constexpr int16_t kSampleWidth = 75, kSampleHeight = 60, kSampleColumns = 4, kSampleCount = 8;

// Transfer modes with black as the ink (set bits) over pixels where white is all bits set: "or" lays
// the black of the source on the destination, which is an "and" of the colours, and so on.
constexpr uint32_t kSourceModes[kSampleCount] = {
    SRCCOPY,     // copy
    SRCAND,      // or
    0x00990066,  // exclusive or: the destination where the source is white, inverted where black
    MERGEPAINT,  // bit clear
    NOTSRCCOPY,  // inverted copy
    0x00220326,  // inverted or
    SRCINVERT,   // inverted exclusive or
    SRCPAINT,    // inverted bit clear
};
constexpr int kPatternModes[kSampleCount] = {R2_COPYPEN,    R2_MASKPEN,    R2_NOTXORPEN, R2_MERGENOTPEN,
                                             R2_NOTCOPYPEN, R2_MASKNOTPEN, R2_XORPEN,    R2_MERGEPEN};

// Draws the picture through an offscreen world with a transfer mode other than copy: the picture on
// white, then combined with what the window shows.
void DrawWithTransferMode(VPainter& painter, VPicture& picture, const ObjectRect& place, int16_t mode) {
  HDC target = painter.GetDC();
  const TbRect bounds{place.top, place.left, place.bottom, place.right};
  const int32_t width = place.right - place.left, height = place.bottom - place.top;
  TbGWorldPtr world = nullptr;
  if (!target || TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != 0) return;
  HDC offscreen = TbGetPortHDCOf(&world->port);
  PatBlt(offscreen, place.left, place.top, width, height, WHITENESS);
  {
    VPainter drawing(offscreen, false);
    drawing.DrawPicture(picture, 1.0);
  }
  // Only the picture's own frame is combined: the object's rest keeps what lies under it.
  const int32_t left = std::max<int32_t>(place.left, picture.GetLeft());
  const int32_t top = std::max<int32_t>(place.top, picture.GetTop());
  const int32_t right = std::min<int32_t>(place.right, picture.GetLeft() + picture.GetWidth());
  const int32_t bottom = std::min<int32_t>(place.bottom, picture.GetTop() + picture.GetHeight());
  if (right > left && bottom > top)
    BitBlt(target, left, top, right - left, bottom - top, offscreen, left, top, TransferModeRop(mode));
  TbDisposeGWorld(world);
}

}  // namespace

int16_t PictureDisplayFormat(const std::string& format) {
  if (format.empty()) return 0;
  const uint8_t code = uint8_t(format[0]);
  if (code < 32) return int16_t(code & 0x0F);
  return format.size() > 1 ? int16_t(uint8_t(format[1]) & 0x0F) : 0;
}

int16_t PainterPictureFormat(int16_t format) {
  switch (format) {
    case 1: return 2;  // natural size, centred
    case 2: return 5;  // stretched
    case 5: return 4;  // proportional from the top left
    case 6: return 6;  // proportional, centred
    case 7: return 3;  // tiled
    default: return 1; // natural size from the top left (3 moves it by the trailer's offset)
  }
}

uint32_t TransferModeRop(int16_t mode) { return mode >= 0 && mode < kSampleCount ? kSourceModes[mode] : SRCCOPY; }

void DrawPictureValue(VPainter& painter, const ObjectRect& place, const LangValue& value, int16_t format) {
  if (value.tag != kLangPicture || !value.sized.handle || !*value.sized.handle) return;
  if (TbGetHandleSize(value.sized.handle) < kPictureHeaderSize + kPictureTrailerSize) return;
  const int32_t width = place.right - place.left, height = place.bottom - place.top;
  if (width <= 0 || height <= 0) return;
  PictureTrailer trailer;
  ReadPictureTrailer(value.sized.handle, &trailer);
  LangValue borrowed = value;  // not consumed: the conversion copies the picture
  std::unique_ptr<VValue> converted(VEngine::LangValueToValue(borrowed, false, false));
  auto* image = dynamic_cast<VImageData*>(converted.get());
  if (!image) return;
  converted.release();
  VPicture picture(image);
  int32_t pictureWidth = 0, pictureHeight = 0;
  image->GetSize(&pictureWidth, &pictureHeight);
  int16_t mode = 0;
  if (format == kPictureOnBackground) {
    picture.SetPosition(place.left + trailer.horizontal, place.top + trailer.vertical);
    picture.SetSize(pictureWidth, pictureHeight);
    picture.displayFormat = 1;
    if (trailer.mode > 0 && trailer.mode < kSampleCount) mode = trailer.mode;
  } else {
    picture.SetPosition(place.left, place.top);
    picture.SetSize(width, height);
    picture.displayFormat = PainterPictureFormat(format);
  }
  if (mode != 0) {
    DrawWithTransferMode(painter, picture, place, mode);
    return;
  }
  painter.PushClip(false);
  painter.ClipRect(VRect(place.left, place.top, width, height), true);
  painter.DrawPicture(picture, 1.0);
  painter.PopClip();
}

int16_t TransferModeSampleAt(int16_t v, int16_t h) {
  if (v < 0 || h < 0 || h >= kSampleColumns * kSampleWidth || v >= 2 * kSampleHeight) return -1;
  return int16_t(h / kSampleWidth + kSampleColumns * (v / kSampleHeight));
}

void DrawTransferModeSamples(VPainter& painter, int16_t current) {
  HDC dc = painter.GetDC();
  if (!dc) return;
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), white = CreateSolidBrush(RGB(255, 255, 255));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT all{0, 0, kSampleColumns * kSampleWidth, 2 * kSampleHeight};
  FillRect(dc, &all, white);
  for (int16_t k = 0; k < kSampleCount; ++k) {
    const int left = (k % kSampleColumns) * kSampleWidth, top = (k / kSampleColumns) * kSampleHeight;
    RECT cell{left, top, left + kSampleWidth, top + kSampleHeight};
    FrameRect(dc, &cell, k == current ? blue : black);
    if (k == current) {
      RECT inner{left + 1, top + 1, left + kSampleWidth - 1, top + kSampleHeight - 1};
      FrameRect(dc, &inner, blue);
    }
    // The dark gray pattern: three pixels of four black, row by row shifted.
    for (int y = top + 5; y < top + 50; ++y)
      for (int x = left + 10; x < left + 60; ++x)
        if (((x + 2 * (y & 1)) & 3) != 0) SetPixelV(dc, x, y, RGB(0, 0, 0));
    const int previousMode = SetROP2(dc, kPatternModes[k]);
    HGDIOBJ noPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ previousBrush = SelectObject(dc, black);
    Ellipse(dc, left + 15, top + 30, left + 40, top + 55);
    SelectObject(dc, white);
    Ellipse(dc, left + 45, top + 30, left + 70, top + 55);
    SelectObject(dc, previousBrush);
    SelectObject(dc, noPen);
    SetROP2(dc, previousMode);
  }
  DeleteObject(black);
  DeleteObject(white);
  DeleteObject(blue);
}

bool ChoosePictureTransferMode(int16_t* mode) {
  static const unsigned char kTitle[] = "\x0DTransfer mode";
  const TbRect bounds{60, 100, 180, 400};
  TbWindowPtr window = NewProcessWindow(bounds, false, kTitle, true, 5, kTbInFrontOfAll, true, 0);
  if (!window) return false;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  int16_t chosen = -1;
  auto draw = [&] {
    VPainter painter(TbGetPortHDCOf(&window->port), false);
    DrawTransferModeSamples(painter, *mode);
  };
  draw();
  // A press in the close box closes the chooser when the button is released in it: the release is
  // read from the queue, where the mouse's place at that moment travels with it.
  bool closing = false;
  for (bool open = true; open;) {
    TbEventRecord event{};
    // Waits for input without spinning: a peer that sends nothing costs nothing.
    if (!TbWaitNextEvent(kTbEveryEvent, &event, 30, nullptr)) continue;
    switch (event.what) {
      case kTbUpdateEvt:
        if (TbWindowFromMessage(event.message) == window) {
          TbBeginUpdate(window);
          draw();
          TbEndUpdate(window);
        }
        break;
      case kTbMouseDown: {
        TbWindowPtr under = nullptr;
        const int16_t part = TbFindWindow(event.where, &under);
        if (under != window) break;
        if (part == kTbInGoAway) {
          closing = true;
          break;
        }
        if (part != kTbInContent) break;
        TbPoint local = event.where;
        TbGlobalToLocal(&local);
        chosen = TransferModeSampleAt(local.v, local.h);
        if (chosen >= 0) open = false;
        break;
      }
      case kTbMouseUp: {
        TbWindowPtr under = nullptr;
        if (closing && TbFindWindow(event.where, &under) == kTbInGoAway && under == window) open = false;
        closing = false;
        break;
      }
      case kTbKeyDown:
        if ((event.message & 0xFF) == 27) open = false;  // Escape closes without a choice
        break;
      default: break;
    }
  }
  TbSetPort(saved);
  TbDisposeWindow(window);
  if (chosen < 0 || chosen == *mode) return false;
  *mode = chosen;
  return true;
}
