#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "platform/host/HostSerialPorts.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"

namespace {

// The ports are listed without opening them (an open raises the modem lines of the port): the
// device nodes that exist here are watched for any open.
TEST(VSystemPorts, ThePortsTheSystemHasAreListedWithoutOpeningThem) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  for (int32_t n = 1; n <= 99; ++n) inotify_add_watch(watch, HostSerialPortPath(n).c_str(), IN_OPEN);
  VArrayLong numbers(0);
  VArrayString names(0);
  EXPECT_TRUE(VSystem::ListSerialPorts(numbers, names));
  char events[4096];
  EXPECT_LT(read(watch, events, sizeof events), 0) << "a port was opened to list it";
  close(watch);

  ASSERT_EQ(numbers.GetCount(), names.GetCount());
  int32_t listed = 0;
  for (int32_t n = 1; n <= 99; ++n) {
    if (!HostSerialPortPresent(n)) continue;
    ++listed;
    ASSERT_LE(listed, numbers.GetCount());
    EXPECT_EQ(numbers.GetLong(listed), n);
    VText expected;
    expected.FromCString(("COM" + std::to_string(n)).c_str(), kCharSetAnsi);
    EXPECT_EQ(names.GetElementString(listed)->CompareString(expected), 0);
  }
  EXPECT_EQ(numbers.GetCount(), listed);
}

}  // namespace
