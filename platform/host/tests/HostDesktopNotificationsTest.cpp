// Desktop notifications through a real session bus: a private dbus-daemon and a notification
// service on it (tests/NotificationPeer.h) that records what it is asked. Without a session bus a
// notice shows nothing and answers 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/HostDesktopNotifications.h"
#include "tests/NotificationPeer.h"
#include "tests/TempFolder.h"

namespace {

// The service has to be on the private bus before the session address is pointed there, or the
// first notice would find nobody to take it.
TEST(HostDesktopNotifications, ANoticeReachesTheServiceAndIsClosed) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon here";
  NotificationService service(bus.Address());
  ASSERT_TRUE(service.Ready());
  SessionAddress session(bus.Address());
  const uint32_t id = HostShowDesktopNotification("Q9Client", "Reconnection", "connected to the server again", 14400000);
  EXPECT_EQ(id, 1u);
  // Passing the earlier id asks the service to replace that notice. This service still answers
  // with a new number, and the id passed shows up as replaces in its record.
  EXPECT_EQ(HostShowDesktopNotification("Q9Client", "Title", "caf\xC3\xA9", 3000, id), 2u);
  const std::vector<ReceivedNotice> notices = service.Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].app, "Q9Client");
  EXPECT_EQ(notices[0].title, "Reconnection");
  EXPECT_EQ(notices[0].text, "connected to the server again");
  EXPECT_EQ(notices[0].milliseconds, 14400000);
  EXPECT_EQ(notices[1].replaces, 1u);
  EXPECT_EQ(notices[1].text, "caf\xC3\xA9");
  HostCloseDesktopNotification(2);
  EXPECT_EQ(service.Closed(1), std::vector<uint32_t>{2});
}

TEST(HostDesktopNotifications, WithoutASessionBusNothingShowsAndNothingFails) {
  TempFolder runtime;
  const char* runtimeBefore = std::getenv("XDG_RUNTIME_DIR");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string savedRuntime = runtimeBefore ? runtimeBefore : "";
  // A session bus is commonly found as a socket in this folder, so an empty one keeps the
  // desktop's own bus out of the test.
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  {
    SessionAddress session("unix:path=" + (runtime / "no-bus-here"));
    EXPECT_EQ(HostShowDesktopNotification("Q9Client", "Title", "Text", 1000), 0u);
    // No notice with this id was shown, and there is no bus to ask; the call just has to return.
    HostCloseDesktopNotification(7);
  }
  {
    PrivateBus bus;  // a bus without the service
    if (!bus.Address().empty()) {
      SessionAddress session(bus.Address());
      EXPECT_EQ(HostShowDesktopNotification("Q9Client", "Title", "Text", 1000), 0u);
    }
  }
  // An unset variable and an empty one differ, so the variable is removed again if it was not
  // there before.
  if (runtimeBefore) {
    setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
