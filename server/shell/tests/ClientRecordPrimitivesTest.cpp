// The commands' record primitives in a client program against a real server: records made, filled
// and saved through the client's record buffer, selected, read at positions, found, changed and
// deleted on the server; the whole table listed with the selection and the current record kept;
// read-only access and the lock holder.
#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "language/commands/DatabaseAccess.h"
#include "server/shell/tests/ClientOfTestServer.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Table 1 and field 1 are what the helpers below work on unless a table is passed, so a test that
// needs another table names it, as the count of table 2 does.
constexpr int16_t kTable = 1;
constexpr int16_t kField = 1;
const TestServerSettings kSettings{.fieldType = kFieldLong};

LangValue Long(int32_t value) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = value;
  return v;
}

// The current record's field, or -1 when it cannot be read.
int32_t CurrentValue(int16_t table = kTable) {
  // A failed read and a value that is not a long both come back as -1. That cannot be mistaken for
  // a stored value, because the numbers these tests save are positive.
  LangValue raw;
  if (!ReadCurrentField(table, kField, raw) || raw.tag != kLangLong) return -1;
  return raw.longValue;
}

class ClientRecordPrimitives : public ClientOfTestServer {
 protected:
  ClientRecordPrimitives() : ClientOfTestServer(kSettings) {}
  // A new record of the value saved: its number, or the negative error.
  static int32_t Create(int32_t value) {
    // A new record has no number until it is saved: it stands as kNewRecord first, and the real
    // number is read back after SaveRecord. Before the save, -1 tells that no new record became
    // current and -2 that the field could not be written.
    MakeNewRecord(kTable);
    if (CurrentRecordOf(kTable) != kNewRecord) return -1;
    if (!WriteCurrentField(kTable, kField, Long(value))) return -2;
    const int16_t error = SaveRecord(kTable);
    return error != 0 ? error : CurrentRecordOf(kTable);
  }
};

