// What a client's user is told of the server's timed quit: on a desktop the notice "Server" reaches
// the desktop's notification service (tests/NotificationPeer.h), the next one taking the place of
// the one shown; without a desktop, a line on the standard error.
#include <gtest/gtest.h>

#include "app/connection/ShutDownNotice.h"
#include "tests/NotificationPeer.h"
#include "toolbox/system/VSystrayNotify.h"

namespace {

TEST(ShutDownNoticeShown, TheTimeLeftAndTheCancelReachTheDesktopInThePlaceOfTheLast) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon here";
  NotificationService service(bus.Address());
  ASSERT_TRUE(service.Ready());
  SessionAddress session(bus.Address());
  ProgramTrayNotifier().HideIfShown();
  ShowShutDownOnDesktop(125);
  ShowShutDownOnDesktop(-1);
  const std::vector<ReceivedNotice> notices = service.Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].title, "Server");
  EXPECT_EQ(notices[0].text, "the server quits in 2 min 5 s: this client is then disconnected");
  EXPECT_EQ(notices[1].text, "the server will not quit after all");
  EXPECT_EQ(notices[1].replaces, 1u) << "the cancel takes the place of the time left";
  ProgramTrayNotifier().Hide();
}

TEST(ShutDownNoticeShown, WithoutADesktopTheNoticeIsALineOnTheStandardError) {
  InstallShutDownNotices({});
  testing::internal::CaptureStderr();
  ShowShutDownNotice(59);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Server: the server quits in 0 min 59 s: this client is then disconnected\n");
}

}  // namespace
