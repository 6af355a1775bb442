/*
 * Checks the change counters kept for each type and id, and the disposal of loaded blocks. A
 * caller remembers the last count it saw and compares it with the current one; a difference means
 * that the resource changed in between.
 */
#include <gtest/gtest.h>

#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/FileCodes.h"
#include "platform/porting/TbMemory.h"

namespace {

// The counters outlive a single test, so they are emptied before and after each one.
class PseudoResChanges : public ::testing::Test {
 protected:
  void SetUp() override { ResetResourceChanges(); }
  void TearDown() override { ResetResourceChanges(); }
};

TEST_F(PseudoResChanges, CountsEachTypeAndIdApart) {
  NoteResourceChange(kTypeForm, 3);
  NoteResourceChange(kTypeForm, 3);
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 3), 2);
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 4), 0);
  EXPECT_EQ(ResourceChangeCount(kTypeMethodCode, 3), 0) << "the same id under another type";
  NoteResourceChange(kTypeMethodCode, 3);
  EXPECT_EQ(ResourceChangeCount(kTypeMethodCode, 3), 1);
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 3), 2);
}

TEST_F(PseudoResChanges, ACallerSeesAChangeOnceAfterEachChange) {
  uint16_t seen = ResourceChangeCount(kTypeForm, 7);
  // seen is captured by reference and updated on every look, so a second look without a new change
  // answers false.
  auto changedSinceLastLook = [&seen] {
    const uint16_t now = ResourceChangeCount(kTypeForm, 7);
    const bool changed = now != seen;
    seen = now;
    return changed;
  };
  EXPECT_FALSE(changedSinceLastLook());
  NoteResourceChange(kTypeForm, 7);
  EXPECT_TRUE(changedSinceLastLook());
  EXPECT_FALSE(changedSinceLastLook());
  NoteResourceChange(kTypeForm, 7);
  EXPECT_TRUE(changedSinceLastLook());
}

TEST_F(PseudoResChanges, ManyKeysInOrderAndOutOfOrderAreAllFound) {
  // Ascending ids make the tree a list, negative ids and unsigned types test the key order.
  const TbTypeCode types[] = {kTypeForm, kTypeMethodCode, 0xFFFFFFF0u};
  // 1,000 ids under three types make 3,000 keys, each noted once.
  for (int id = -100; id < 900; ++id) {
    for (TbTypeCode type : types) NoteResourceChange(type, int16_t(id));
  }
  // Looks the keys up in another order than they went in: steps of 7 downwards, from 899 to -95.
  for (int id = 899; id >= -100; id -= 7) {
    for (TbTypeCode type : types) ASSERT_EQ(ResourceChangeCount(type, int16_t(id)), 1) << id;
  }
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 900), 0);
}

}  // namespace

namespace {

// The one disposal rule: the mark goes with the block, a block the caller keeps is only let go, and
// every disposal moves the change stamp.
TEST(LoadedBlocks, ADisposedBlockLosesItsHandOutMarkAndAKeptOneStays) {
  TbHandle loaded = TbNewHandle(8);
  ASSERT_NE(loaded, nullptr);
  HandOutPseudoResource(loaded);
  ASSERT_TRUE(WasPseudoResourceHandedOut(loaded));
  const uint64_t stamp = PseudoResourceChangeStamp();
  // loaded keeps the old address, since the call sets only block to null; after the disposal it
  // serves as a key to look up, not as a handle to follow.
  TbHandle block = loaded;
  DisposeLoadedBlock(&block);
  EXPECT_EQ(block, nullptr);
  EXPECT_FALSE(WasPseudoResourceHandedOut(loaded)) << "a later handle at that address is another one";
  EXPECT_GT(PseudoResourceChangeStamp(), stamp);

  TbHandle kept = TbNewHandle(8);
  ASSERT_NE(kept, nullptr);
  block = kept;
  // The second argument names the handle to keep. Here it equals the block, so the pointer is
  // cleared without freeing and the test disposes of the handle itself.
  DisposeLoadedBlock(&block, kept);
  EXPECT_EQ(block, nullptr) << "the entry lets it go";
  EXPECT_EQ(TbGetHandleSize(kept), 8) << "the caller's handle is not freed";
  TbDisposeHandle(kept);
  // A null block is accepted and stays null.
  TbHandle none = nullptr;
  DisposeLoadedBlock(&none);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
