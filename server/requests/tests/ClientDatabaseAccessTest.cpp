// The client database access against a real server: a client's process creates, finds, pages
// through, changes and deletes records on the server; two clients meet on one record's lock.
#include "app/connection/ClientDatabaseAccess.h"


#include "language/core/ClientRecords.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "tests/PassesWhile.h"

namespace {

// The packed record of the test server's one text field.
std::vector<uint8_t> Bytes(const std::string& text) { return Fields().Packed(text).bytes; }

// Each test gets a fixture object of its own, and with it a fresh server, so record numbers start
// again at 0. The numbers the tests expect rest on that.
class ClientDatabaseAccess : public ::testing::Test {
 protected:
  // A fatal failure here skips the test's body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  }
  // The client's table state and connections go before the server is stopped. Stop has to answer
  // 0, so a server that ends badly fails a test whose body passed.
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  TestServer server;
};

TEST_F(ClientDatabaseAccess, AProcessCreatesQueriesAndDeletesRecordsOnTheServer) {
  constexpr int kRecords = 150;  // three pages of the selection
  for (int i = 0; i < kRecords; ++i) {
    // kNewRecordMark in place of a record number starts a new record. Its number is read from the
    // table's state once the save has succeeded.
    ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
    ClientSetCurrentRecordContents(1, Bytes("record " + std::to_string(i)));
    ASSERT_EQ(ClientSaveCurrentRecord(1), 0) << i;
    EXPECT_EQ(ClientTable(1)->shared.record, i);
    ClientUnloadCurrentRecord(1);
  }
  EXPECT_EQ(ClientRecordsInTable(1), kRecords);
  EXPECT_EQ(ClientRecordsInTable(2), 0);
  EXPECT_EQ(ClientSelectAllRecords(1), kRecords);
  // With 64 positions a page, 150 records fill 64 + 64 + 22. The positions tried are the first and
  // last of each page: 0 and 63, 64 and 127, 128 and 149.
  for (int32_t pos : {0, 63, 64, 127, 128, 149}) {
    ASSERT_TRUE(ClientGoToSelectedRecord(1, pos)) << pos;
    // Nothing has been deleted yet, so position and record number agree and the contents follow
    // from the position.
    EXPECT_EQ(ClientTable(1)->record, Bytes("record " + std::to_string(pos))) << "position " << pos;
    EXPECT_FALSE(ClientTable(1)->shared.locked);
  }
  // Positions count from 0, so 150 is the first one outside. Asking for it must not add a page
  // either, as the next check still expects three.
  EXPECT_EQ(ClientSelectionRecordNumber(150, 1), kNoRecordNumber) << "past the end";
  EXPECT_EQ(ClientTable(1)->pages.size(), 3u) << "pages of 64 fetched once each";
  ASSERT_TRUE(ClientGoToSelectedRecord(1, 10));
  ClientSetCurrentRecordContents(1, Bytes("changed"));
  ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
  // Unloading first makes the contents checked below come from a new load and not from what was
  // just set.
  ClientUnloadCurrentRecord(1);
  ASSERT_TRUE(ClientLoadCurrentRecord(10, 1));
  EXPECT_EQ(ClientTable(1)->record, Bytes("changed"));
  EXPECT_EQ(ClientDeleteCurrentRecord(1), 0);
  EXPECT_EQ(ClientRecordsInTable(1), kRecords - 1);
  EXPECT_FALSE(ClientLoadCurrentRecord(10, 1)) << "deleted";
  EXPECT_NE(LastRequestError(), 0);
  // Positions 0 to 69 remain. Position 69 still gives record 69 although record 10 is gone:
  // deleting the current record did not move the later positions up, whereas
  // ClientDeleteSetRecords, tested further down, does close the gaps.
  ASSERT_TRUE(ClientSetSelectionSize(1, 70));
  EXPECT_EQ(ClientSelectionRecordNumber(69, 1), 69);
  EXPECT_EQ(ClientSelectionRecordNumber(70, 1), kNoRecordNumber);
  ASSERT_TRUE(ClientSelectSingleRecord(1, 42));
  EXPECT_EQ(ClientSelectionRecordNumber(0, 1), 42);
  // One call brings the counts of several tables up to date: table 1 has its single record, table
  // 2 an empty selection.
  ASSERT_TRUE(ClientRefreshSelectionInfo());
  EXPECT_EQ(ClientTable(1)->shared.count, 1);
  EXPECT_EQ(ClientTable(2)->shared.count, 0);
}

TEST_F(ClientDatabaseAccess, ARecordLockedByAnotherClientLoadsReadOnly) {
  ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 2));
  ClientSetCurrentRecordContents(2, Bytes("mine"));
  ASSERT_EQ(ClientSaveCurrentRecord(2), 0);
  // Read while the record is still current, because the number is needed after the unload.
  const int32_t n = ClientTable(2)->shared.record;
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  // Word 8 of the reply is 1 when another client holds the record and 0 when the load got write
  // access. The contents come in both cases.
  const Reply seen = other.Load(2, n);
  EXPECT_EQ(seen.Word(8), 1) << "locked elsewhere";
  EXPECT_EQ(seen.Contents(), "mine");
  // The save did not give the lock back. A holder is a positive number, and -1 means that nobody
  // holds the record.
  EXPECT_GT(ClientRecordLockHolder(2, n), 0);
  ClientUnloadCurrentRecord(2);
  EXPECT_EQ(ClientRecordLockHolder(2, n), -1) << "the lock was given back";
  // This load takes the lock for the other client, so from here on the roles are exchanged.
  EXPECT_EQ(other.Load(2, n).Word(8), 0);
  // Loading a locked record still answers true; only shared.locked tells that it is read-only. New
  // contents can be set locally, and the refusal comes with the save.
  ASSERT_TRUE(ClientLoadCurrentRecord(n, 2));
  EXPECT_TRUE(ClientTable(2)->shared.locked);
  ClientSetCurrentRecordContents(2, Bytes("not saved"));
  EXPECT_EQ(ClientSaveCurrentRecord(2), kRecordLockedElsewhere);
  ClientUnloadCurrentRecord(2);
  EXPECT_GT(ClientRecordLockHolder(2, n), 0) << "unloading a read-only record leaves the other's lock alone";
}