TEST_F(ClientRecordPrimitives, RecordsAreMadeSelectedReadChangedAndDeletedOnTheServer) {
  // The rest is about records kept by the server, so the test ends here if the program does not
  // count as a client of one.
  ASSERT_TRUE(RecordsOnClient());
  for (int32_t i = 0; i < 5; ++i) {
    // Record i gets (i + 1) * 10, so records 0 to 4 hold 10, 20, 30, 40 and 50. A wrong record
    // therefore shows as a wrong value.
    EXPECT_EQ(Create((i + 1) * 10), i);
    EXPECT_EQ(SelectionSizeOf(kTable), 1) << "a saved new record is the selection";
    EXPECT_EQ(GetSelectionRecordNumber(0, kTable), i);
    EXPECT_EQ(CurrentValue(), (i + 1) * 10) << "the buffer read after the save";
  }
  EXPECT_EQ(RecordCountOf(kTable), 5);
  EXPECT_EQ(RecordCountOf(2), 0);
  ASSERT_EQ(SelectEveryRecord(kTable), 5);
  // Selecting is followed by this step before the position and the current record are checked: the
  // first record, at position 0, is then the current one.
  FinishSelectionChange(kTable);
  EXPECT_EQ(SelectionPositionOf(kTable), 0);
  EXPECT_EQ(CurrentRecordOf(kTable), 0);
  EXPECT_EQ(CurrentValue(), 10);
  EXPECT_FALSE(CurrentRecordReadOnly(kTable));
  // The positions jump forwards and backwards, so reading the next record in line each time would
  // not pass.
  for (int32_t position : {4, 0, 3, 1, 2}) {
    SetSelectionPosition(kTable, position);
    LoadRecordAtPosition(kTable);
    EXPECT_EQ(GetSelectionRecordNumber(position, kTable), position);
    EXPECT_EQ(CurrentRecordOf(kTable), position) << "position " << position;
    EXPECT_EQ(CurrentValue(), (position + 1) * 10) << "position " << position;
  }
  // Positions count from 0, so 5 is the first one past a selection of five.
  SetSelectionPosition(kTable, 5);
  LoadRecordAtPosition(kTable);
  EXPECT_FALSE(HasCurrentRecord(kTable)) << "past the end no record is current";
  EXPECT_EQ(GetSelectionRecordNumber(5, kTable), kNoRecord);

  ASSERT_TRUE(LoadCurrentRecord(2, kTable));
  ASSERT_TRUE(WriteCurrentField(kTable, kField, Long(300)));
  EXPECT_EQ(SaveRecord(kTable), 0);
  EXPECT_EQ(SelectionSizeOf(kTable), 5) << "saving an existing record keeps the selection";
  // With the record unloaded, the load that follows has to fetch 300 again instead of finding it
  // in the buffer just saved.
  UnloadCurrentRecord(kTable);
  EXPECT_FALSE(HasCurrentRecord(kTable));
  ASSERT_TRUE(LoadCurrentRecord(2, kTable));
  EXPECT_EQ(CurrentValue(), 300) << "read back from the server";
  // Record 2 is the current one and holds the changed value; 3 and 0 are read while it stays
  // loaded.
  for (const auto& [record, value] : std::vector<std::pair<int32_t, int32_t>>{{2, 300}, {3, 40}, {0, 10}}) {
    LangValue stored;
    ASSERT_TRUE(ReadStoredField(kTable, record, kField, stored)) << "record " << record;
    // The unary plus hands EXPECT_EQ a plain number, where the bare member would be bound by
    // reference.
    EXPECT_EQ(+stored.longValue, value) << "record " << record << ", the current one or another";
  }
  EXPECT_EQ(CurrentRecordOf(kTable), 2) << "reading another record's stored values leaves the current one";
  EXPECT_GT(RecordLockHolder(kTable, 2), 0);

  // The whole table listed from a selection of two, the current record loaded: both kept.
  ReduceSelectionTo(kTable, 2);
  // The selection is now records 0 and 1, with record 1 current at position 1. The list of five
  // that follows must disturb none of these.
  ASSERT_TRUE(LoadCurrentRecord(1, kTable));
  SetSelectionPosition(kTable, 1);
  EXPECT_EQ(AllRecordNumbers(kTable), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(SelectionSizeOf(kTable), 2);
  EXPECT_EQ(SelectionPositionOf(kTable), 1);
  EXPECT_EQ(GetSelectionRecordNumber(1, kTable), 1);
  EXPECT_EQ(CurrentRecordOf(kTable), 1);
  EXPECT_EQ(CurrentValue(), 20);
  // 40 is held by record 3, and 41 by none, which gives -1.
  EXPECT_EQ(FindKeyRecord(kTable, kField, Long(40)), 3);
  EXPECT_EQ(FindKeyRecord(kTable, kField, Long(41)), -1);
  EXPECT_EQ(SelectionSizeOf(kTable), 2) << "a key looked up leaves the selection";

  EXPECT_EQ(SelectRecordsWithValue(kTable, kField, Long(300)), 1);
  EXPECT_EQ(GetSelectionRecordNumber(0, kTable), 2);
  // Record 4 has the highest number, so after its deletion the live list further down ends at
  // record 3 with four true entries.
  EXPECT_EQ(DeleteRecordNumber(kTable, 4), 0);
  EXPECT_NE(DeleteRecordNumber(kTable, 4), 0) << "deleted already";
  EXPECT_EQ(RecordCountOf(kTable), 4);
  EXPECT_FALSE(LoadCurrentRecord(4, kTable));
  EXPECT_EQ(LiveRecords(kTable), (std::vector<bool>{true, true, true, true}));
  ASSERT_EQ(SelectEveryRecord(kTable), 4);
  EmptySelection(kTable);
  EXPECT_EQ(SelectionSizeOf(kTable), 0);
  EXPECT_EQ(GetSelectionRecordNumber(0, kTable), kNoRecord);
}

TEST_F(ClientRecordPrimitives, ReadOnlyAccessAndLocksAreTheServers) {
  ASSERT_EQ(Create(7), 0);
  ASSERT_EQ(Create(8), 1);
  ASSERT_TRUE(LoadCurrentRecord(0, kTable));
  EXPECT_GT(RecordLockHolder(kTable, 0), 0) << "loaded read-write: this process holds it";
  // A second client with a session of its own, so that its locks compete with those of this
  // process.
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  // Word 8 of the reply tells the lock's state: 1 when another process has the record, 0 when the
  // caller got it.
  EXPECT_EQ(other.Load(kTable, 0).Word(8), 1) << "the other client sees it locked";
  UnloadCurrentRecord(kTable);
  EXPECT_EQ(RecordLockHolder(kTable, 0), 0);
  // The other client must take record 1 before this one loads it. The load below then still
  // succeeds, but read-only.
  ASSERT_EQ(other.Load(kTable, 1).Word(8), 0) << "the other client takes record 1";
  ASSERT_TRUE(LoadCurrentRecord(1, kTable));
  EXPECT_TRUE(CurrentRecordReadOnly(kTable)) << "held by the other client";
  EXPECT_NE(SaveRecord(kTable), 0) << "a record held elsewhere is not saved";
  UnloadCurrentRecord(kTable);
  // The access mode is set before the load because it decides whether loading takes the lock.
  SetTableReadOnlyAccess(kTable, true);
  ASSERT_TRUE(LoadCurrentRecord(0, kTable));
  EXPECT_TRUE(CurrentRecordReadOnly(kTable));
  EXPECT_EQ(RecordLockHolder(kTable, 0), 0) << "read-only access takes no lock";
  // Record 0 is free, the other client holding only record 1, so loading it again in read-write
  // mode gets the lock.
  SetTableReadOnlyAccess(kTable, false);
  ASSERT_TRUE(LoadCurrentRecord(0, kTable));
  EXPECT_FALSE(CurrentRecordReadOnly(kTable));
}

}  // namespace
