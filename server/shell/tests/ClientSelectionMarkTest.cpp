// A client's process holds no selection of a table until it is told one: what the table chooser reads
// before it makes a table the default one. Asked then, the selection is the one the server keeps for
// the process, and the table's current record is released.
#include "app/connection/ClientDatabaseAccess.h"
#include "language/commands/DatabaseAccess.h"
#include "server/shell/tests/ClientOfTestServer.h"

namespace {

constexpr int16_t kTable = 1, kOtherTable = 2;
const TestServerSettings kSettings{.fieldType = kFieldLong};

class ClientSelectionMark : public ClientOfTestServer {
 protected:
  ClientSelectionMark() : ClientOfTestServer(kSettings) {}
};

TEST_F(ClientSelectionMark, ATableWithoutASelectionYetTakesTheServersAndReleasesItsRecord) {
  ASSERT_TRUE(RecordsOnClient());
  EXPECT_FALSE(ClientHoldsSelection(kTable)) << "nothing was selected yet";
  for (int i = 0; i < 3; ++i) {
    MakeNewRecord(kTable);
    ASSERT_EQ(SaveRecord(kTable), 0);
  }
  EXPECT_TRUE(ClientHoldsSelection(kTable)) << "a saved new record is the selection";
  ASSERT_EQ(SelectEveryRecord(kTable), 3);
  // The client forgets its tables (as a process new to them); the server keeps the process's selection.
  ForgetClientTables(CurrentProcessNumber());
  ASSERT_TRUE(LoadCurrentRecord(1, kTable));
  EXPECT_FALSE(ClientHoldsSelection(kTable)) << "a record loaded is no selection";
  ASSERT_TRUE(ClientTakeServerSelection(kTable));
  EXPECT_TRUE(ClientHoldsSelection(kTable));
  EXPECT_EQ(SelectionSizeOf(kTable), 3) << "the server's selection of the process";
  EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord) << "the current record released";
  EXPECT_EQ(GetSelectionRecordNumber(2, kTable), 2) << "its records read from the server";
  // A table the process never selected in: the server's selection of it is empty.
  ASSERT_TRUE(ClientTakeServerSelection(kOtherTable));
  EXPECT_EQ(SelectionSizeOf(kOtherTable), 0);
}

}  // namespace
