// The toolbox wrappers' confirmation runs the dialogs' confirmation dialog once the dialogs have
// installed their hooks (the test environment installs them).
#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/WindowWrappers.h"

namespace {

TEST(WrapperConfirmation, TheWrappersConfirmationIsTheDialogsAndTheActivationComesBack) {
  HostClockUseManualTime(true, 1000000000ull);
  DisplayClearInput();
  TbFlushEvents(kTbEveryEvent, 0);
  TbPort* port = TbGetPort();
  const unsigned char message[] = "\x05Sure?";
  struct Case {
    uint8_t key;
    bool accepted;
  };
  for (const Case c : {Case{13, true}, Case{27, false}}) {
    DisplayInjectKeyDown(c.key, 0);
    EXPECT_EQ(ConfirmDialog(message), c.accepted) << int(c.key);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
    EXPECT_EQ(TbGetPort(), port);
  }
  DisplayClearInput();
  HostClockUseManualTime(false);
}

}  // namespace
