// The creation of language processes in their slots: the marks a slot passes through, its reuse
// before the table grows, the start values (name, sequence, type, stack flag), the record made
// without a fiber, and the creator's wait for the start mark, by the order in which the bodies ran.
#include <string>

#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

using LanguageProcessSlots = SchedulerFixture;

// NewLanguageProcess takes a plain function pointer, which can't carry captures, so Create hands
// the body over through this global. It holds one body at a time: RunGiven must have taken it
// before the next Create.
std::function<void()> gBody;
void RunGiven() {
  // Moving the body into a local keeps it alive on this process's own stack while it yields, and
  // leaves the global free for the next Create.
  std::function<void()> body = std::move(gBody);
  body();
}

// The name is length-prefixed: its first byte counts the characters. The sign of slice decides
// whether the creator waits for the start mark, and mode ends up in the record's fKindCode.
int16_t Create(std::function<void()> body, int32_t slice, int32_t stack = 128 * 1024, const char* name = "\x04proc",
               int32_t mode = -10) {
  gBody = std::move(body);
  return NewLanguageProcess(RunGiven, slice, stack, reinterpret_cast<const unsigned char*>(name), 0, mode);
}

taskuser* Record(int16_t slot) { return FullRecordAt(slot); }

std::string Name(const TaskUserBasic* r) { return std::string(reinterpret_cast<const char*>(r->fName + 1), r->fName[0]); }

TEST_F(LanguageProcessSlots, ASlotIsFilledLiveAndFreedAgainInOrder) {
  std::string marks;
  int16_t mySlot = 0;
  const int16_t slot = Create([&] {
    // The body reads its slot from its own record, because the slot variable outside is not set
    // until Create returns.
    const taskuser* me = gCurrentTaskUser;
    mySlot = me->fLanguageNumber;
    marks += "live ended=" + std::to_string(me->fInactive) + " number=" + std::to_string(me->fProcessNumber) + ";";
    LanguageProcessStarted();
    // Gives the creator its turn while the process is still live, so the checks below find
    // fInactive at 0; "end;" comes only in a later pass.
    YieldToScheduler();
    trace += "end;";
    EndWithSmallRecord();  // as the language core ends it
  }, 1);
  ASSERT_GT(slot, 0);
  EXPECT_EQ(mySlot, slot);
  taskuser* r = Record(slot);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(marks, "live ended=0 number=" + std::to_string(r->fProcessNumber) + ";");
  EXPECT_GT(r->fProcessNumber, 0);
  EXPECT_EQ(r->fInactive, 0);
  EXPECT_EQ(r->fKindCode, -10) << "the creation mode is the first type";
  EXPECT_EQ(gCurrentTaskUser, nullptr) << "the creator's record is current again";
  ASSERT_TRUE(PassUntil([&] { return trace == "end;"; }));
  // A second wait is needed: "end;" is written before EndWithSmallRecord runs, so the trace alone
  // doesn't show that the slot was given up.
  ASSERT_TRUE(PassUntil([&] { return TaskUserListAt(slot)->fInactive == 1; }));
  EXPECT_EQ(TaskUserListAt(slot)->fKept, 0) << "ended and not busy: free";
  EXPECT_EQ(Create([] {}, -1), slot) << "the free slot is taken before the table grows";
  EXPECT_EQ(TaskUserListCount(), 1);
}

TEST_F(LanguageProcessSlots, WithEverySlotLiveTheTableGrowsByOne) {
  for (int i = 1; i <= 3; ++i) {
    // The bodies loop for good, so no slot falls free and each creation must take the next number.
    EXPECT_EQ(Create([] { for (;;) YieldToScheduler(); }, -1), i);
    EXPECT_EQ(TaskUserListCount(), i);
  }
  EXPECT_LT(Record(1)->fSequenceNumber, Record(2)->fSequenceNumber);
  EXPECT_LT(Record(2)->fSequenceNumber, Record(3)->fSequenceNumber) << "every record started counts";
}

TEST_F(LanguageProcessSlots, StartValuesFollowTheArguments) {
  struct Case {
    const char* name;
    int32_t stack;
    std::string kept;
    uint8_t positiveStack;
  };
  // 0x28 is 40, the length of the first name, of which 30 characters stay. The length byte is a
  // literal of its own because a hex escape would swallow the letters a to f that follow it.
  const Case cases[] = {
      {"\x28" "abcdefghijabcdefghijabcdefghijabcdefghij", 20000, "abcdefghijabcdefghijabcdefghij", 1},
      {"\x05" "Short", -20000, "Short", 0},
  };
  for (const Case& c : cases) {
    const int16_t slot = Create([] { for (;;) YieldToScheduler(); }, -1, c.stack, c.name, 3);
    ASSERT_GT(slot, 0);
    EXPECT_EQ(Name(Record(slot)), c.kept) << "a name is kept to its first 30 characters";
    EXPECT_EQ(Record(slot)->fPositiveStack, c.positiveStack) << c.stack;
    EXPECT_EQ(Record(slot)->fKindCode, 3);
  }
}

TEST_F(LanguageProcessSlots, AWaitingCreatorGoesOnOnlyOnceTheStartMarkIsCleared) {
  struct Case {
    int32_t slice;
    const char* order;
  };
  // The new process yields twice before it says it started: with a positive slice the creator waits.
  const Case cases[] = {{1, "yield;yield;started;created;"}, {-1, "yield;created;"}};
  for (const Case& c : cases) {
    trace.clear();
    // With slice 1 the creator comes back only after "started;". With -1 it comes back at the
    // first yield, so the trace is read before the second "yield;". The first case's process still
    // lives then, but its loop writes nothing.
    Create([] {
      trace += "yield;";
      YieldToScheduler();
      trace += "yield;";
      YieldToScheduler();
      trace += "started;";
      LanguageProcessStarted();
      for (;;) YieldToScheduler();
    }, c.slice);
    trace += "created;";
    EXPECT_EQ(trace, c.order) << "slice " << c.slice;
  }
}

TEST_F(LanguageProcessSlots, AProcessThatCannotStartAnswersZeroToItsWaitingCreator) {
  const int16_t slot = Create([] {
    LanguageProcessStartFailed();
    for (;;) YieldToScheduler();
  }, 1);
  EXPECT_EQ(slot, 0);
  // The failed process had slot 1, the first of the table, and its record can still be read there.
  EXPECT_EQ(Record(1)->fProcessNumber, 0) << "the record no longer names its process";
}

TEST_F(LanguageProcessSlots, ARecordWithoutAFiberBelongsToTheRunningProcess) {
  int16_t made = 0, inside = 0;
  const int16_t host = SpawnLanguage([&] {
    inside = CurrentProcessNumber();
    // A null procedure asks for the record alone, which takes the number of the process that is
    // running, here the host.
    made = NewLanguageProcess(nullptr, 1, 0x10000, reinterpret_cast<const unsigned char*>("\x04" "bare"), 0, -9);
    for (;;) YieldToScheduler();
  });
  ASSERT_GT(host, 0);
  ASSERT_GT(made, 0);
  EXPECT_EQ(Record(made)->fProcessNumber, inside);
  EXPECT_EQ(Record(made)->fKindCode, -9);
  EXPECT_EQ(ProcessCount(), 1) << "no fiber was made for it";
}

}  // namespace
