// The damage register in the structure's companion resource file.
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DamageRegister.h"
#include "server/engine/RecordCache.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/index/tests/ServerProcesses.h"

namespace {

// Gives each test its own companion file as the place of the register, and reads the register back
// from that file rather than from the engine's memory.
class DamageRegisterTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    companion = SpecOf("Structure.Q9R");
    SetDamageRegisterFiles(&companion, -1);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the register is detached while the base fixture is
    // still up.
    SetDamageRegisterFiles(nullptr, -1);
    EngineFixture::TearDown();
  }
  // The register resource's count and first slots, read back from the file.
  std::vector<int32_t> Read(TbTypeCode type, int16_t id, int32_t* count, bool* sound) {
    std::vector<int32_t> slots;
    // Opening a resource file makes it the current one, and TbGet1Resource looks only there. The
    // former current file is put back at the end, so the engine's own resource calls are not
    // redirected.
    const int16_t saved = TbCurResFile();
    const int16_t file = TbOpenResFileSpec(&companion, 1);
    // Without a file the answer is empty and `count` and `sound` keep the caller's values.
    if (file == -1) return slots;
    if (TbHandle h = TbGet1Resource(type, id)) {
      *sound = CheckRegisterResource(h, type);
      std::memcpy(count, *h + kRegisterFieldCount, 4);
      int32_t capacity = 0;
      std::memcpy(&capacity, *h + kRegisterFieldCapacity, 4);
      // The capacity comes from the file, so the loop is also bounded by 60; the registers read
      // here have 50 and 10 slots, which fit whole. Slot 3, for example, lies 12 bytes after the
      // head.
      for (int32_t i = 0; i < capacity && i < 60; ++i) {
        int32_t v;
        std::memcpy(&v, *h + kRegisterHeadSize + 4 * i, 4);
        slots.push_back(v);
      }
    }
    // The slots are copied out by now: closing the file releases the resource's handle.
    TbCloseResFile(file);
    TbUseResFile(saved);
    return slots;
  }
  TbFileSpec companion{};
};

TEST_F(DamageRegisterTest, TheSameRecordTwiceKeepsOneSlotAndCountsTwice) {
  RegisterDamagedRecord(2, 17);
  RegisterDamagedRecord(2, 17);
  int32_t count = 0;
  bool sound = false;
  const std::vector<int32_t> slots = Read(kRegisterRecordsType, 2, &count, &sound);
  ASSERT_EQ(slots.size(), 50u);
  EXPECT_TRUE(sound);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(slots[0], 17);
  // The second registration found 17 in slot 0 and took no further slot; -1 marks a slot not in
  // use.
  EXPECT_EQ(slots[1], -1);
  int32_t all = 0;
  // Id 0 is the summary over the tables; the other ids are table numbers.
  Read(kRegisterRecordsType, 0, &all, &sound);
  EXPECT_EQ(all, 2) << "the summary counts every registration";
}

TEST_F(DamageRegisterTest, The51stDistinctRecordIsCountedButNotListed) {
  for (int32_t n = 0; n < 51; ++n) RegisterDamagedRecord(1, 100 + n);
  int32_t count = 0;
  bool sound = false;
  const std::vector<int32_t> slots = Read(kRegisterRecordsType, 1, &count, &sound);
  EXPECT_EQ(count, 51);
  // The records are 100 to 150. Slots 0 to 49 take 100 to 149, so 150 finds no slot and only
  // raises the count to 51.
  EXPECT_EQ(slots.back(), 149);
  EXPECT_EQ(std::count(slots.begin(), slots.end(), 150), 0);
}

TEST_F(DamageRegisterTest, ADamagedRegisterIsReplacedByAFreshOne) {
  RegisterDamagedRecord(3, 5);
  {
    const int16_t saved = TbCurResFile();
    const int16_t file = TbOpenResFileSpec(&companion, 3);
    ASSERT_NE(file, -1);
    TbHandle h = TbGet1Resource(kRegisterRecordsType, 3);
    ASSERT_NE(h, nullptr);
    (*h)[kRegisterHeadSize + 40] ^= 1;  // the checksum no longer matches
    // Without the changed mark the write would leave the file as it was, and the next registration
    // would meet an intact register.
    TbChangedResource(h);
    TbWriteResource(h);
    TbCloseResFile(file);
    TbUseResFile(saved);
  }
  RegisterDamagedRecord(3, 9);
  int32_t count = 0;
  bool sound = false;
  const std::vector<int32_t> slots = Read(kRegisterRecordsType, 3, &count, &sound);
  EXPECT_TRUE(sound);
  // One, not two: the count of the damaged register is dropped together with its record 5.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(slots[0], 9) << "only the new item";
}

TEST_F(DamageRegisterTest, RecordsOfATransactionAndIndexesWithoutTheFileAreNotRegistered) {
  // The number lies beyond the sixteen million a table can have, as those given out inside a
  // transaction do.
  RegisterDamagedRecord(1, 18000001);
  RegisterDamagedIndex(4);  // the file is not made for an index
  int32_t count = -1;
  bool sound = false;
  EXPECT_TRUE(Read(kRegisterRecordsType, 1, &count, &sound).empty());
  // A damaged record does make the file, after which the same index is accepted.
  RegisterDamagedRecord(1, 2);
  RegisterDamagedIndex(4);
  const std::vector<int32_t> indexes = Read(kRegisterIndexesType, 1, &count, &sound);
  ASSERT_EQ(indexes.size(), 10u);
  EXPECT_EQ(indexes[0], 4);
}

TEST_F(DamageRegisterTest, AProcessWaitsForThePutMarkForAsLongAsItIsHeld) {
  ServerProcesses processes;
  const int32_t n = SaveNew(1, Bytes("r"));
  TbHandle written = GetCachedRecord(n, 1);
  // Plays a writer in the middle of writing the record's cached block; the mark stays until the
  // test clears it.
  SetCacheBlockBeingWritten(written);
  bool firstDone = false, secondDone = false;
  ServerProcesses::Spawn([&] {
    TbHandle block = CacheNewHandleClear(kCachedRecordHead + 1, kCacheBlockTable);
    PutCachedRecord(n, 1, block);  // waits while the writer writes the old block, holding the mark
    firstDone = true;
  });
  ServerProcesses::Spawn([&] {
    TbHandle block = CacheNewHandleClear(kCachedRecordHead + 1, kCacheBlockTable);
    // Another record than the one being written, yet this put waits too: the mark holds up every
    // put, not just those of its own block.
    PutCachedRecord(n + 1, 1, block);
    secondDone = true;
  });
  ServerProcesses::AdvanceTicks(1300);
  ServerProcesses::Passes(5);
  EXPECT_FALSE(firstDone);
  EXPECT_FALSE(secondDone) << "the mark is never taken from its holder, however long it waits";
  // Both processes must finish before the test returns, since they hold references to its local
  // variables.
  SetCacheBlockBeingWritten(nullptr);
  EXPECT_TRUE(ServerProcesses::PassUntil([&] { return firstDone && secondDone; }));
}

}  // namespace