// The process bodies take no arguments and return nothing, so these variables carry the record
// number in and the findings out. The test reads them after the process has ended.
int32_t gRecordToLoad = kNoRecordNumber;
bool gLoadedWritable = false;
int32_t gCurrentSeen = 0;
void LoadAndEnd() {
  // Both parts are needed, since a read-only load also answers true.
  gLoadedWritable = ClientLoadCurrentRecord(gRecordToLoad, 2) && !ClientTable(2)->shared.locked;
}
// Loads nothing, so it sees the current record a process starts with.
void LookAndEnd() { gCurrentSeen = ClientTable(2)->shared.record; }

// Runs scheduler passes until the new process is gone and answers its number, or 0 if it is still
// alive when the passes stop. The name is a Pascal string: length byte 4, then the letters.
int16_t RunToItsEnd(LanguageProcessStart start) {
  const int16_t p = NewLanguageProcess(start, 4, 256 * 1024, reinterpret_cast<const unsigned char*>("\x04" "Once"));
  RunPassesWhile([&] { return ProcessIsAlive(p); }, false);
  return ProcessIsAlive(p) ? 0 : p;
}

// A process that loaded a record and ended gives its lock back on the server, and a new process of
// the same number starts with no current record.
TEST_F(ClientDatabaseAccess, AnEndedProcessGivesItsRecordBackAndLeavesNoCurrentRecord) {
  ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 2));
  ClientSetCurrentRecordContents(2, Bytes("held"));
  ASSERT_EQ(ClientSaveCurrentRecord(2), 0);
  gRecordToLoad = ClientTable(2)->shared.record;
  // The test's own lock has to go first, or the loading process would get the record read-only.
  ClientUnloadCurrentRecord(2);
  InitSchedulerSettings();
  // LoadAndEnd does not unload its record, so a free lock afterwards is the work of the process's
  // end.
  const int16_t loader = RunToItsEnd(LoadAndEnd);
  ASSERT_GT(loader, 0) << "the loading process ended";
  EXPECT_TRUE(gLoadedWritable);
  EXPECT_EQ(ClientRecordLockHolder(2, gRecordToLoad), -1) << "the ended process still locks the record";
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  EXPECT_EQ(other.Load(2, gRecordToLoad).Word(8), 0) << "another client loads it with write access";
  const int16_t next = RunToItsEnd(LookAndEnd);
  // Without the same number the next check would prove nothing about state left behind.
  ASSERT_EQ(next, loader) << "the new process reuses the number";
  EXPECT_EQ(gCurrentSeen, kNoRecordNumber) << "the new process sees the previous owner's record";
  DisposeSchedulerTables();
}

int32_t gStacked = kNoRecordNumber;
// Ends holding two records: gStacked, whose lock is kept on the stack, and the one after it, which
// is current.
void StackAndEnd() {
  if (ClientLoadCurrentRecord(gStacked, 2) && ClientKeepStackedLock(2, gStacked, true) == 0)
    ClientLoadCurrentRecord(gStacked + 1, 2);
}

