// Selections in their three forms, named selections and the temporary files they use.
#include "toolbox/values/InterprocessPrefix.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Selections.h"
#include "server/engine/TemporaryFiles.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/RecordDeletion.h"
#include "toolbox/values/MemoryHandles.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

// Checks how a table's selection is stored and read back: as an array of record numbers, as a
// bitmap, or paged to a temporary file. The tests fill table 1, change its selection through
// engine calls, then read it by position and look at the form flags in the table's state. Named
// selections are built from that same selection, so cutting, copying and using one is checked by
// what the table then holds. Tests that change the memory budget, the interprocess prefix or the
// current process set them back before they end.
class SelectionsTest : public EngineFixture {
 protected:
  // The tests count on record numbers running from 0. Unloading at the end keeps the record saved
  // last from staying current.
  void Records(int count) {
    for (int i = 0; i < count; ++i) SaveNew(1, Bytes("r"));
    EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
  }
  std::vector<int32_t> Numbers(int16_t table) {
    std::vector<int32_t> numbers;
    for (int32_t p = 0; p < TableState(table)->selectionCount; ++p) numbers.push_back(SelectionGetRecord(p, table));
    return numbers;
  }
};

TEST_F(SelectionsTest, AllRecordsMakeABitmapSelectionWithoutTheDeletedOnes) {
  Records(100);
  ASSERT_TRUE(DeleteRecord(1, 40, true, false));
  SelectAllRecords(1);
  const TableSelectionState* s = TableState(1);
  EXPECT_TRUE(s->bitmap);
  EXPECT_EQ(s->selectionCount, 99);
  EXPECT_EQ(s->leadingFullBits, 32) << "the first word is full, the second holds record 40";
  // Below the gap, position and record number agree. From position 40 on the number is one higher,
  // so the last position, 98, gives record 99, and position 99 is past the end.
  EXPECT_EQ(SelectionGetRecord(39, 1), 39);
  EXPECT_EQ(SelectionGetRecord(40, 1), 41);
  EXPECT_EQ(SelectionGetRecord(98, 1), 99);
  EXPECT_EQ(SelectionGetRecord(99, 1), -1);
  EXPECT_EQ(s->currentRecord, 0) << "the first record becomes current";
}

TEST_F(SelectionsTest, AnArraySelectionGrowsInStepsOf512Bytes) {
  Records(3);
  SelectOneRecord(1, 2);
  EXPECT_EQ(CacheGetHandleSize(TableState(1)->selection), 8);
  ASSERT_EQ(SelectionSetCount(1, 200), 0);
  EXPECT_EQ(CacheGetHandleSize(TableState(1)->selection), 1024) << "the smallest multiple of 512 above 800";
  // Going from 200 positions back to one must keep the front: position 0 still holds record 2.
  ReduceSelection(1, 1);
  EXPECT_EQ(TableState(1)->selectionCount, 1);
  EXPECT_EQ(SelectionGetRecord(0, 1), 2);
  ASSERT_EQ(SelectionSetCount(1, 0), 0);
  EXPECT_EQ(TableState(1)->selectionCount, 0);
}

TEST_F(SelectionsTest, ASelectionThatMemoryCannotHoldGoesToItsFileAndAnswersTheSame) {
  Records(10);
  const int32_t count = 300000;
  std::vector<int32_t> numbers(static_cast<size_t>(count));
  // Position p holds p % 10, so the expected record can be worked out anywhere: 123457 gives 7 and
  // 299999 gives 9. Each number recurs 30000 times, which a bitmap could not express.
  for (int32_t i = 0; i < count; ++i) numbers[size_t(i)] = i % 10;
  ArrayToSelection(1, nullptr, 0, count, numbers.data());
  // The move to the file is asked for directly, so the test does not depend on memory running
  // short.
  ASSERT_EQ(SelectionToPagedFile(1, -1), 0);
  EXPECT_TRUE(TableState(1)->paged);
  EXPECT_EQ(SelectionGetRecord(123457, 1), 7);
  // Position 200000 held 0 before, so reading back 3 shows that the write reached the paged form.
  SelectionSetRecord(200000, 1, 3);
  EXPECT_EQ(SelectionGetRecord(200000, 1), 3);
  ASSERT_EQ(SelectionSetCount(1, count + 5000), 0) << "growing within the paged form";
  EXPECT_EQ(SelectionGetRecord(count + 4999, 1), 0) << "new positions are zeros";
  EXPECT_EQ(SelectionGetRecord(299999, 1), 9);
  ASSERT_EQ(SelectionSetCount(1, 0), 0);
  EXPECT_FALSE(TableState(1)->paged) << "emptied, the file is gone";
}

TEST_F(SelectionsTest, GrowingInLowMemorySwitchesToThePagedForm) {
  Records(10);
  const int64_t budget = TbGetMemoryBudget();
  // Only 200000 bytes are left above what is in use, while 10000000 positions of 4 bytes need
  // 40000000, so the growth cannot stay in memory.
  TbSetMemoryBudget(TbMemoryInUse() + 200000);
  AllocateCache(true, 16 * 1024);
  SelectOneRecord(1, 1);
  ASSERT_EQ(SelectionSetCount(1, 10000000), 0);
  TbSetMemoryBudget(budget);
  EXPECT_TRUE(TableState(1)->paged);
  EXPECT_EQ(SelectionGetRecord(0, 1), 1) << "the first position kept its number";
  SelectionSetRecord(9999999, 1, 5);
  EXPECT_EQ(SelectionGetRecord(9999999, 1), 5);
  // Emptying a paged selection also drops its file, so the test leaves none behind.
  SelectionSetCount(1, 0);
}

