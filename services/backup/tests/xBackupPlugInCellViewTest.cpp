// The journal browser's grid on journals written record by record: one row per operation with its
// type, user, date and time and values, the row headers from the first number's low 32 bits, the
// chosen row's operation, and the reader under it.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/porting/TbDateTime.h"
#include "server/shell/DataFileOpening.h"
#include "services/backup/xBackupPlugInCellView.h"
#include "toolbox/graphics/VShape.h"
#include "tests/TempFolder.h"

namespace {

// The fields of a record head plus its data bytes; the head's length is worked out from data when
// the record is written. Initialisers in the tests are positional, so a new field belongs at the
// end.
struct Op {
  uint8_t kind;
  int16_t first;
  int32_t record;
  int16_t user;
  uint32_t time;
  std::string data;
};

// Lays out a header, then each record's head followed directly by its data. Operations are
// numbered from first + 1, and records that are not operations raise recordCount but not
// lastOperation.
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
    // The size before appending is the offset of this record's head, so the value left after the
    // loop is that of the last record.
    header.lastRecordOffset = int32_t(bytes.size());
    bytes.append(reinterpret_cast<char*>(h), sizeof h).append(op.data);
    if (IsJournalOperation(op.kind)) ++header.lastOperation;
    ++header.recordCount;
  }
  // Overwrites the zero bytes reserved at the start. Encoding earlier would store counts that the
  // loop had not finished.
  EncodeJournalHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  std::ofstream(path, std::ios::binary) << bytes;
}

// Converts through the platform's own date routine, so the tests can state times as dates and
// compare them with the text the grid shows.
uint32_t Seconds(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second) {
  TbDateTimeRec date{year, month, day, hour, minute, second, 0};
  uint32_t seconds = 0;
  TbDateToSeconds(&date, &seconds);
  return seconds;
}

class BackupGridTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder / "Data.Q9L";
  // The grid's constructor takes the address of place, so place must be declared before grid.
  // Likewise path is built from folder.
  const VRect place{0, 0, 600, 200};
  xBackupPlugInCellView grid{nullptr, &place};
};

TEST_F(BackupGridTest, EachOperationIsARowWithItsColumns) {
  const uint32_t at = Seconds(2026, 3, 14, 9, 5, 7);
  WriteJournal(path, 40, {{kJournalNewRecord, 0, 11, 0, at, "abc"},
                          {kJournalStructure, 0, 0, 0, at, "tables"},
                          {kJournalModifiedRecord, 0, 12, 0, at + 61, "abcd"},
                          {kJournalDeletedRecord, 0, 11, 0, at + 3600, ""}});
  // Goes through the grid, which fills its reader; the checks that follow look at both, so they
  // also show that the two agree.
  ASSERT_EQ(grid.ReadJournalFile(path), 0);
  EXPECT_EQ(grid.GetFirstNumber(), 40);
  EXPECT_EQ(grid.GetReader().GetFirstNumber(), 40);
  ASSERT_EQ(grid.GetReader().GetCount(), 3) << "the structure's record is not an operation";
  EXPECT_EQ(grid.GetRowCount(), 3);
  JournalRecord record;
  // The reader is asked by operation number, not by row: 42 is 40 + 2, the modified record of row
  // 2. The structure record before it takes no number.
  ASSERT_TRUE(grid.GetReader().GetOperation(42, &record));
  EXPECT_EQ(record.head.record, 12);
  EXPECT_EQ(grid.GetReader().GetData(42), std::vector<uint8_t>({'a', 'b', 'c', 'd'}));
  EXPECT_FALSE(grid.GetReader().GetOperation(40, &record)) << "the first number is before the first operation";
  // Columns 1 to 5 are the kinds 1 to 5; the others are made simple columns of kinds 7 and 8.
  grid.ApplyColumnChoice(1, xBackupPlugInCellView::kMenuAddField, 0);
  // Both columns are added before either gets its kind, since the next two calls address them as
  // columns 6 and 7.
  grid.ApplyColumnChoice(1, xBackupPlugInCellView::kMenuAddField, 0);
  grid.ApplyColumnChoice(6, xBackupPlugInCellView::kMenuKind, kBackupColumnRecord);
  grid.ApplyColumnChoice(7, xBackupPlugInCellView::kMenuKind, kBackupColumnLength);
  struct Case {
    int64_t row;
    int16_t kind;
    const char* text;
  };
  const Case kCases[] = {{1, kBackupColumnOperation, "New record"},   {2, kBackupColumnOperation, "Modified record"},
                         {3, kBackupColumnOperation, "Deleted record"}, {1, kBackupColumnDate, "03/14/2026"},
                         {1, kBackupColumnTime, "09:05:07"},            {2, kBackupColumnTime, "09:06:08"},
                         {3, kBackupColumnTime, "10:05:07"},            {2, kBackupColumnRecord, "12"},
                         {2, kBackupColumnLength, "4"},                 {3, kBackupColumnLength, "0"},
                         {4, kBackupColumnOperation, ""},               {0, kBackupColumnOperation, ""}};
  // CellText takes a column number, while the cases name kinds. Kinds 1 to 5 are their own
  // columns; kind 7 is in column 6 and kind 8 in column 7, hence the minus one. Kind 6 has no
  // column here, so a case for it would read the wrong one.
  const auto columnOf = [](int16_t kind) { return kind <= kBackupGridColumns ? kind : kind - 1; };
  for (const Case& c : kCases)
    EXPECT_EQ(grid.CellText(columnOf(c.kind), c.row), c.text) << "row " << c.row << " kind " << c.kind;
  EXPECT_EQ(grid.RowHeader(1), "41");
}

