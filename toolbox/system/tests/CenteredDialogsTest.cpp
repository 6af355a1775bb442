/*
 * Shows dialogs through GetNewDialogCentered and measures which resource was taken and where it
 * landed. The fixture writes DLOG resources of differing widths to a temporary file, and the tests
 * set a main frame of a chosen size before calling Show. The width Show returns identifies the
 * variant, because the number taken is not reported. The frame must be set first, since both the
 * choice and the position follow from its client area.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/system/CenteredDialogs.h"
#include "platform/display/DisplayScreen.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"

namespace {

// A 'DLOG' of the given size that uses the items of the toolbox's alert.
TbHandle DialogResource(int16_t width, int16_t height) {
  std::vector<uint8_t> b;
  auto put16 = [&b](int v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
  };
  // A toolbox rectangle is stored top, left, bottom, right, so the height goes in before the
  // width.
  put16(0), put16(0), put16(height), put16(width);
  put16(1);
  b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // not visible, no close box, refCon 0
  put16(301);
  // The title is an empty Pascal string, a lone length byte, which brings the resource to 21
  // bytes.
  b.push_back(0);
  TbHandle h = TbNewHandle(int32_t(b.size()));
  std::memcpy(*h, b.data(), b.size());
  return h;
}

class CenteredDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    fFile = CreateOpenResFile(fFolder / "dialogs.rsr");
    ASSERT_NE(fFile, -1);
    // Each variant has a width of its own, so that the dialog shows which one was taken.
    for (auto [number, width] : {std::pair<int16_t, int16_t>{6301, 400}, {5301, 380}, {5200, 300}, {10200, 310}}) {
      TbAddResource(DialogResource(width, 100), TbFourCC("DLOG"), number, reinterpret_cast<const unsigned char*>(""));
    }
  }
  void TearDown() override {
    if (fDialog) TbDisposeDialog(fDialog);
    // The toolbox holds a pointer to fFrame, so it is cleared before the window that record names
    // is destroyed.
    TbSetMainFrame(nullptr);
    if (fFrameWindow) DisplayDestroyWindow(fFrameWindow);
    TbCloseResFile(fFile);
    ResetSystemState();
  }
  void OpenFrame(int16_t width, int16_t height, int16_t left = 0, int16_t top = 0) {
    fFrameWindow = DisplayCreateWindow(nullptr, {top, left, int16_t(top + height), int16_t(left + width)});
    fFrame = TbMainFrameRecord{fFrameWindow, nullptr, nullptr};
    TbSetMainFrame(&fFrame);
  }
  int16_t Show(int16_t number) {
    // One dialog exists at a time, so TearDown has a single one to dispose of. A failed look-up
    // leaves fDialog null and gives a width of 0.
    if (fDialog) TbDisposeDialog(fDialog);
    fDialog = GetNewDialogCentered(number, nullptr, kTbInFrontOfAll);
    if (!fDialog) return 0;
    return int16_t(fDialog->port.portRect.right - fDialog->port.portRect.left);
  }

  TempFolder fFolder;
  int16_t fFile = -1;
  HWND fFrameWindow = nullptr;
  TbMainFrameRecord fFrame{};
  TbDialogPtr fDialog = nullptr;
};

TEST_F(CenteredDialogs, TheClientAreaOfTheFrameOrOfTheDesktop) {
  TbRect r;
  GetMainClientBounds(&r, true);
  EXPECT_EQ(r.bottom, 768);
  EXPECT_EQ(r.right, 1024);
  OpenFrame(700, 500, 50, 40);
  gShellOptions.toolbarShown = 1;
  gShellOptions.toolbarMode = 2;
  GetMainClientBounds(&r, false);
  EXPECT_EQ(r.top, 30) << "below the design toolbar";
  EXPECT_EQ(r.left, 0);
  // The frame is 500 high and the bottom comes back as 520, the same 20 more that the centring
  // test counts.
  EXPECT_EQ(r.bottom, 520);
  EXPECT_EQ(r.right, 700);
  GetMainClientBounds(&r, true);
  EXPECT_EQ(r.right, 1024) << "the desktop whatever the frame";
}

TEST_F(CenteredDialogs, TheLargerVariantsAreTakenWhenTheAreaAllowsThem) {
  struct Case {
    int16_t width, height, number, shownWidth;
  };
  const Case cases[] = {
      {1024, 768, 301, 400},   // 6301
      {800, 600, 301, 400},    // just large enough for 6301
      {799, 600, 301, 380},    // 5301
      {700, 500, 301, 380},    // 5301
      {639, 480, 301, 360},    // the alert itself
      {1024, 768, 5200, 300},  // 11200 is missing, and 5200 is never raised to 10200
  };
  for (const Case& c : cases) {
    OpenFrame(c.width, c.height);
    // 77 is an arbitrary mark: a look-up that misses, such as the one for 11200, must not leave
    // its own error here.
    LastMemError = 77;
    EXPECT_EQ(Show(c.number), c.shownWidth) << c.width << " x " << c.height << ", dialog " << c.number;
    EXPECT_EQ(LastMemError, 77) << "kept across the look-ups";
    TbSetMainFrame(nullptr);
    DisplayDestroyWindow(fFrameWindow);
    fFrameWindow = nullptr;
  }
}

TEST_F(CenteredDialogs, TheDialogIsCentredAcrossAndAThirdDownThenShown) {
  OpenFrame(639, 460, 100, 50);
  ASSERT_EQ(Show(301), 360);
  TbRect content;
  TbGetWindowContentRect(fDialog, &content);
  // With these numbers left is 100 + 139 = 239 and top is 50 + 110 + 20 = 180.
  EXPECT_EQ(content.left, 100 + (639 - 360) / 2);
  EXPECT_EQ(content.top, 50 + (480 - 130 - 20) / 3 + 20) << "the client height counts 20 more";
  EXPECT_TRUE(TbIsWindowVisible(fDialog));
  EXPECT_EQ(TbGetWindowList(), fDialog);
  // This check comes last because Show disposes of the dialog examined above.
  EXPECT_EQ(Show(9999), 0) << "no such dialog";
}

}  // namespace