TEST_F(SelectionsTest, ACutNamedSelectionIsUsedOnce) {
  Records(5);
  // The numbers run downwards so that the check after the use shows the order was kept, not
  // rebuilt from record order.
  const int32_t chosen[] = {4, 2};
  ArrayToSelection(1, nullptr, 0, 2, chosen);
  ASSERT_EQ(CutNamedSelection(P("kept"), 1), 0);
  EXPECT_EQ(TableState(1)->selectionCount, 0) << "the cut empties the table's selection";
  EXPECT_EQ(UseNamedSelection(P("kept")), 1);
  EXPECT_EQ(Numbers(1), (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(TableState(1)->currentRecord, 4) << "the record at the position is loaded";
  // A missing name gives -1, and the reason is left as the pending error instead of being
  // returned.
  EXPECT_EQ(UseNamedSelection(P("kept")), -1);
  EXPECT_EQ(PendingEngineError(), kEngineNamedSelectionMissing);
}

TEST_F(SelectionsTest, ACopyStaysAndAPagedSelectionCannotBeCopied) {
  Records(5);
  SelectAllRecords(1);
  ASSERT_EQ(CopyNamedSelection(P("all"), 1), 0);
  SelectOneRecord(1, 3);
  EXPECT_EQ(UseNamedSelection(P("all")), 1);
  EXPECT_TRUE(TableState(1)->bitmap);
  EXPECT_EQ(TableState(1)->selectionCount, 5);
  EXPECT_EQ(UseNamedSelection(P("all")), 1) << "a copy can be used again";
  // The selection is just the five records that were copied a moment ago, so it is the paged form,
  // not the size, that makes the next copy fail with the memory error.
  SelectionToPagedFile(1, -1);
  EXPECT_EQ(CopyNamedSelection(P("paged"), 1), kEngineNoMemory);
  EXPECT_EQ(ClearNamedSelection(P("all")), 0);
  EXPECT_EQ(ClearNamedSelection(P("all")), kEngineNamedSelectionToClearMissing);
  SelectionSetCount(1, 0);
}

TEST_F(SelectionsTest, APagedNamedSelectionMovesWithItsFileAndComesBack) {
  Records(10);
  std::vector<int32_t> numbers(5000);
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = int32_t(i % 10);
  ArrayToSelection(1, nullptr, 0, int32_t(numbers.size()), numbers.data());
  ASSERT_EQ(SelectionToPagedFile(1, -1), 0);
  // The result is the number that completes the saved selection's name, "zzsel" and n. The table
  // itself is left with nothing selected.
  const int32_t n = SaveSelectionTemporarily(1);
  EXPECT_EQ(TableState(1)->selectionCount, 0);
  // The saved selection is read by name while the table's own is empty. The handle belongs to the
  // caller, who disposes of it.
  TbHandle copy = SelectionToArray(1, P(("zzsel" + std::to_string(n)).c_str()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(reinterpret_cast<int32_t*>(*copy)[4321], 1);
  DisposeMemHandle(copy);
  RestoreSelectionTemporarily(n);
  EXPECT_TRUE(TableState(1)->paged);
  EXPECT_EQ(SelectionGetRecord(4999, 1), 9);
  SelectionSetCount(1, 0);
}

TEST_F(SelectionsTest, InterprocessNamesAreSharedAndOthersBelongToTheirProcess) {
  Records(3);
  unsigned char saved[256];
  std::memcpy(saved, InterprocessPrefix, 256);
  // Three bytes are copied: the length byte and the two characters of the prefix.
  std::memcpy(InterprocessPrefix, P("<>"), 3);
  SelectOneRecord(1, 1);
  ASSERT_EQ(CopyNamedSelection(P("<>shared"), 1), 0);
  ASSERT_EQ(CopyNamedSelection(P("mine"), 1), 0);
  // Both copies were made before this switch, so from process 7 only the name with the prefix can
  // be found.
  SetCurrentProcessForContext(7);
  bool interprocess = false;
  EXPECT_NE(FindNamedSelection(P("<>shared"), &interprocess), nullptr);
  EXPECT_TRUE(interprocess);
  EXPECT_EQ(FindNamedSelection(P("mine"), &interprocess), nullptr);
  SetCurrentProcessForContext(0);
  ClearNamedSelection(P("<>shared"));
  std::memcpy(InterprocessPrefix, saved, 256);
}

TEST_F(SelectionsTest, TemporaryFilesLieInAPrivateFolderUnderNumberedNames) {
  const std::string folder = TemporaryFolderPath();
  ASSERT_FALSE(folder.empty());
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "only the server reaches it";
  const int fd = CreateTemporaryFile("../../etc/escape.1");
  ASSERT_GE(fd, 0);
  close(fd);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().rfind("f", 0), 0u) << "a client's name never reaches the disk";
  EXPECT_FALSE(std::filesystem::exists(folder + "/../../etc/escape.1"));
  // A file put in the folder's place of the next number is not followed nor replaced.
  const std::string trap = folder + "/f" + std::to_string(2);
  // The link waits under the number the next file should take. An ordinary open would succeed on
  // /dev/null, so a negative result shows that the existing entry was respected.
  std::filesystem::create_symlink("/dev/null", trap);
  EXPECT_LT(CreateTemporaryFile("next"), 0) << "created exclusively, never through a link";
  std::filesystem::remove(trap);
  // The file is deleted by the name it was created under, not by its numbered name on disk.
  DeleteTemporaryFile("../../etc/escape.1");
}

}  // namespace
