// The program's notifier on a real session bus with a notification service (tests/NotificationPeer.h):
// shown once however often it is asked while shown, its texts cut as the balloon cut them, with
// auto-hide gone at its time-out and shown again afterwards, hidden on request.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostClock.h"
#include "tests/NotificationPeer.h"
#include "toolbox/system/VSystrayNotify.h"

namespace {

TEST(VSystrayNotify, ShownOnceWhileShownAndAgainAfterItsTimeOut) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon here";
  NotificationService service(bus.Address());
  ASSERT_TRUE(service.Ready());
  SessionAddress session(bus.Address());
  HostClockUseManualTime(true, 1000000000ull);
  {
    VSystrayNotify notifier;
    notifier.SetAutoHide(true);
    notifier.SetBalloon(u"Reconnection", std::u16string(300, u'x'));
    notifier.timeout = 3000;
    notifier.ShowIfHidden();
    notifier.ShowIfHidden();
    ASSERT_EQ(service.Notices().size(), 1u) << "shown once";
    EXPECT_EQ(service.Notices()[0].text, std::string(255, 'x')) << "the text cut to 255 characters";
    EXPECT_EQ(service.Notices()[0].milliseconds, 3000);
    EXPECT_TRUE(notifier.IsShown());
    HostClockAdvance(3000ull * 1000000ull);
    EXPECT_FALSE(notifier.IsShown()) << "gone at its time-out";
    notifier.ShowIfHidden();
    EXPECT_EQ(service.Notices().size(), 2u);
    EXPECT_EQ(service.Closed(1), std::vector<uint32_t>{1}) << "the expired notice is taken off first";
    notifier.SetAutoHide(false);
  }
  EXPECT_EQ(service.Closed(2), (std::vector<uint32_t>{1, 2})) << "the notifier's end takes its notice away";
  HostClockUseManualTime(false);
}

TEST(VSystrayNotify, WithoutAServiceNothingShowsAndTheStateStillHolds) {
  SessionAddress session("unix:path=/nonexistent/q9-no-bus");
  VSystrayNotify notifier;
  notifier.SetBalloon(u"Title", u"Text");
  notifier.Show();
  EXPECT_TRUE(notifier.IsShown());
  notifier.Hide();
  EXPECT_FALSE(notifier.IsShown());
}

}  // namespace
