/*
 * Draws through device contexts for windows, the screen, bitmaps and printers and checks what
 * arrives. The window tests draw with GDI calls, then read pixels back from the window, its frame
 * or the screen, or watch the screen's change count move. The printer tests take a context through
 * document and page calls into a PDF file, or only measure text with it. A window context is
 * released before its window is destroyed, and destroying the frame ends the window tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/tests/GdiTestSupport.h"
#include "platform/host/HostPrinterDC.h"
#include "tests/TempFolder.h"

namespace {

TEST(HostDevicesTest, AWindowsContextDrawsIntoItsPlaceOnTheScreen) {
  HWND frame = DisplayCreateWindow(nullptr, {100, 200, 160, 300});  // top, left, bottom, right
  // The child's rectangle is in screen coordinates, not relative to the frame. It is 30 wide and
  // 20 high, and its corner lies at x 220 - 200 = 20, y 110 - 100 = 10 inside the frame, which the
  // pixel checks below rely on.
  HWND child = DisplayCreateWindow(frame, {110, 220, 130, 250});
  HDC dc = GetDC(child);
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  // A RECT runs left, top, right, bottom. This one reaches past the child on all sides, so only
  // clipping can keep the fill inside it.
  RECT everything{-100, -100, 1000, 1000};
  FillRect(dc, &everything, red);
  DeleteObject(red);
  ReleaseDC(child, dc);
  EXPECT_EQ(DisplayGetWindowPixel(child, 0, 0), 0xFF0000u);
  EXPECT_EQ(DisplayGetWindowPixel(frame, 20, 10), 0xFF0000u) << "the child's corner in its frame";
  EXPECT_EQ(DisplayGetWindowPixel(frame, 19, 10), 0xFFFFFFu) << "clipped to the child";
  // The first pixel past the child's far corner: 20 + 30 = 50 and 10 + 20 = 30, since right and
  // bottom edges are exclusive.
  EXPECT_EQ(DisplayGetWindowPixel(frame, 50, 30), 0xFFFFFFu);
  EXPECT_EQ(DisplayGetScreenPixel(220, 110), 0xFF0000u);
  HDC whole = GetDC(frame);
  EXPECT_EQ(GetPixel(whole, 25, 15), kRed);
  ReleaseDC(frame, whole);
  DisplayDestroyWindow(frame);
}

// A context kept from one drawing to the next is placed once: the drawings themselves move the
// count, so that the native screen shows each at its next frame.
TEST(HostDevicesTest, EveryDrawingThroughAKeptWindowContextMovesTheScreensChangeCount) {
  HWND frame = DisplayCreateWindow(nullptr, {100, 200, 160, 300});
  HWND child = DisplayCreateWindow(frame, {110, 220, 130, 250});
  // Both windows must be shown, because drawing into a hidden one is expected to leave the count
  // alone.
  DisplayShowWindow(frame, true);
  DisplayShowWindow(child, true);
  TestCanvas source(8, 8, kRed);
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the source context
    // is passed in for the copying case.
    void (*draw)(HDC dc, HDC source);
  };
  const Case kCases[] = {
      {"a filled rectangle", [](HDC dc, HDC) {
         RECT r{1, 1, 6, 6};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"a line", [](HDC dc, HDC) {
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 10, 10);
       }},
      {"a framed rectangle", [](HDC dc, HDC) { Rectangle(dc, 2, 2, 9, 9); }},
      {"text", [](HDC dc, HDC) { TextOutA(dc, 1, 1, "Ok", 2); }},
      {"a copied bitmap", [](HDC dc, HDC from) { BitBlt(dc, 0, 0, 8, 8, from, 0, 0, SRCCOPY); }},
      {"an inverted box", [](HDC dc, HDC) { PatBlt(dc, 0, 0, 5, 5, DSTINVERT); }},
      {"a pixel", [](HDC dc, HDC) { SetPixel(dc, 3, 3, RGB(0, 0, 255)); }},
  };
  for (HWND window : {frame, child}) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    for (const Case& c : kCases) {
      // Read after GetDC, so that taking the context cannot be what moves the count.
      const uint32_t before = DisplayScreenChangeCount();
      c.draw(dc, source.dc());
      EXPECT_NE(DisplayScreenChangeCount(), before) << c.what << (window == frame ? " in the frame" : " in the child");
    }
    ReleaseDC(window, dc);
  }
  // Drawing off the screen shows nothing new: into a hidden window, or into a bitmap.
  DisplayShowWindow(frame, false);
  // Only the frame was hidden; the child inside it must count as hidden too.
  HDC hidden = GetDC(child);
  uint32_t before = DisplayScreenChangeCount();
  for (const Case& c : kCases) c.draw(hidden, source.dc());
  EXPECT_EQ(DisplayScreenChangeCount(), before) << "a hidden window";
  ReleaseDC(child, hidden);
  TestCanvas bitmap(16, 16);
  before = DisplayScreenChangeCount();
  for (const Case& c : kCases) c.draw(bitmap.dc(), source.dc());
  EXPECT_EQ(DisplayScreenChangeCount(), before) << "a bitmap";
  DisplayDestroyWindow(frame);
}

TEST(HostDevicesTest, TheScreenSavesAsAPngFile) {
  TempFolder folder;
  HWND w = DisplayCreateWindow(nullptr, {0, 0, 30, 40});
  HDC dc = GetDC(w);
  Rectangle(dc, 5, 5, 20, 20);
  ReleaseDC(w, dc);
  std::string path = folder.Path() + "/window.png";
  ASSERT_TRUE(DisplaySaveWindowPng(w, path.c_str()));
  std::ifstream file(path, std::ios::binary);
  // Enough for the 8 byte signature, the first chunk's length and type at 4 bytes each, then width
  // at offset 16 and height at 20.
  char head[24];
  file.read(head, sizeof head);
  EXPECT_EQ(std::string(head + 1, 3), "PNG");
  // PNG numbers are big-endian. The cast to uint8_t comes first because a negative char would
  // spread its sign into the higher bytes.
  auto be32 = [&](int at) {
    return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
           (uint32_t(uint8_t(head[at + 2])) << 8) | uint8_t(head[at + 3]);
  };
  // The window runs from 0 to 40 across and 0 to 30 down, so the width is 40 and the height 30.
  EXPECT_EQ(be32(16), 40u);
  EXPECT_EQ(be32(20), 30u);
  DisplayDestroyWindow(w);
  EXPECT_EQ(GetDC(w), nullptr) << "a window that is gone has no context";
}

TEST(HostDevicesTest, ScreenContextsAnswerTheScreensCapabilities) {
  HDC screen = GetDC(nullptr);
  DisplayRect bounds = DisplayGetScreenBounds();
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), bounds.right);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), bounds.bottom);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1) << "true colour";
  // Millimetres from pixels at 96 per inch, rounded to nearest: 1920 pixels would give 508.
  EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), int(bounds.right * 25.4 / 96 + 0.5));
  HDC memory = CreateCompatibleDC(screen);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1) << "holding its first monochrome bitmap";
  DeleteDC(memory);
  EXPECT_FALSE(DeleteDC(screen)) << "released, not deleted";
  // The refused DeleteDC must leave the context valid, or this release would not answer 1.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(HostDevicesTest, PrintingWritesThePagesToAPdfFile) {
  TempFolder folder;
  std::string path = folder.Path() + "/out.pdf";
  // Page size and margin are in points, 72 to the inch: 612 / 72 * 300 = 2550 dots across, and 18
  // / 72 * 300 = 75 dots of margin on either side.
  HDC printer = HostCreatePrinterDC(path.c_str(), 612, 792, 18, 300);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 2550);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 2550 - 2 * 75);
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  DOCINFOA doc{sizeof(DOCINFOA), "Report", nullptr, nullptr, 0};
  EXPECT_GT(StartDocA(printer, &doc), 0);
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(StartPage(printer), 1);
    Rectangle(printer, 100, 100, 1000, 600);
    TextOutA(printer, 100, 700, "Page", 4);
    EXPECT_EQ(EndPage(printer), 1);
  }
  EXPECT_EQ(EndDoc(printer), 1);
  // Asked before DeleteDC, while the handle is still valid.
  EXPECT_EQ(HostPrintedPageCount(printer), 2);
  DeleteDC(printer);
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content.rfind("%PDF", 0), 0u);
  EXPECT_NE(content.find("/Count 2"), std::string::npos) << "two pages";
}

TEST(HostDevicesTest, InformationContextsMeasureWithoutDrawing) {
  HDC ic = HostCreatePrinterIC(612, 792, 0, 600);
  ASSERT_NE(ic, nullptr);
  LOGFONTA lf{};
  // A negative height asks for the em size, without the internal leading.
  lf.lfHeight = -100;
  std::strcpy(lf.lfFaceName, "Courier New");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(ic, font);
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint32A(ic, "ab", 2, &size));
  // Courier New advances 0.6 of the em for each character, so 60 at a height of 100.
  EXPECT_EQ(size.cx, 2 * 60);
  EXPECT_TRUE(Rectangle(ic, 0, 0, 10, 10)) << "drawing goes nowhere";
  // The font has to leave the context before it is deleted.
  SelectObject(ic, old);
  DeleteObject(font);
  DeleteDC(ic);
}

}  // namespace
