#include <gtest/gtest.h>

#include "tests/AlertWatch.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/Scheduler.h"
#include "platform/porting/TbCursor.h"
#include "toolbox/system/WindowLayers.h"

namespace {

// With the scheduler's window table, which keeps the activation.
class Alerts : public ::testing::Test {
 protected:
  void SetUp() override {
    TbForgetWindowEvents();
    InitSchedulerSettings();
  }
  void TearDown() override {
    DisposeSchedulerTables();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    TbForgetWindowEvents();
  }
  AlertWatch watch;
};

TEST_F(Alerts, TheToolboxAlertShowsTheMessageUntilItsButtonIsHit) {
  DisplaySetCursor(nullptr);
  DisplayInjectKeyDown(27, 0x35);  // Escape hits the message, which does not end the alert
  DisplayInjectKeyDown(13, 0x24);
  ShowToolboxAlert(reinterpret_cast<const unsigned char*>("\x0C" "Disk is full"));
  EXPECT_EQ(AlertWatch::Calls(), 2) << "Escape left the alert open";
  EXPECT_EQ(AlertWatch::Message(), "Disk is full");
  // Centred on the screen (there is no frame): across, and a third of the way down.
  EXPECT_EQ(AlertWatch::Place().left, (1024 - 360) / 2);
  EXPECT_EQ(AlertWatch::Place().top, (768 - 130 - 20) / 3 + 20);
  EXPECT_EQ(TbGetCurrentCursor(), TbArrowCursor());
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the alert is gone";
}

TEST_F(Alerts, TheAttentionAlertGivesTheActivationBack) {
  TbRect r{100, 100, 200, 300};
  TbWindowPtr document = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  ASSERT_NE(document, nullptr);
  SelectWindowForProcess(document);
  ASSERT_EQ(GetActivatedWindow(), document);
  DisplayInjectKeyDown(13, 0x24);
  ShowAttentionAlert(reinterpret_cast<const unsigned char*>("\x05" "Hello"));
  EXPECT_EQ(AlertWatch::Message(), "Hello");
  EXPECT_EQ(GetActivatedWindow(), document);
  EXPECT_EQ(TbGetWindowList(), document);
}

}  // namespace
