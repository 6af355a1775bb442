// The journal of data operations as a file: records written as they come, a transaction's only
// once validated and all together, the layout read back, a record cut short by a crash left out and
// cut away when the journal is opened again, and a transaction left open closed with a cancel mark.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/porting/TbFiles.h"
#include "server/index/Journal.h"
#include "tests/TempFolder.h"

namespace {

class JournalTest : public ::testing::Test {
 protected:
  // The operation number is set before the journal is created, because a new journal takes it as
  // its first: the first record written is then 101.
  void SetUp() override {
    path = folder / "Data.Q9L";
    TbPathToFileSpec(path.c_str(), &spec);
    SetJournalCurrentOperation(100);
    ASSERT_EQ(OpenJournal(&spec), 0);
  }
  void TearDown() override { CloseJournal(); }

  // Reads through a separate reader on the path, so the result is what has reached the file, not
  // what the journal still holds in memory. Reading ends at the first record that isn't whole.
  std::vector<JournalRecord> ReadAll(JournalHeader* header = nullptr) {
    JournalReader reader;
    EXPECT_EQ(reader.Open(path), 0);
    if (header) *header = reader.Header();
    std::vector<JournalRecord> out;
    JournalRecord r;
    while (reader.Next(&r)) out.push_back(r);
    return out;
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on and is still marked as
  // failed.
  static void Save(int16_t table, int32_t record, const std::string& data) {
    ASSERT_EQ(JournalWrite(kJournalNewRecord, table, record, data.data(), int32_t(data.size())), 0);
  }
  // Marks use transaction number 0, repeated as two zero bytes of data.
  static void Mark(uint8_t kind) {
    const uint8_t process[2] = {0, 0};
    ASSERT_EQ(JournalWrite(kind, 0, 0, process, 2), 0);
  }

  TempFolder folder;
  std::string path;
  TbFileSpec spec{};
};

TEST_F(JournalTest, OperationsAreNumberedFromTheJournalsFirst) {
  Save(1, 0, "first");
  ASSERT_EQ(JournalWrite(kJournalModifiedRecord, 1, 0, "second", 6), 0);
  ASSERT_EQ(JournalWrite(kJournalDeletedRecord, 2, 7, nullptr, 0), 0);
  EXPECT_EQ(JournalCurrentOperation(), 103);
  CloseJournal();
  JournalHeader header;
  const std::vector<JournalRecord> records = ReadAll(&header);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(header.firstOperation, 100);
  EXPECT_EQ(header.lastOperation, 103);
  EXPECT_EQ(header.recordCount, 3);
  // The header points at the start of the last record, not at the end of the file.
  EXPECT_EQ(header.lastRecordOffset, records[2].offset);
  EXPECT_EQ(records[0].operation, 101);
  EXPECT_EQ(records[0].head.kind, kJournalNewRecord);
  EXPECT_EQ(records[0].head.first, 1);
  EXPECT_EQ(std::string(records[1].data.begin(), records[1].data.end()), "second");
  EXPECT_EQ(records[2].head.first, 2);
  EXPECT_EQ(records[2].head.record, 7);
  EXPECT_TRUE(records[2].data.empty());
  // Big-endian on disk: the signature's first byte and the count's last.
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), size_t(kJournalHeaderSize + 4));
  // The record count opens the header, so a count of 3 is stored as 00 00 00 03 and its low byte
  // is at offset 3.
  EXPECT_EQ(uint8_t(bytes[3]), 3);
  EXPECT_EQ(uint8_t(bytes[kJournalHeaderSize]), 0x04);
  EXPECT_EQ(uint8_t(bytes[kJournalHeaderSize + 3]), 0x99);
}

// Start, save and validation take 101 to 103. The cancelled and the failed transactions leave
// neither records nor used numbers behind, so the save after them is 104.
TEST_F(JournalTest, ATransactionReachesTheFileWholeOnceValidated) {
  Mark(kJournalStartTransaction);
  Save(1, 5, "inside");
  EXPECT_EQ(ReadAll().size(), 0u) << "nothing before the validation";
  Mark(kJournalValidateTransaction);
  EXPECT_EQ(ReadAll().size(), 3u);
  Mark(kJournalStartTransaction);
  Save(1, 6, "cancelled");
  Mark(kJournalCancelTransaction);
  Mark(kJournalStartTransaction);
  Save(1, 7, "failed");
  // Ends the open transaction as a failure: its waiting records are dropped, and the next save is
  // written directly instead of joining them.
  JournalFlushProcessActions(true);
  Save(1, 8, "after");
  const std::vector<JournalRecord> records = ReadAll();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].head.kind, kJournalStartTransaction);
  EXPECT_EQ(records[1].head.record, 5);
  EXPECT_EQ(records[2].head.kind, kJournalValidateTransaction);
  EXPECT_EQ(records[3].head.record, 8);
  EXPECT_EQ(JournalCurrentOperation(), 104);
}

TEST_F(JournalTest, AnUnfinishedRecordIsCutWhenTheJournalOpensAgain) {
  Save(1, 0, "whole");
  Save(1, 1, "cut short by a crash");
  CloseJournal();
  const auto size = std::filesystem::file_size(path);
  // Removes the last 5 bytes of the second record's data. Its head is still whole and announces
  // more data than the file holds.
  std::filesystem::resize_file(path, size - 5);
  EXPECT_EQ(ReadAll().size(), 1u) << "the reader stops before it";
  ASSERT_EQ(OpenJournal(&spec), 0);
  // The number comes from the whole records found in the file, not from the 102 reached before the
  // close, so the next save takes 102 again.
  EXPECT_EQ(JournalCurrentOperation(), 101);
  Save(1, 2, "next");
  CloseJournal();
  const std::vector<JournalRecord> records = ReadAll();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].operation, 102);
  EXPECT_EQ(records[1].head.record, 2);
}

TEST_F(JournalTest, ATransactionLeftOpenIsClosedByACancelMark) {
  Mark(kJournalStartTransaction);
  Save(1, 3, "validated half");
  Mark(kJournalValidateTransaction);
  CloseJournal();
  // A crash in the middle of the transaction's write: its last record is gone.
  const std::vector<JournalRecord> whole = ReadAll();
  // The third record is the validation mark. Cutting at its offset leaves the start mark and the
  // save, with nothing to close the transaction.
  std::filesystem::resize_file(path, uintmax_t(whole[2].offset));
  ASSERT_EQ(OpenJournal(&spec), 0);
  CloseJournal();
  const std::vector<JournalRecord> records = ReadAll();
  ASSERT_EQ(records.size(), 3u);
  // Opening the journal adds the mark by itself; no record is written between the open and the
  // close.
  EXPECT_EQ(records[2].head.kind, kJournalCancelTransaction);
}

}  // namespace
