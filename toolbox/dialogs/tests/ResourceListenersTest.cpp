// The listeners of a resource type run in the process that registered them, when that process
// waits, in the order the changes came; ending processes neither receive nor keep listeners. The
// bit sets read and write the bit of the byte their number names.
#include "toolbox/system/tests/SchedulerFixture.h"

#include <string>
#include <utility>
#include <vector>

#include "toolbox/dialogs/FlagBits.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/streams/ResourceWatchers.h"

namespace {

const TbTypeCode kPict = TbFourCC("PICT");
const TbTypeCode kMenu = TbFourCC("MENU");

// What each listener heard: "listener@process:id/change;".
std::string gHeard;
bool gStop = false;

// The process number is read when the listener runs, not when the change is announced, so the log
// proves which process did the work.
void Hear(const char* who, int16_t id, int16_t change) {
  gHeard += std::string(who) + "@" + std::to_string(CurrentProcessNumber()) + ":" + std::to_string(id) + "/" +
            std::to_string(change) + ";";
}
void Pictures(TbTypeCode, int16_t id, int16_t change) { Hear("pict", id, change); }
void Menus(TbTypeCode, int16_t id, int16_t change) { Hear("menu", id, change); }
// Posts one more message to its own process on the first message it hears.
void Reposts(TbTypeCode type, int16_t id, int16_t change) {
  Hear("again", id, change);
  // The id test ends the chain: message 1 posts message 2, and message 2 posts nothing. Without it
  // the queue would never run empty.
  if (id == 1) PostResourceMessage(CurrentProcessNumber(), Reposts, type, 2, change);
}

class ResourceListeners : public SchedulerFixture {
 protected:
  void SetUp() override {
    SchedulerFixture::SetUp();
    gHeard.clear();
    gStop = false;
  }
  void TearDown() override {
    // The flag has to be set before the passes, since the listener processes leave their loops
    // only when they run again and see it. Messages still queued are then dropped for process
    // numbers 1 to ProcessCount(), while the scheduler fixture is still up.
    gStop = true;
    Passes(2);
    for (int16_t n = 1; n <= ProcessCount(); ++n) DisposeResourceMessagesOfProcess(n);
    SchedulerFixture::TearDown();
  }
  // A process that registers the listener and then waits, delivering its messages each time.
  static int16_t Listener(TbTypeCode type, ResourceListenerProc listener) {
    // Type and listener are captured by value because the process body runs after this function
    // has returned. Registration happens on the process's first turn, so the tests run a pass
    // before they count listeners or send a notice.
    return Spawn([type, listener] {
      RegisterResourceListener(type, listener);
      while (!gStop) {
        DeliverResourceMessages();
        YieldToScheduler();
      }
    });
  }
};

TEST_F(ResourceListeners, EachListenerRunsInItsOwnProcessTheLastRegisteredFirst) {
  const int16_t a = Listener(kPict, Pictures);
  const int16_t b = Listener(kPict, Menus);
  const int16_t c = Listener(kMenu, Menus);
  Passes(1);
  ASSERT_EQ(CountResourceListeners(), 3);
  // The notice only queues one message for each listener of the type. The log stays empty until
  // the scheduler gives a and b a turn.
  NotifyResourceListeners(kPict, 128, kResourceWatchChanged);
  EXPECT_EQ(CountResourceMessages(a), 1);
  EXPECT_EQ(CountResourceMessages(b), 1);
  EXPECT_EQ(CountResourceMessages(c), 0) << "menus were not changed";
  EXPECT_EQ(gHeard, "") << "nothing runs before the processes wait";
  ASSERT_TRUE(PassUntil([a, b] { return CountResourceMessages(a) + CountResourceMessages(b) == 0; }, 10));
  const std::string expected =
      "pict@" + std::to_string(a) + ":128/1;menu@" + std::to_string(b) + ":128/1;";
  EXPECT_EQ(gHeard, expected);
}

// A type and listener pair has one entry, and registering it again replaces the process number in
// it. The count therefore stays at 1 and the message goes to b alone.
TEST_F(ResourceListeners, TheSameListenerRegisteredAgainMovesToTheLastProcess) {
  const int16_t a = Listener(kPict, Pictures);
  Passes(1);
  const int16_t b = Listener(kPict, Pictures);
  Passes(1);
  EXPECT_EQ(CountResourceListeners(), 1);
  NotifyResourceListeners(kPict, 5, kResourceWatchAdded);
  EXPECT_EQ(CountResourceMessages(a), 0);
  EXPECT_EQ(CountResourceMessages(b), 1);
  ASSERT_TRUE(PassUntil([] { return !gHeard.empty(); }, 10));
  EXPECT_EQ(gHeard, "pict@" + std::to_string(b) + ":5/2;");
  UnregisterResourceListener(kPict, Pictures);
  // Removing a listener that is already gone must do nothing, so the count ends at 0 and not
  // below.
  UnregisterResourceListener(kPict, Pictures);
  EXPECT_EQ(CountResourceListeners(), 0);
}

TEST_F(ResourceListeners, ATypeWithoutListenersOrNoProcessPostsNothing) {
  NotifyResourceListeners(kPict, 1, kResourceWatchChanged);  // no registry yet
  const int16_t a = Listener(kMenu, Menus);
  Passes(1);
  NotifyResourceListeners(kPict, 1, kResourceWatchChanged);
  EXPECT_EQ(CountResourceMessages(a), 0);
  // Process numbers start at 1, so these are the values just outside the valid range at both ends,
  // and a negative one.
  const int16_t outside[] = {0, -1, int16_t(ProcessCount() + 1)};
  for (int16_t n : outside) {
    PostResourceMessage(n, Menus, kMenu, 1, kResourceWatchChanged);
    EXPECT_EQ(CountResourceMessages(n), 0) << "process " << n;
  }
}

TEST_F(ResourceListeners, MessagesPostedWhileDeliveringAreDeliveredInTheSamePass) {
  const int16_t a = Listener(kPict, Reposts);
  Passes(1);
  NotifyResourceListeners(kPict, 1, kResourceWatchRemoved);
  // Message 2 is queued while message 1 is being handled, so waiting for an empty queue covers
  // them both.
  ASSERT_TRUE(PassUntil([a] { return CountResourceMessages(a) == 0 && !gHeard.empty(); }, 10));
  const std::string n = std::to_string(a);
  EXPECT_EQ(gHeard, "again@" + n + ":1/3;again@" + n + ":2/3;");
}

TEST_F(ResourceListeners, AProcessThatEndsTakesItsListenersAndMessagesWithIt) {
  static bool sEnd;
  // Being static, the flag can be used by a lambda without captures, but it also outlives the
  // test, so it is reset here for a repeated run.
  sEnd = false;
  const int16_t a = Spawn([] {
    // This process never calls DeliverResourceMessages, so the message for picture 3 stays queued
    // until the process ends.
    RegisterResourceListener(kPict, Pictures);
    while (!sEnd) YieldToScheduler();
    DisposeProcessResourceMessages();
  });
  const int16_t b = Listener(kMenu, Menus);
  Passes(1);
  NotifyResourceListeners(kPict, 3, kResourceWatchChanged);
  EXPECT_EQ(CountResourceMessages(a), 1);
  sEnd = true;
  ASSERT_TRUE(PassUntil([a] { return !ProcessIsAlive(a); }, 10));
  EXPECT_EQ(CountResourceListeners(), 1) << "only the menu listener of the living process is left";
  EXPECT_EQ(CountResourceMessages(a), 0);
  NotifyResourceListeners(kPict, 3, kResourceWatchChanged);
  // Posting straight to the old number bypasses the listener list, which shows that the post
  // itself checks whether the process is alive.
  PostResourceMessage(a, Pictures, kPict, 4, kResourceWatchChanged);
  EXPECT_EQ(CountResourceMessages(a), 0) << "an ended process receives nothing";
  Passes(2);
  EXPECT_EQ(gHeard, "");
  EXPECT_GT(b, 0);
}

// The pseudo-resource files' notice reaches the listeners through the hook the dialogs install.
TEST_F(ResourceListeners, APseudoResourceNoticeIsPostedToTheListeners) {
  const int16_t a = Listener(kPict, Pictures);
  Passes(1);
  NotifyResourceWatchers(kPict, 7, kResourceWatchAdded);
  EXPECT_EQ(CountResourceMessages(a), 1);
  ASSERT_TRUE(PassUntil([] { return !gHeard.empty(); }, 10));
  EXPECT_EQ(gHeard, "pict@" + std::to_string(a) + ":7/2;");
}

TEST(FlagBits, BitsAreCountedFromTheLowBitOfTheFirstByte) {
  struct Case {
    int32_t number;
    int byte;
    uint8_t mask;
  };
  // The byte is number / 8 and the bit is number % 8: 9 gives byte 1 and mask 1 << 1 = 0x02, while
  // 23 gives byte 2 and mask 1 << 7 = 0x80.
  const Case kCases[] = {{0, 0, 0x01}, {7, 0, 0x80}, {8, 1, 0x01}, {9, 1, 0x02}, {23, 2, 0x80}};
  for (const Case& c : kCases) {
    uint8_t bits[3] = {};
    EXPECT_EQ(TestFlagBit(bits, c.number), 0) << c.number;
    SetFlagBit(bits, c.number);
    EXPECT_EQ(bits[c.byte], c.mask) << c.number;
    EXPECT_EQ(TestFlagBit(bits, c.number), 1) << c.number;
    for (int other = 0; other < 3; ++other)
      if (other != c.byte) EXPECT_EQ(bits[other], 0) << c.number << " touched byte " << other;
    // Starting from all ones shows that clearing touches one bit only: for number 9 the byte
    // becomes 0xFD.
    bits[c.byte] = 0xFF;
    ClearFlagBit(bits, c.number);
    EXPECT_EQ(bits[c.byte], uint8_t(~c.mask)) << c.number;
    EXPECT_EQ(TestFlagBit(bits, c.number), 0) << c.number;
  }
}

}  // namespace
