// The journal browser's rows on journals written record by record: one row per operation with its
// type, user, date and time and values, the row headers from the first number's low 32 bits, the
// chosen row's operation, and the rule that the rollback may start only with a row and a backup.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/porting/TbDateTime.h"
#include "services/backup/JournalBrowser.h"
#include "tests/TempFolder.h"

namespace {

// One record for WriteJournal to store. It has no length field because the length is taken from
// data, so the two cannot disagree. The tests fill it by position, so reordering the fields would
// change what they write.
struct Op {
  uint8_t kind;
  int16_t first;
  int32_t record;
  int16_t user;
  uint32_t time;
  std::string data;
};

// Builds the whole file in memory and writes it once. first is the number before the first
// operation: with first 40 and three operations plus one structure record, lastOperation ends at
// 43 and recordCount at 4.
void WriteJournal(const std::string& path, int64_t first, const std::vector<Op>& ops) {
  std::string bytes(kJournalHeaderSize, '\0');
  JournalHeader header;
  header.firstOperation = first;
  header.lastOperation = first;
  for (const Op& op : ops) {
    JournalRecordHead head;
    head.kind = op.kind;
    head.first = op.first;
    head.record = op.record;
    head.user = op.user;
    head.time = op.time;
    head.length = int32_t(op.data.size());
    uint8_t h[kJournalRecordHeadSize];
    EncodeJournalRecordHead(head, h);
    // Taken before the append, so it is where this record's head begins; after the loop it points
    // at the last record.
    header.lastRecordOffset = int32_t(bytes.size());
    bytes.append(reinterpret_cast<char*>(h), sizeof h).append(op.data);
    if (IsJournalOperation(op.kind)) ++header.lastOperation;
    ++header.recordCount;
  }
  // The header goes last into the bytes reserved at the front, because its counts and last offset
  // are known only after the loop.
  EncodeJournalHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // test opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

uint32_t Seconds(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second) {
  TbDateTimeRec date{year, month, day, hour, minute, second, 0};
  uint32_t seconds = 0;
  TbDateToSeconds(&date, &seconds);
  return seconds;
}

class JournalBrowserTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // Needs folder to be built already, so it must stay declared after it.
  std::string path = folder / "Data.Q9L";
};

TEST_F(JournalBrowserTest, EachOperationIsARowWithItsColumns) {
  const uint32_t at = Seconds(2026, 3, 14, 9, 5, 7);
  // The structure record sits between two operations on purpose: if it were counted, rows 2 and 3
  // would shift and the cases below would fail.
  WriteJournal(path, 40, {{kJournalNewRecord, 0, 11, 0, at, "abc"},
                          {kJournalStructure, 0, 0, 0, at, "tables"},
                          {kJournalModifiedRecord, 0, 12, 0, at + 61, "abcd"},
                          {kJournalDeletedRecord, 0, 11, 0, at + 3600, ""}});
  JournalBrowser browser;
  ASSERT_EQ(browser.Open(path), 0);
  EXPECT_EQ(browser.FirstNumber(), 40);
  ASSERT_EQ(browser.Count(), 3) << "the structure's record is not an operation";
  struct Case {
    int64_t row;
    int16_t kind;
    const char* text;
  };
  // Row 2 is 61 seconds after 09:05:07, which carries into the minute and gives 09:06:08. Rows 0
  // and 4 lie just outside the three rows and give empty text.
  const Case kCases[] = {{1, kJournalColumnOperation, "New record"},   {2, kJournalColumnOperation, "Modified record"},
                         {3, kJournalColumnOperation, "Deleted record"}, {1, kJournalColumnDate, "03/14/2026"},
                         {1, kJournalColumnTime, "09:05:07"},            {2, kJournalColumnTime, "09:06:08"},
                         {3, kJournalColumnTime, "10:05:07"},            {2, kJournalColumnRecord, "12"},
                         {2, kJournalColumnLength, "4"},                 {3, kJournalColumnLength, "0"},
                         {4, kJournalColumnOperation, ""},               {0, kJournalColumnOperation, ""}};
  for (const Case& c : kCases) EXPECT_EQ(browser.CellText(c.kind, c.row), c.text) << "row " << c.row << " kind " << c.kind;
  EXPECT_EQ(browser.RowHeader(1), "41");
}

TEST_F(JournalBrowserTest, RowHeadersTakeTheFirstNumbersLow32Bits) {
  // The low 32 bits are 7, so row 1 shows 8 and row 2 shows 9, while the operation of row 2 is
  // 12884901897.
  const int64_t first = (int64_t(3) << 32) + 7;
  WriteJournal(path, first, {{kJournalNewRecord, 0, 1, 0, 0, "x"}, {kJournalNewRecord, 0, 2, 0, 0, "y"}});
  JournalBrowser browser;
  ASSERT_EQ(browser.Open(path), 0);
  EXPECT_EQ(browser.RowHeader(1), "8");
  EXPECT_EQ(browser.RowHeader(2), "9");
  browser.Select(2);
  EXPECT_EQ(browser.SelectedOperation(), first + 2) << "the operation keeps all 64 bits";
}

TEST_F(JournalBrowserTest, TheRollbackMayStartOnlyWithARowAndABackup) {
  WriteJournal(path, 0, {{kJournalNewRecord, 0, 1, 0, 0, "x"}, {kJournalNewRecord, 0, 2, 0, 0, "y"}});
  JournalBrowser browser;
  ASSERT_EQ(browser.Open(path), 0);
  EXPECT_FALSE(browser.MayIntegrate(true)) << "no row chosen";
  // Only two rows exist, so the choice stays at 0, which stands for no row.
  browser.Select(5);
  EXPECT_EQ(browser.SelectedRow(), 0) << "a row beyond the journal is refused";
  browser.Select(1);
  EXPECT_TRUE(browser.MayIntegrate(true));
  EXPECT_FALSE(browser.MayIntegrate(false)) << "no backup to restore";
  EXPECT_EQ(browser.SelectedOperation(), 1);
  // Choosing row 0 takes the choice back, and the operation returns to 0. With first 0 the
  // operations start at 1, so 0 cannot be mistaken for one of them.
  browser.Select(0);
  EXPECT_EQ(browser.SelectedOperation(), 0);
}

TEST_F(JournalBrowserTest, AMissingOrDamagedJournalLeavesNothingOpen) {
  JournalBrowser browser;
  EXPECT_NE(browser.Open(folder / "none.Q9L"), 0);
  EXPECT_FALSE(browser.IsOpen());
  EXPECT_EQ(browser.Count(), 0);
  // The same browser is used again, so a failed opening must also leave it closed when the file
  // exists but holds only five bytes.
  std::ofstream(path, std::ios::binary) << "short";
  EXPECT_NE(browser.Open(path), 0);
  EXPECT_FALSE(browser.IsOpen());
  EXPECT_EQ(browser.CellText(kJournalColumnOperation, 1), "");
}

}  // namespace
