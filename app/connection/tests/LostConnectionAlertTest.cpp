// The alert about a lost connection on the headless screen: marked as shown while it is up, with
// its message, and unmarked once the user closes it; where alerts are not allowed the message is
// written as a line and nothing waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/connection/LostConnectionAlert.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTraps.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

struct Seen {
  bool marked;
  std::string message;
};
// Globals, because the trap takes a plain function, which cannot carry a reference to the fixture.
std::vector<Seen> gSeen;
TbTrapRoutine gModalStep = nullptr;

// Takes the place of the modal dialog trap: it notes the mark and the message, then hands over to
// the saved routine, so the alert still handles its input as usual.
void WatchedModalStep(TbModalFilterProc filter, int16_t* itemHit) {
  std::string message;
  if (TbWindowPtr front = TbFrontWindow(); front && TbIsDialog(front)) {
    // The text arrives with its length in the first byte, so 256 bytes hold the longest possible
    // one, 255 characters.
    unsigned char text[256];
    TbGetDialogItemText(front, 2, text);
    message.assign(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  // Noted before the call that waits for the user, while the alert is certainly still up.
  gSeen.push_back({LostConnectionAlertShown(), message});
  reinterpret_cast<TbModalDialogProc>(gModalStep)(filter, itemHit);
}

class LostConnectionAlert : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayClearInput();
    // A key or click left over from an earlier test could otherwise close the alert.
    TbFlushEvents(kTbEveryEvent, 0);
    gSeen.clear();
    // The old routine must be saved before the new one is set, or WatchedModalStep would call
    // itself without end.
    gModalStep = TbGetTrapAddress(kTrapModalDialog, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap<TbModalDialogProc>(WatchedModalStep), kTrapModalDialog, kTbToolTrap);
  }
  void TearDown() override {
    TbSetTrapAddress(gModalStep, kTrapModalDialog, kTbToolTrap);
    // The test without a screen turns alerts off for the whole program, so they are allowed again
    // here, even if that test failed.
    SetAlertsAllowed(true);
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
};

TEST_F(LostConnectionAlert, MarkedWhileOnScreenUntilTheUserClosesIt) {
  EXPECT_FALSE(LostConnectionAlertShown());
  // Queued beforehand, because the next call does not return until the alert is closed.
  DisplayInjectKeyDown(13, 0x24);
  ShowLostConnectionAlert();
  ASSERT_EQ(gSeen.size(), 1u) << "the alert waited for the user";
  EXPECT_TRUE(gSeen[0].marked) << "marked while it is up";
  EXPECT_EQ(gSeen[0].message, "The connection to the server was lost.");
  EXPECT_FALSE(LostConnectionAlertShown()) << "unmarked once closed";
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(LostConnectionAlert, WithoutAScreenTheMessageIsALine) {
  SetAlertsAllowed(false);
  testing::internal::CaptureStderr();
  ShowLostConnectionAlert();
  const std::string line = testing::internal::GetCapturedStderr();
  // The watched trap was never reached, so no dialog was run.
  EXPECT_TRUE(gSeen.empty()) << "nothing waits";
  EXPECT_NE(line.find("The connection to the server was lost."), std::string::npos) << line;
  EXPECT_FALSE(LostConnectionAlertShown());
}

}  // namespace
