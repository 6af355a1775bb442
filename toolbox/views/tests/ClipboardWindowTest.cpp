// The clipboard window on the headless screen: opened at its place with its title, a picture drawn
// from its top-left corner and clipped short of the size box's strips, at most 32700 characters of
// a text laid out, a new copy drawn again after the refresh, the close box and the kinds table's
// route of its events, and a second opening that brings the same window to the front.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/views/ClipboardWindow.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint16_t kPaintRect = 0x0031;

// A picture whose frame lies at (top, left) and which paints the whole of its frame black.
std::vector<uint8_t> PaintedPicture(int16_t top, int16_t left, int16_t height, int16_t width) {
  PictBuilder b(0, 0);
  b.Word(kPaintRect).Word(uint16_t(top)).Word(uint16_t(left)).Word(uint16_t(top + height)).Word(uint16_t(left + width));
  b.End();
  std::vector<uint8_t> bytes = b.Bytes();
  const int16_t frame[4] = {top, left, int16_t(top + height), int16_t(left + width)};
  std::memcpy(bytes.data() + 2, frame, sizeof frame);
  return bytes;
}

void CopyPicture(const std::vector<uint8_t>& bytes) {
  TbZeroScrap();
  TbPutScrap(int32_t(bytes.size()), TbFourCC("PICT"), bytes.data());
}

void CopyText(const std::string& text) {
  TbZeroScrap();
  TbPutScrap(int32_t(text.size()), kTbScrapText, text.data());
}

// The scheduler's tables hold the process's windows and their kinds.
// The program's own copies put the text in its UTF-16 form only.
void CopyUnicodeText(const std::u16string& text) {
  TbZeroScrap();
  TbPutScrap(int32_t(text.size() * sizeof(char16_t)), kTbScrapUnicodeText, text.data());
}

class ClipboardWindowScreen : public SchedulerFixture {
 protected:
  void SetUp() override {
    SchedulerFixture::SetUp();
    gVSystem = &system;
    CloseClipboardWindow();
    ClearWindowKindTable();
    AddWindowKind(kClipboardWindowKind, ClipboardWindowHandler, false, nullptr);
    TbZeroScrap();
  }
  void TearDown() override {
    CloseClipboardWindow();
    ClearWindowKindTable();
    TbZeroScrap();
    gVSystem = nullptr;
    SchedulerFixture::TearDown();
  }
  VSystem system;

  static TbWindowPtr Window() { return ClipboardWindow().window; }
  static TbRect Content() {
    TbRect r{};
    TbGetWindowContentRect(Window(), &r);
    return r;
  }
  // The pixel at a point of the window's content.
  static uint32_t Pixel(int16_t v, int16_t h) {
    const TbRect c = Content();
    return DisplayGetScreenPixel(c.left + h, c.top + v) & 0xFFFFFF;
  }
  // Pixels of the content rectangle (window coordinates) that are black.
  static int Black(const TbRect& local) {
    int n = 0;
    for (int16_t v = local.top; v < local.bottom; ++v)
      for (int16_t h = local.left; h < local.right; ++h) n += Pixel(v, h) == kBlackPixel;
    return n;
  }
  static bool UpdatePending() { return IsWindowUpdatePending(Window()); }
  // A process loop's delivery of the next press of the screen to the clipboard window.
  static bool DeliverNextPress() {
    TbEventRecord event{};
    return TbGetNextEvent(kTbMouseDownMask, &event) && TakeClipboardWindowPress(event);
  }
};

