// A client's plug-in makes a table through the call-back (167) on a real server: the server's
// structure file and data file hold it after the server is killed, and its records are saved.
#include <cstring>

#include "language/callback/EngineCallBack.h"
#include "server/engine/AddressTables.h"
#include "server/engine/TableFromFields.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// A client in this process asks a server in another process for a new table, and the outcome is
// checked in three ways: the call-back's error, a second client that saves and loads a record
// there, and the two files themselves. The server is killed before the files are opened, so what
// they hold was written while it ran and not by an orderly close.
TEST(TableCreationFromAClient, TheServersStructureAndDataFileHoldTheTable) {
  TempFolder structure;
  TestServerSettings settings;
  settings.structure = structure / "Base.Q9B";
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  SetProgramIsServer(false);
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  // The block is a two-byte field count followed by one description for each field. A description
  // starts with its length-prefixed name and has the type byte 32 bytes in, so the single field
  // here has its name at offset 2 and its type at offset 34.
  TbHandle fields = TbNewHandleClear(2 + kFieldDescriptionSize);
  const int16_t count = 1;
  std::memcpy(*fields, &count, 2);
  std::memcpy(*fields + 2, "\x05Notes", 6);
  (*fields)[2 + 32] = char(kFieldText);
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(fields);
  block.secondText[0] = 6;
  std::memcpy(block.secondText + 1, "People", 6);
  DispatchEngineCallBack(kSelCreateTable, &block);
  EXPECT_EQ(block.error, 0);
  TbDisposeHandle(fields);
  CloseAllServerConnections();

  const int16_t table = TestServer::kTables + 1;
  TestClient client;
  ASSERT_EQ(client.Open(server), 0);
  ASSERT_EQ(client.Session("Designer"), 0);
  const int32_t record = client.Create(table, "saved in the new table");
  ASSERT_GE(record, 0);
  EXPECT_EQ(client.Load(table, record).Contents(), "saved in the new table");
  kill(server.pid, SIGKILL);
  waitpid(server.pid, nullptr, 0);
  server.pid = 0;

  TbFileSpec spec{};
  TbPathToFileSpec(settings.structure.c_str(), &spec);
  const int16_t file = OpenPseudoResFile(&spec, true);
  ASSERT_GT(file, 0);
  TbHandle head = GetPseudoResource(TbFourCC("PRQ9"), 0, true);
  TbHandle names = GetPseudoResource(TbFourCC("WNQ9"), 0, true);
  ASSERT_TRUE(head && names);
  int16_t tables = 0;
  std::memcpy(&tables, *head, 2);
  EXPECT_EQ(tables, table);
  // Table names lie in slots of 32 bytes, so table n starts at 32 * (n - 1).
  EXPECT_EQ(std::memcmp(*names + 32 * (table - 1), "\x06People", 7), 0);
  ClosePseudoResFile(file, false);
  SetStructureCounts(std::vector<int16_t>(size_t(table), 1));
  TbFileSpec data{};
  TbPathToFileSpec((server.folder / "Data.Q9D").c_str(), &data);
  ASSERT_EQ(OpenDataFile(data, true), 0);
  EXPECT_EQ(TableCount(), table);
  EXPECT_EQ(CloseDataFile(), 0);
  SetStructureCounts({});
}

}  // namespace
