// The confirmation and the request for a text, answered with keys on the headless screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostClock.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/RequestDialog.h"

namespace {

class ConfirmDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
  }
  void TearDown() override {
    ClearModalDialogScreen();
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

// The typed keys, the last one ending the dialog; the text offered is "An".
TEST_F(ConfirmDialog, ARequestGivesBackTheTypedTextAcceptedOrNot) {
  struct Case {
    const char* keys;
    bool accepted;
    const char* text;
  };
  const Case cases[] = {{"na\r", true, "Anna"}, {"\b\by\x1b", false, "y"}, {"\r", true, "An"}};
  for (const Case& c : cases) {
    for (const char* k = c.keys; *k; ++k) DisplayInjectKeyDown(uint8_t(*k), 0);
    unsigned char text[256] = "\x02" "An";
    EXPECT_EQ(ShowRequestDialog(reinterpret_cast<const unsigned char*>("\x05Name?"), text, nullptr, nullptr),
              c.accepted)
        << c.keys;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.text) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

}  // namespace
