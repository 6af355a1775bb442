// The toolbars dialog of a dock view run in a language process on the headless screen: the dock lists
// its user-listed toolbars (top, left, right, bottom, then floating) in the form "ToolbarsUser", a click
// on a line's check box and OK hide that toolbar and lay the dock out again; Cancel changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/VToolbarsUserDialog.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/ToolbarsDialogServices.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VToolBar.h"

namespace {

struct Box {
  int16_t top, left, bottom, right;
};
// The form's check list starts at (12, 12), 14 pixels a row, its check boxes in the first 20 pixels.
constexpr Box RowCheck(int row) {
  return Box{int16_t(12 + 14 * (row - 1) + 6), int16_t(12 + 9), int16_t(12 + 14 * (row - 1) + 8), int16_t(12 + 11)};
}
constexpr Box kOK{184, 172, 204, 252};
constexpr Box kCancel{184, 82, 204, 162};

class ToolbarsDialogTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    // As the dialogs' start-up installs it.
    InstallHook<ToolbarsDialogServices>({.run = RunToolbarsUserDialog});
    const VRect place(0, 0, 400, 300);
    dock = std::make_unique<VDockView>(nullptr, &place);
    alpha = Bar("Alpha", kDockLeft);
    beta = Bar("Beta", kDockTop);
    unlisted = Bar("Own", kDockTop);
    unlisted->SetUserListed(false);
    dock->Layout();
  }
  void TearDown() override {
    dock.reset();
    InstallHook<ToolbarsDialogServices>({});
    DialogProcessFixture::TearDown();
  }
  VToolBar* Bar(const char* title, uint8_t side) {
    auto* bar = new VToolBar(dock.get(), nullptr, nullptr, 0);
    bar->SetTextFromCString(title);
    dock->DockToolBar(bar, side, -10000, -10000, false);
    return bar;
  }
  // Sends the dock the toolbars dialog's message in a language process; the clicks come once the
  // dialog's window shows.
  void RunDialog(const std::vector<Box>& clicks) {
    const int16_t n = Spawn([this](LanguageTask*) { answer = dock->SendMessage(nullptr, kMsgToolbarsDialog, 0); });
    ASSERT_GT(n, 0);
    bool clicked = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (!clicked && TbGetWindowList()) {
        clicked = true;
        for (const Box& b : clicks) InjectClickInFrontWindow(b);
      }
    }
    ASSERT_FALSE(ProcessIsAlive(n)) << "the dialog did not end";
    EXPECT_TRUE(clicked) << "the dialog showed";
  }

  std::unique_ptr<VDockView> dock;
  VToolBar* alpha = nullptr;
  VToolBar* beta = nullptr;
  VToolBar* unlisted = nullptr;
  intptr_t answer = 0;
};

TEST_F(ToolbarsDialogTest, ALineUntickedAndOkHidesThatToolbar) {
  // Beta (top) is the first line, Alpha (left) the second.
  RunDialog({RowCheck(2), kOK});
  EXPECT_EQ(answer, 1);
  EXPECT_FALSE(alpha->IsShown());
  EXPECT_FALSE(alpha->IsVisible());
  EXPECT_TRUE(beta->IsShown());
  EXPECT_TRUE(unlisted->IsShown()) << "not listed, not changed";
  EXPECT_EQ(dock->GetLeftWidth(), 0) << "laid out again without it";
}

TEST_F(ToolbarsDialogTest, CancelChangesNothing) {
  RunDialog({RowCheck(1), RowCheck(2), kCancel});
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(alpha->IsShown());
  EXPECT_TRUE(beta->IsShown());
}

}  // namespace
