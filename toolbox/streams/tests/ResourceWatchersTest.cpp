/*
 * Registers callbacks for a resource type and checks who is told, in what order and with which
 * values. The callbacks append to one shared log, which each test clears first because
 * registrations and log outlive a single call.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolbox/streams/ResourceWatchers.h"

namespace {

std::string gLog;

void First(int16_t kind, int16_t value, void* data, TbTypeCode, int16_t id) {
  gLog += "first:" + std::to_string(kind) + "," + std::to_string(value) + "," +
          std::to_string(*static_cast<int*>(data)) + "," + std::to_string(id) + " ";
}

void Second(int16_t kind, int16_t, void*, TbTypeCode, int16_t) { gLog += "second:" + std::to_string(kind) + " "; }

// Removes itself by the same type, function and data it was added with, while the notification
// that called it is still running.
void Leaving(int16_t, int16_t, void* data, TbTypeCode type, int16_t) {
  gLog += "leaving ";
  RemoveResourceWatcher(type, Leaving, data);
}

TEST(ResourceWatchers, TheLastRegisteredForTheTypeHearsFirst) {
  gLog.clear();
  NotifyResourceWatchers(TbFourCC("FOQ9"), 1, kResourceWatchAdded);  // no list yet: nothing
  int own = 42;
  ASSERT_TRUE(AddResourceWatcher(TbFourCC("FOQ9"), First, &own, 7));
  ASSERT_TRUE(AddResourceWatcher(TbFourCC("FOQ9"), Second, nullptr, 0));
  ASSERT_TRUE(AddResourceWatcher(TbFourCC("CCQ9"), Second, nullptr, 0));
  NotifyResourceWatchers(TbFourCC("FOQ9"), 12, kResourceWatchChanged);
  // Kind 1, the registered value 7, 42 read through the data pointer, and id 12. One "second"
  // shows that the watcher of the other type stayed silent.
  EXPECT_EQ(gLog, "second:1 first:1,7,42,12 ");
  RemoveResourceWatcher(TbFourCC("FOQ9"), Second, nullptr);
  // Has to happen before the test ends, as the watcher holds a pointer to the local variable.
  RemoveResourceWatcher(TbFourCC("FOQ9"), First, &own);
  RemoveResourceWatcher(TbFourCC("CCQ9"), Second, nullptr);
  gLog.clear();
  NotifyResourceWatchers(TbFourCC("FOQ9"), 12, kResourceWatchRemoved);
  EXPECT_EQ(gLog, "");
}

TEST(ResourceWatchers, AWatcherMayLeaveWhileBeingTold) {
  gLog.clear();
  ASSERT_TRUE(AddResourceWatcher(TbFourCC("LIST"), Leaving, nullptr, 0));
  NotifyResourceWatchers(TbFourCC("LIST"), 1, kResourceWatchChanged);
  // The second notification must add nothing to the log, which proves that the watcher is gone.
  NotifyResourceWatchers(TbFourCC("LIST"), 1, kResourceWatchChanged);
  EXPECT_EQ(gLog, "leaving ");
}

}  // namespace
