// The lost connection's notices on a desktop: each reaches the desktop's notification service
// (tests/NotificationPeer.h) under the title "Reconnection" for four hours at most, the next one
// taking the place of the one shown.
#include <gtest/gtest.h>

#include "app/connection/ClientReconnection.h"
#include "tests/NotificationPeer.h"
#include "toolbox/system/VSystrayNotify.h"

namespace {

TEST(ReconnectionNotice, EachNoticeReachesTheDesktopInThePlaceOfTheLast) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon here";
  NotificationService service(bus.Address());
  ASSERT_TRUE(service.Ready());
  SessionAddress session(bus.Address());
  ProgramTrayNotifier().HideIfShown();
  ShowReconnectionOnDesktop(ReconnectionEvent::kTrying);
  ShowReconnectionOnDesktop(ReconnectionEvent::kReconnected);
  const std::vector<ReceivedNotice> notices = service.Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].title, "Reconnection");
  EXPECT_EQ(notices[0].text, "the connection to the server was lost; connecting again");
  EXPECT_EQ(notices[0].milliseconds, 14400000);
  EXPECT_EQ(notices[1].text, "connected to the server again");
  EXPECT_EQ(notices[1].replaces, 1u);
  ProgramTrayNotifier().Hide();
}

}  // namespace