// A process that ended with a record stacked has the server release the table for it: the lock it
// kept goes back with the rest.
TEST_F(ClientDatabaseAccess, AnEndedProcessGivesBackTheRecordItKeptStacked) {
  // On the fresh server these become records 0 and 1, which is why gStacked is 0 and the last
  // checks load 0 and 1.
  for (const char* contents : {"stacked", "loaded"}) {
    ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 2));
    ClientSetCurrentRecordContents(2, Bytes(contents));
    ASSERT_EQ(ClientSaveCurrentRecord(2), 0);
  }
  ClientUnloadCurrentRecord(2);
  gStacked = 0;
  InitSchedulerSettings();
  ASSERT_GT(RunToItsEnd(StackAndEnd), 0);
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  EXPECT_EQ(other.Load(2, 0).Word(8), 0) << "the stacked record is free again";
  EXPECT_EQ(other.Load(2, 1).Word(8), 0) << "so is the one it loaded";
  DisposeSchedulerTables();
}

// A position removed, a set's records deleted, the counts after arrays and the server's lists, as
// the client's access functions ask them.
TEST_F(ClientDatabaseAccess, PositionsSetsAndTheServersListsThroughTheClientsAccess) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
    ClientSetCurrentRecordContents(1, Bytes("n" + std::to_string(i)));
    ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
  }
  ClientUnloadCurrentRecord(1);
  ASSERT_EQ(ClientSelectAllRecords(1), 5);
  // The selection 0 1 2 3 4 becomes 1 2 3 4. Position 4 is then one past the end and is refused
  // below.
  EXPECT_EQ(ClientRemoveSelectionPosition(1, 0), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, 4) << "the size asked again";
  EXPECT_EQ(ClientSelectionRecordNumber(0, 1), 1);
  EXPECT_EQ(ClientRemoveSelectionPosition(1, 4), kBadRequestData);
  EXPECT_EQ(ClientCreateSetFromSelection("four", 1), 0);
  EXPECT_EQ(ClientCopyNamedSelection("kept", 1), 0);
  bool ok = false;
  const std::vector<ClientListedSelection> sets = ClientServerSets(&ok);
  EXPECT_TRUE(ok);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].name, "four");
  EXPECT_EQ(sets[0].table, 1);
  EXPECT_EQ(sets[0].count, 4);
  const std::vector<ClientListedSelection> kept = ClientServerNamedSelections(&ok);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name, "kept");
  EXPECT_EQ(kept[0].count, 4);
  const std::vector<uint8_t> bits = {0x0A};  // records 1 and 3
  // Bit n, counted from the lowest, stands for record n: 0x0A is 2 + 8, bits 1 and 3. The
  // selection 1 2 3 4 shrinks to 2 4, while the table keeps 0, 2 and 4, hence the count of 3.
  EXPECT_EQ(ClientDeleteSetRecords(1, bits, 5), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, 2) << "the deleted records left the selection";
  EXPECT_EQ(ClientSelectionRecordNumber(0, 1), 2);
  EXPECT_EQ(ClientSelectionRecordNumber(1, 1), 4);
  EXPECT_EQ(ClientRecordCountAfterArrays(1), 3);
  EXPECT_EQ(ClientTable(1)->shared.recordCount, 3) << "kept in the table's state";
  // Nine bits would need two bytes, and one is given.
  EXPECT_EQ(ClientDeleteSetRecords(1, bits, 9), kBadRequestData) << "more bits than the bytes hold";
  EXPECT_EQ(ClientSetAutomaticRelations(true, false), 0);
}

TEST_F(ClientDatabaseAccess, TheLanguageCoresRecordHelpersReachTheServer) {
  for (const char* contents : {"one", "two", "three"}) {
    ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 3));
    ClientSetCurrentRecordContents(3, Bytes(contents));
    SaveCurrentRecord(3);  // the language core's: a new record is saved and becomes the selection
    EXPECT_EQ(ClientTable(3)->shared.count, 1);
    EXPECT_GE(ClientTable(3)->shared.record, 0);
  }
  const int32_t last = ClientTable(3)->shared.record;
  EXPECT_EQ(ClientSelectionRecordNumber(0, 3), last) << "the server's selection is the saved record";
  EXPECT_GT(AskLockHolder(3, last), 0) << "locked by this client's process";
  // The record number comes first, then the table. Record 1 is the second one made, "two".
  LoadRecordAndSelect(1, 3, true);
  EXPECT_EQ(ClientTable(3)->record, Bytes("two"));
  EXPECT_EQ(ClientSelectionRecordNumber(0, 3), 1);
  EXPECT_EQ(AskLockHolder(3, last), -1) << "the other record's lock was given back";
  RefreshTableSelection(3);
  EXPECT_EQ(ClientTable(3)->shared.count, 3) << "all records of the table";
  EXPECT_EQ(ClientTable(3)->record, Bytes("one")) << "the first one loaded";
  // Record 0 is the one RefreshTableSelection has just loaded; two of the three remain.
  EXPECT_TRUE(DeleteServerRecord(3, 0, false));
  EXPECT_EQ(ClientRecordsInTable(3), 2);
}

}  // namespace
