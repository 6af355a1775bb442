// The host's caret and timer over the real text services: the caret the services place is drawn over
// the text and blinks at the system's caret time from the edit's idle work, goes with a selection or
// the focus, and the services' timer keeps a dragged selection scrolling while the mouse is held
// still below the text.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "toolbox/text/CTxtWinHost.h"
#include "toolbox/text/NativeTextEdit.h"

namespace {

constexpr uint32_t kEnabled = 1u << 18, kMultiLine = 1u << 1, kWordWrap = 1u << 19;
const RECT kPlace{0, 0, 200, 60};
constexpr COLORREF kBlack = 0x000000;

// Polls until the condition holds, for at most three seconds.
bool Within(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < limit)
    if (done()) return true;
  return false;
}

// An offscreen picture of the edit, white where nothing was drawn.
class Picture {
 public:
  Picture() : fDc(CreateCompatibleDC(nullptr)), fBitmap(CreateCompatibleBitmap(fDc, 200, 60)) { SelectObject(fDc, fBitmap); }
  ~Picture() {
    DeleteDC(fDc);
    DeleteObject(fBitmap);
  }
  // Whether a black pixel lies in the column span [left, right) at the row.
  bool DarkIn(NativeTextEdit& edit, int left, int right, int row) {
    PatBlt(fDc, 0, 0, 200, 60, WHITENESS);
    edit.DrawIntoRect(fDc, kPlace, nullptr);
    for (int x = left; x < right; ++x)
      if (GetPixel(fDc, x, row) == kBlack) return true;
    return false;
  }

 private:
  HDC fDc;
  HBITMAP fBitmap;
};

TEST(CTxtWinHostCaretTest, TheCaretShowsWithTheFocusBlinksAndGoesWithASelection) {
  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  CTxtWinHost* host = edit.Host();
  Picture picture;
  EXPECT_FALSE(host->IsCaretVisible()) << "no caret before the focus";
  EXPECT_FALSE(picture.DarkIn(edit, 0, 6, 8));
  edit.SetActive(true);
  ASSERT_TRUE(host->IsCaretVisible()) << "the focus shows the caret at once";
  EXPECT_TRUE(picture.DarkIn(edit, 0, 6, 8)) << "the caret is drawn at the start of the empty text";
  ASSERT_TRUE(Within([&] { return host->Idle() && !host->IsCaretVisible(); })) << "the blink hides it";
  EXPECT_FALSE(picture.DarkIn(edit, 0, 6, 8));
  ASSERT_TRUE(Within([&] { return host->Idle() && host->IsCaretVisible(); })) << "and shows it again";

  edit.SetUniText(u"abc", false);
  edit.SetSelectionRange(0, 2);
  EXPECT_FALSE(host->IsCaretVisible()) << "a selection has no caret";
  edit.SetSelectionRange(3, 3);
  EXPECT_TRUE(host->IsCaretVisible()) << "a move restarts the blink in its visible half";
  edit.SetActive(false);
  EXPECT_FALSE(host->IsCaretVisible()) << "the focus leaving hides it";
}

TEST(CTxtWinHostCaretTest, ADraggedSelectionGoesOnScrollingByTheTimerWhileTheMouseIsHeldStill) {
  NativeTextEdit edit(kPlace, kEnabled | kMultiLine | kWordWrap, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  CTxtWinHost* host = edit.Host();
  std::u16string text;
  for (int n = 0; n < 40; ++n) text += u"line\r";
  edit.SetUniText(text, false);
  edit.SetActive(true);
  host->ControlMessage(WM_LBUTTONDOWN, MK_LBUTTON, TxParam(5 | (5 << 16)));
  EXPECT_TRUE(host->IsTimerRunning()) << "the press starts the services' timer";
  host->ControlMessage(WM_MOUSEMOVE, MK_LBUTTON, TxParam(5 | (70 << 16)));  // below the edit
  const int32_t first = edit.FirstVisibleLine();
  EXPECT_TRUE(Within([&] {
    host->Idle();
    return edit.FirstVisibleLine() > first + 1;
  })) << "the timer went on scrolling from line " << first;
  host->ControlMessage(WM_LBUTTONUP, 0, TxParam(5 | (70 << 16)));
  EXPECT_FALSE(host->IsTimerRunning()) << "the release stops it";
}

}  // namespace
