#include <gtest/gtest.h>

#include "toolbox/dialogs/ConfirmDialog.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

namespace {

class ConfirmDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    HostClockUseManualTime(false);
  }
};

TEST_F(ConfirmDialog, ReturnAcceptsAndEscapeDeclines) {
  const unsigned char message[] = "\x05Sure?";
  struct Case { uint8_t key; bool accepted; };
  for (const Case c : {Case{13, true}, Case{27, false}}) {
    DisplayInjectKeyDown(c.key, 0);
    EXPECT_EQ(ShowConfirmDialog(nullptr, message), c.accepted) << int(c.key);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

}  // namespace