TEST_F(BackupGridTest, RowHeadersTakeTheFirstNumbersLow32Bits) {
  // Only the header text is cut to 32 bits. Row 2 shows 9, though its operation is 3 * 2^32 + 9,
  // so code that needs the operation must not read it back from the header.
  const int64_t first = (int64_t(3) << 32) + 7;
  WriteJournal(path, first, {{kJournalNewRecord, 0, 1, 0, 0, "x"}, {kJournalNewRecord, 0, 2, 0, 0, "y"}});
  ASSERT_EQ(grid.ReadJournalFile(path), 0);
  EXPECT_EQ(grid.RowHeader(1), "8");
  EXPECT_EQ(grid.RowHeader(2), "9");
  grid.SelectRow(2);
  EXPECT_EQ(grid.GetSelectedOperation(), first + 2) << "the operation keeps all 64 bits";
}

TEST_F(BackupGridTest, AGridMadeClearsTheRollbackAskedOfTheNextOpening) {
  // Filled after the fixture has built its own grid, so only the construction of the second grid
  // below can empty it. The request is a global, and the test leaves it empty for those that
  // follow.
  gRollback = RollbackRequest{12, {"a", "b"}, "journal"};
  xBackupPlugInCellView other(nullptr, &place);
  EXPECT_EQ(gRollback.operation, 0);
  EXPECT_TRUE(gRollback.segmentPaths.empty());
  EXPECT_TRUE(gRollback.journalPath.empty());
}

TEST_F(BackupGridTest, TheChosenRowIsAnOperationOfTheJournal) {
  WriteJournal(path, 0, {{kJournalNewRecord, 0, 1, 0, 0, "x"}, {kJournalNewRecord, 0, 2, 0, 0, "y"}});
  ASSERT_EQ(grid.ReadJournalFile(path), 0);
  EXPECT_EQ(grid.GetSelectedOperation(), 0) << "no row chosen";
  // The journal has two rows, so 5 is out of range and the choice stays at 0.
  grid.SelectRow(5);
  EXPECT_EQ(grid.GetSelectedRow(), 0) << "a row beyond the journal is refused";
  grid.SelectRow(1);
  EXPECT_EQ(grid.GetSelectedOperation(), 1);
  // Even the same file drops the choice, so a row chosen earlier cannot end up naming an operation
  // of newly read contents.
  ASSERT_EQ(grid.ReadJournalFile(path), 0);
  EXPECT_EQ(grid.GetSelectedOperation(), 0) << "reading the journal again forgets the choice";
}

TEST_F(BackupGridTest, AMissingOrDamagedJournalLeavesNothingOpen) {
  EXPECT_NE(grid.ReadJournalFile(folder / "none.Q9L"), 0);
  EXPECT_FALSE(grid.GetReader().IsOpen());
  EXPECT_EQ(grid.GetReader().GetCount(), 0);
  // A file that exists but holds five bytes must fail like the missing one, on the same grid.
  std::ofstream(path, std::ios::binary) << "short";
  EXPECT_NE(grid.ReadJournalFile(path), 0);
  EXPECT_FALSE(grid.GetReader().IsOpen());
  EXPECT_EQ(grid.GetRowCount(), 0);
  // The kind serves directly as the column number here, which works because the operation kind is
  // also column 1.
  EXPECT_EQ(grid.CellText(kBackupColumnOperation, 1), "");
  // ReadJournal takes no path and relies on a journal in use; the test sets none up, and the
  // failed readings above do not provide one.
  EXPECT_EQ(grid.ReadJournal(), 208) << "no journal in use";
}

}  // namespace
