#include <gtest/gtest.h>

#include <string>

#include "tests/AlertWatch.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"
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
  ShowAlertWithoutForm(reinterpret_cast<const unsigned char*>("\x0C" "Disk is full"));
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

// Without a form the three messages of the list go in the one alert, a line each, an index of 0
// adding no line.
TEST_F(Alerts, TheThreeMessageAlertWithoutAFormPutsEachMessageOnALine) {
  constexpr int16_t kAccessTexts = 56;
  unsigned char first[256], third[256];
  GetIndexedString(first, kAccessTexts, 5);
  GetIndexedString(third, kAccessTexts, 6);
  ASSERT_GT(first[0], 0);
  ASSERT_GT(third[0], 0);
  DisplayInjectKeyDown(13, 0x24);
  ShowAttentionAlert3(kAccessTexts, 5, 0, 6);
  EXPECT_EQ(AlertWatch::Message(), std::string(reinterpret_cast<const char*>(first + 1), first[0]) + "\r" +
                                       std::string(reinterpret_cast<const char*>(third + 1), third[0]));
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

}  // namespace
