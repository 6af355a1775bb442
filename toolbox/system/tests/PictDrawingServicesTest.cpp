/*
 * Draws a small red picture into a white 4 by 4 bitmap and checks that a pixel inside its frame
 * stays white, since DrawPict plays nothing here.
 */
#include <gtest/gtest.h>

#include "platform/host/HostGdi.h"
#include "toolbox/system/PictDrawingServices.h"

namespace {

// Without the graphics no picture is played: the context keeps what it showed.
TEST(PictDrawingServices, WithoutTheGraphicsNothingIsDrawn) {
  const uint8_t red[] = {42, 0, 0, 0, 0, 0, 4, 0, 4, 0,                      // size, frame 0 0 4 4, host order
                         0x00, 0x11, 0x02, 0xFF,                             // version 2
                         0x00, 0x1A, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,  // red
                         0x00, 0x31, 0, 0, 0, 0, 0, 4, 0, 4,                 // paint the frame
                         0x00, 0xFF};
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 4;
  // A negative height makes the rows run from the top down.
  info.bmiHeader.biHeight = -4;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ displaced = SelectObject(dc, bitmap);
  RECT all{0, 0, 4, 4};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawPict(dc, red, int32_t(sizeof red), all);
  // GDI may hold drawing calls back in a batch, so they are carried out before the pixel is read.
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));
  // A bitmap can't be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, displaced);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