TEST_F(ClipboardWindowScreen, OpensAtItsPlaceWithItsTitleAndKind) {
  ShowClipboardWindow();
  ASSERT_NE(Window(), nullptr);
  const TbRect c = Content();
  EXPECT_EQ(c.left, 50);
  EXPECT_EQ(c.top, 50);
  EXPECT_EQ(c.right - c.left, 350);
  EXPECT_EQ(c.bottom - c.top, 200);
  unsigned char title[256];
  TbGetWTitle(Window(), title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Clipboard");
  EXPECT_EQ(TbGetWRefCon(Window()), kClipboardWindowReference);
  EXPECT_EQ(WindowKindCode(Window()), kClipboardWindowKind);
  EXPECT_TRUE(TbIsWindowVisible(Window()));
  EXPECT_TRUE(UpdatePending()) << "the first drawing waits for its update";
}

TEST_F(ClipboardWindowScreen, APictureIsDrawnFromItsTopLeftCornerShortOfTheSizeBox) {
  CopyPicture(PaintedPicture(100, 120, 20, 30));
  ShowClipboardWindow();
  DrawClipboardWindow();
  EXPECT_EQ(Black(TbRect{0, 0, 20, 30}), 20 * 30) << "the frame moved to 0, 0";
  EXPECT_EQ(Black(TbRect{20, 0, 40, 60}), 0);
  EXPECT_EQ(Black(TbRect{0, 30, 20, 60}), 0);

  // A picture larger than the window stops 16 pixels short at the right and the bottom.
  CopyPicture(PaintedPicture(-40, -40, 600, 600));
  RefreshClipboardWindow();
  DrawClipboardWindow();
  const int16_t right = 350 - kClipboardGrowBox, bottom = 200 - kClipboardGrowBox;
  EXPECT_EQ(Black(TbRect{0, 0, bottom, right}), bottom * right);
  EXPECT_EQ(Pixel(100, int16_t(right + 5)), 0xFFFFFFu) << "the right strip stays clear";
  EXPECT_EQ(Pixel(int16_t(bottom + 5), 100), 0xFFFFFFu) << "the bottom strip stays clear";

  // Frames that give no size, or more than the coordinates hold, draw nothing.
  for (const auto& frame : {std::array<int16_t, 4>{10, 10, 10, 40}, std::array<int16_t, 4>{-30000, 0, 30000, 40}}) {
    std::vector<uint8_t> bytes = PaintedPicture(0, 0, 20, 30);
    std::memcpy(bytes.data() + 2, frame.data(), sizeof(int16_t) * 4);
    CopyPicture(bytes);
    RefreshClipboardWindow();
    DrawClipboardWindow();
    EXPECT_EQ(Black(TbRect{0, 0, bottom, right}), 0) << frame[0] << " " << frame[2];
  }
}

TEST_F(ClipboardWindowScreen, TextIsShownUpToItsLimitAndANewCopyIsDrawnAgain) {
  CopyText("Hopper");
  ShowClipboardWindow();
  DrawClipboardWindow();
  EXPECT_EQ(ClipboardWindow().drawnTextLength, 6);
  EXPECT_GT(Black(TbRect{0, 0, 16, 60}), 20) << "the text's first line at the top left";
  EXPECT_FALSE(UpdatePending());

  RefreshClipboardWindow();
  EXPECT_FALSE(UpdatePending()) << "nothing changed: no drawing";
  struct Case {
    size_t length;
    int32_t drawn;
  };
  const Case cases[] = {{32699, 32699}, {32700, 32700}, {32701, 32700}, {40000, 32700}};
  for (const Case& k : cases) {
    CopyText(std::string(k.length, 'w'));
    RefreshClipboardWindow();
    EXPECT_TRUE(UpdatePending()) << "a new copy is drawn again, " << k.length;
    DrawClipboardWindow();
    EXPECT_EQ(ClipboardWindow().drawnTextLength, k.drawn) << k.length << " characters copied";
  }
  EXPECT_GT(Black(TbRect{0, 0, 184, 334}), 2000) << "the window full of text";

  CopyUnicodeText(u"Ad\u00e9le");
  RefreshClipboardWindow();
  DrawClipboardWindow();
  EXPECT_EQ(ClipboardWindow().drawnTextLength, 5) << "the UTF-16 form in the Macintosh set";
  CopyUnicodeText(std::u16string(40000, u'w'));
  RefreshClipboardWindow();
  DrawClipboardWindow();
  EXPECT_EQ(ClipboardWindow().drawnTextLength, 32700);
  EXPECT_EQ(Black(TbRect{0, 335, 184, 350}), 0) << "short of the right strip";

  TbZeroScrap();
  RefreshClipboardWindow();
  DrawClipboardWindow();
  EXPECT_EQ(Black(TbRect{0, 0, 184, 334}), 0) << "an empty clipboard shows nothing";
}

TEST_F(ClipboardWindowScreen, TheCloseBoxClosesItThroughItsKind) {
  ShowClipboardWindow();
  DrawClipboardWindow();
  TbRect frame{};
  TbGetWindowStructureRect(Window(), &frame);
  const DisplayPoint box{int16_t(frame.top + 10), int16_t(frame.left + 13)};
  DisplayInjectMouseDown(box);
  DisplayInjectMouseUp(box);
  EXPECT_TRUE(DeliverNextPress()) << "the kind's hook took the press";
  EXPECT_EQ(Window(), nullptr);
  TbFlushEvents(kTbEveryEvent, 0);

  ShowClipboardWindow();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(SendWindowEvent(kWindowKindEventClose, Window(), nullptr, 0) & 0xFF, 1);
  EXPECT_EQ(Window(), nullptr) << "the kinds table's close";
}

TEST_F(ClipboardWindowScreen, TheSizeBoxResizesItNoSmallerThanItsMinimum) {
  ShowClipboardWindow();
  DrawClipboardWindow();
  const TbRect c = Content();
  const DisplayPoint grow{int16_t(c.bottom - 4), int16_t(c.right - 4)};
  const DisplayPoint far{int16_t(c.top + 10), int16_t(c.left + 10)};
  DisplayInjectMouseDown(grow);
  DisplayInjectMouseUp(far);
  EXPECT_TRUE(DeliverNextPress());
  const TbRect after = Content();
  EXPECT_EQ(after.right - after.left, kClipboardMinWidth);
  EXPECT_EQ(after.bottom - after.top, kClipboardMinHeight);
  EXPECT_TRUE(UpdatePending());
}

TEST_F(ClipboardWindowScreen, APressElsewhereIsLeftToTheLoop) {
  ShowClipboardWindow();
  const DisplayPoint outside{600, 700};
  DisplayInjectMouseDown(outside);
  DisplayInjectMouseUp(outside);
  EXPECT_FALSE(DeliverNextPress());
  EXPECT_NE(Window(), nullptr);
}

TEST_F(ClipboardWindowScreen, ShowingItAgainBringsTheSameWindowToTheFront) {
  ShowClipboardWindow();
  TbWindowPtr first = Window();
  const TbRect other{60, 60, 200, 300};
  static const unsigned char kTitle[] = "\x05" "Other";
  TbWindowPtr front = TbNewCWindow(nullptr, &other, kTitle, true, 0, kTbInFrontOfAll, true, 0);
  TbSelectWindow(front);
  ASSERT_EQ(TbFrontWindow(), front);
  ShowClipboardWindow();
  EXPECT_EQ(Window(), first) << "one clipboard window";
  EXPECT_EQ(TbFrontWindow(), first);
  int windows = 0;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) ++windows;
  EXPECT_EQ(windows, 2);
}

}  // namespace
