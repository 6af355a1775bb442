/*
 * Runs the modal request dialog on key presses queued beforehand, then checks its result, the
 * edited text and that its window is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/RequestDialog.h"

namespace {

class RequestDialog : public ::testing::Test {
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

// The typed keys, the last one ending the dialog; the text offered is "An".
TEST_F(RequestDialog, TheTypedTextComesBackAcceptedOrNot) {
  struct Case {
    const char* keys;
    bool accepted;
    const char* text;
  };
  // In the second case two backspaces empty "An", y is typed and escape ends the dialog: the
  // result is false, yet the buffer still holds "y".
  const Case cases[] = {{"na\r", true, "Anna"}, {"\b\by\x1b", false, "y"}, {"\r", true, "An"}};
  for (const Case& c : cases) {
    for (const char* k = c.keys; *k; ++k) DisplayInjectKeyDown(uint8_t(*k), 0);
    // A Pascal string whose first byte is its length, 2. The literal is split because A is a hex
    // digit and would otherwise join the escape.
    unsigned char text[256] = "\x02" "An";
    EXPECT_EQ(ShowRequestDialog(reinterpret_cast<const unsigned char*>("\x05Name?"), text, nullptr, nullptr),
              c.accepted)
        << c.keys;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.text) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

}  // namespace
