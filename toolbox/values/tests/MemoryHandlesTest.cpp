/*
 * Checks the wrappers around the memory layer's handles: creating, resizing, filling, duplicating,
 * disposing, converting to and from length-prefixed strings, and locking for a scope. The wrappers
 * report through the global LastMemError, so several tests first put a known value there to prove
 * that a call did or didn't write it. MemoryBudget makes allocations fail on demand, and each test
 * disposes of the handles it made.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/MemoryBudget.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbErrors.h"

namespace {

TEST(MemoryHandles, NegativeSizeAnswersNullWithTheLayersError) {
  LastMemError = 0;
  EXPECT_EQ(NewMemHandle(-1), nullptr);
  EXPECT_EQ(LastMemError, TbMemError());
  EXPECT_NE(LastMemError, 0);
}

TEST(MemoryHandles, EveryWrapperStoresItsOutcome) {
  TbHandle h = NewMemHandle(10);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LastMemError, 0);
  EXPECT_EQ(SetMemHandleSize(h, 20), 0);
  EXPECT_EQ(TbGetHandleSize(h), 20);
  EXPECT_EQ(DisposeMemHandle(h), 0);
  // Disposing of the same handle again is deliberate: the answer has to be the layer's error, and
  // LastMemError has to hold the same value.
  EXPECT_EQ(DisposeMemHandle(h), kTbMemWZErr);
  EXPECT_EQ(LastMemError, kTbMemWZErr);
}

TEST(MemoryHandles, SetMemHandleSizeFilled) {
  TbHandle h = NewMemHandle(5);
  std::memset(*h, 0x11, 5);

  // 99 is a marker: only a call that stores its own result can turn it into 0.
  LastMemError = 99;
  SetMemHandleSizeFilled(h, 5, 0xAA);  // same size: nothing but the error
  EXPECT_EQ(LastMemError, 0);
  EXPECT_EQ(uint8_t((*h)[4]), 0x11);

  // Growing from 5 to 14 fills only the new bytes, 5 to 13; the old ones keep 0x11.
  SetMemHandleSizeFilled(h, 14, 0xAA);
  ASSERT_EQ(TbGetHandleSize(h), 14);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(uint8_t((*h)[i]), 0x11) << i;
  for (int i = 5; i < 14; ++i) EXPECT_EQ(uint8_t((*h)[i]), 0xAA) << i;

  // A third pattern, unlike both the old content and the fill byte, shows that the three bytes
  // left are the ones just written.
  std::memset(*h, 0x22, 14);
  SetMemHandleSizeFilled(h, 3, 0xAA);  // shrinking fills nothing
  EXPECT_EQ(TbGetHandleSize(h), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(uint8_t((*h)[i]), 0x22) << i;
  DisposeMemHandle(h);
}

TEST(MemoryHandles, DisposeThroughAVariableIsSafeTwice) {
  TbHandle h = NewMemHandle(4);
  DisposeMemHandleRef(&h);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(LastMemError, 0);
  LastMemError = 42;
  DisposeMemHandleRef(&h);  // a null variable is left alone, the error too
  EXPECT_EQ(LastMemError, 42);
}

TEST(MemoryHandles, DuplicatesCopyTheBytes) {
  TbHandle source = NewMemHandle(6);
  std::memcpy(*source, "abcdef", 6);
  using Duplicator = void (*)(TbHandle, TbHandle*);
  // The explicit conversions give the list one element type to loop over.
  // DuplicateMemHandleChecked returns a result and doesn't fit that type, so it is checked after
  // the loop.
  for (Duplicator duplicate : {Duplicator(DuplicateMemHandle), Duplicator(DuplicateMemHandleQuiet),
                               Duplicator(DuplicateMemHandleAlt)}) {
    TbHandle copy = nullptr;
    duplicate(source, &copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(LastMemError, 0);
    EXPECT_EQ(TbGetHandleSize(copy), 6);
    EXPECT_EQ(std::memcmp(*copy, "abcdef", 6), 0);
    DisposeMemHandle(copy);
  }
  TbHandle copy = nullptr;
  EXPECT_TRUE(DuplicateMemHandleChecked(source, &copy));
  EXPECT_EQ(std::memcmp(*copy, "abcdef", 6), 0);
  DisposeMemHandle(copy);
  DisposeMemHandle(source);
}

TEST(MemoryHandles, DuplicatingAnEmptyHandleGivesAnEmptyCopy) {
  TbHandle empty = NewMemHandle(0);
  TbHandle copy = nullptr;
  DuplicateMemHandle(empty, &copy);
  // An empty source gives a real handle of size 0. Null is kept for failure, so callers can tell
  // the two apart.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TbGetHandleSize(copy), 0);
  EXPECT_EQ(LastMemError, 0);
  DisposeMemHandle(copy);
  EXPECT_TRUE(DuplicateMemHandleChecked(empty, &copy));
  EXPECT_EQ(TbGetHandleSize(copy), 0);
  DisposeMemHandle(copy);
  DisposeMemHandle(empty);
}

TEST(MemoryHandles, DuplicatingNothingFails) {
  // A non-null start value, never dereferenced, proves that the failing call itself writes the
  // null.
  TbHandle copy = reinterpret_cast<TbHandle>(1);
  DuplicateMemHandle(nullptr, &copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_NE(LastMemError, 0);
  EXPECT_FALSE(DuplicateMemHandleChecked(nullptr, &copy));
  EXPECT_EQ(copy, nullptr);
}

TEST(MemoryHandles, FailedDuplicateLeavesNullAndTheError) {
  TbHandle source = NewMemHandle(4000);
  // The source is allocated before the budget starts, so only the 4000-byte copies run into the
  // limit of 1000.
  MemoryBudget budget(1000);
  TbHandle copy = reinterpret_cast<TbHandle>(1);
  DuplicateMemHandleQuiet(source, &copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(LastMemError, kTbMemFullErr);
  EXPECT_FALSE(DuplicateMemHandleChecked(source, &copy));
  EXPECT_EQ(copy, nullptr);
  DuplicateMemHandle(source, &copy);
  EXPECT_EQ(copy, nullptr);
  DisposeMemHandle(source);
}

TEST(MemoryHandles, QuietRequestsSetTheFlagBackToOne) {
  // Starting from 0 shows that the flag ends as 1 whatever it was before; the earlier value is not
  // restored.
  LowMemoryHandlerEnabled = 0;
  TbHandle h = NewMemHandleQuiet(8);
  EXPECT_EQ(LowMemoryHandlerEnabled, 1);
  LowMemoryHandlerEnabled = 0;
  SetMemHandleSizeQuiet(h, 16);
  EXPECT_EQ(LowMemoryHandlerEnabled, 1);
  LowMemoryHandlerEnabled = 0;
  TbHandle copy = nullptr;
  DuplicateMemHandleQuiet(h, &copy);
  EXPECT_EQ(LowMemoryHandlerEnabled, 1);
  DisposeMemHandle(copy);
  DisposeMemHandle(h);
}

TEST(MemoryHandles, HandleFromPStringAndBack) {
  const unsigned char text[] = "\x05hello";
  TbHandle h = nullptr;
  int16_t length = 0;
  NewHandleFromPString(text, &h, &length);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(TbGetHandleSize(h), 5);
  EXPECT_EQ(std::memcmp(*h, "hello", 5), 0);

  unsigned char back[256];
  // The length is the smallest of three: the count asked for, the size of the block and 255. The
  // calls here give 3, then 5 for a request of 40, then 255 for 600.
  PStringFromHandle(&h, 3, back);
  EXPECT_EQ(back[0], 3);
  EXPECT_EQ(std::memcmp(back + 1, "hel", 3), 0);
  PStringFromHandle(&h, 40, back);  // never more than the block holds
  EXPECT_EQ(back[0], 5);
  DisposeMemHandle(h);

  TbHandle big = NewMemHandle(600);
  std::memset(*big, 'x', 600);
  PStringFromHandle(&big, 600, back);  // nor more than a length byte can say
  EXPECT_EQ(back[0], 255);
  DisposeMemHandle(big);
}

TEST(MemoryHandles, HandleStateSaverPutsTheStateBack) {
  TbHandle h = NewMemHandle(4);
  {
    HandleStateSaver guard(h);
    EXPECT_TRUE(TbHGetState(h) & kTbHandleLocked);
    {
      // The inner guard finds the handle already locked and saves that state, so putting it back
      // leaves the lock in place for the outer guard.
      HandleStateSaver inner(h);
      EXPECT_TRUE(TbHGetState(h) & kTbHandleLocked);
    }
    EXPECT_TRUE(TbHGetState(h) & kTbHandleLocked) << "only the outermost guard unlocks";
  }
  EXPECT_FALSE(TbHGetState(h) & kTbHandleLocked);

  // Here the lock was set before the guard, so the guard must not clear it: both the locked and
  // the purgeable bit have to come back.
  TbHLock(h);
  TbHPurge(h);
  {
    HandleStateSaver guard(h);
  }
  EXPECT_EQ(TbHGetState(h), kTbHandleLocked | kTbHandlePurgeable);
  TbHSetState(h, 0);

  // A guard given a null handle does nothing, and Restore may still be called on it.
  HandleStateSaver none;
  none.SaveAndLock(nullptr);
  none.Restore();
  DisposeMemHandle(h);
}

}  // namespace
