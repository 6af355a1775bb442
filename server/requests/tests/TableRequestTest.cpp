// A table added to the structure by a client's request: the server's structure file and data file
// hold it even when the server is killed right after its reply, records are saved in it, and the
// server refuses what it cannot take (counts beyond the data, bad descriptions, a user without
// design access) with nothing changed.
#include <cstring>

#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/TableCreation.h"
#include "server/engine/TableFromFields.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// The folder is made at the first call and lasts until the test program ends, so the structure
// file in it outlives a killed server and can be opened again by the test.
TempFolder& StructureFolder() {
  static TempFolder folder;
  return folder;
}

std::string StructurePath() { return StructureFolder() / "Base.Q9B"; }

// Every name and password is accepted; only the user number differs. "Designer" becomes user 1 and
// any other name user 5, which the server refuses design access.
int16_t CheckUser(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "Designer" ? 1 : 5;
  return 0;
}

// The name takes a 32-byte slot, its length byte first. The type follows at byte 32 and the length
// word at byte 34; the rest stays zero.
Fields Description(const std::string& name, uint8_t type, int16_t length = 30) {
  Fields f;
  f.Name(name);
  std::vector<uint8_t> rest(kFieldDescriptionSize - 32, 0);
  rest[0] = type;
  std::memcpy(rest.data() + 2, &length, 2);
  return f.Put(rest.data(), rest.size());
}

// The count is written as given, not taken from the fields, so that a case can make the two
// disagree. Without a name the data ends after the last description.
Fields Request(int16_t count, const std::vector<Fields>& fields, const std::string& name = "") {
  Fields f;
  f.W(count);
  for (const Fields& d : fields) f.Put(d.bytes.data(), d.bytes.size());
  if (!name.empty()) f.Name(name);
  return f;
}

class TableRequest : public ::testing::Test {
 protected:
  // The settings must be complete before the server is constructed, because its constructor forks
  // and starts it with them.
  void SetUp() override {
    settings.structure = StructurePath();
    settings.session = &users;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(designer.Open(*server), 0);
    ASSERT_EQ(designer.Session("Designer"), 0);
  }
  // The server killed without its closing, as a crash leaves its files.
  void Kill() {
    // SIGKILL cannot be caught, so neither the SIGTERM handler nor the closing of the data file
    // runs.
    kill(server->pid, SIGKILL);
    waitpid(server->pid, nullptr, 0);
    // With the pid at 0 the destructor's Stop returns at once and does not signal a process
    // already waited for.
    server->pid = 0;
  }
  // Static because the settings keep only its address.
  static inline ServerSessionServices users{
      .checkSessionUser = CheckUser,
      .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
      .connectionClosed = [](int32_t, int32_t, int32_t) {},
  };
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  // Declared after the server so that it is destroyed first, closing its connection while the
  // server still runs.
  TestClient designer;
};

TEST_F(TableRequest, ANewTableIsInTheStructureAndTheDataFileAfterAKill) {
  const Reply made = designer.Send(kRequestCreateTable, Request(1, {Description("Notes", kFieldText)}, "People"));
  ASSERT_EQ(made.status, 0);
  const int16_t table = TestServer::kTables + 1;
  EXPECT_EQ(made.Word(), table);
  const int32_t record = designer.Create(table, "in the new table");
  ASSERT_GE(record, 0);
  const Reply loaded = designer.Load(table, record);
  EXPECT_EQ(loaded.status, 0);
  EXPECT_EQ(loaded.Contents(), "in the new table");
  Kill();

  // From here the test reads the files in its own process, so it sees only what the server had
  // written to them.
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(StructurePath().c_str(), &spec);
  const int16_t file = OpenPseudoResFile(&spec, true);
  ASSERT_GT(file, 0);
  TbHandle head = GetPseudoResource(kStructureHeadType, 0, true);
  TbHandle names = GetPseudoResource(kTableNamesType, 0, true);
  ASSERT_TRUE(head && names);
  int16_t count = 0, id = 0;
  std::memcpy(&count, *head, 2);
  // For table 4 the id lies at 64 + 14 * 4 = 120, beyond the 78 bytes the head was made with, so
  // the head must have grown.
  std::memcpy(&id, *head + 64 + 14 * table, 2);
  EXPECT_EQ(count, table);
  // The fourth name starts at 32 * 3 = 96, just where the names of the first three tables end.
  EXPECT_EQ(std::memcmp(*names + 32 * (table - 1), "\x06People", 7), 0);
  TbHandle definition = GetPseudoResource(kTableDefinitionType, id, true);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(DescriptorFieldCount(definition), 1);
  EXPECT_EQ(FieldType(definition, 1), kFieldText);
  EXPECT_EQ(std::memcmp(*definition + kTableDescriptorHeadSize, "\x05Notes", 6), 0);
  ClosePseudoResFile(file, false);

  SetStructureCounts(std::vector<int16_t>(size_t(table), 1));
  TbFileSpec data{};
  TbPathToFileSpec((server->folder / "Data.Q9D").c_str(), &data);
  ASSERT_EQ(OpenDataFile(data, true), 0);
  EXPECT_EQ(TableCount(), table);
  EXPECT_EQ(CloseDataFile(), 0);
  // The counts are shared by the whole process, so they are cleared for the tests that follow.
  SetStructureCounts({});
}

TEST_F(TableRequest, WhatTheServerCannotTakeIsRefusedWithNothingChanged) {
  struct Case {
    const char* what;
    Fields request;
    int16_t status;
  };
  // Length byte 0x28 claims 40 characters, yet the 31 bytes after it exactly fill the 32-byte
  // slot: that case fails on the length, not on missing data. "A" and "a" count as one name.
  const Case cases[] = {
      {"no data", Fields(), kBadRequestData},
      {"a count beyond the data", Request(3, {Description("One", kFieldLong)}), kBadRequestData},
      {"a count of 32767 and one field", Request(32767, {Description("One", kFieldLong)}), kBadRequestData},
      {"a negative count", Request(-1, {}), kBadRequestData},
      {"a name slot cut short", Request(1, {Description("One", kFieldLong)}).Bytes("\x03Tab"), kBadRequestData},
      {"a table name of 40 characters",
       Request(1, {Description("One", kFieldLong)}).Bytes("\x28").Put(std::string(31, 'n').data(), 31),
       kBadRequestData},
      {"an unknown type", Request(1, {Description("Odd", 77)}), kEngineBadField},
      {"a subtable", Request(1, {Description("Lines", kFieldSubtable)}), kEngineBadField},
      {"an empty field name", Request(1, {Description("", kFieldLong)}), kEngineBadField},
      {"an alphanumeric length of 200", Request(1, {Description("Code", kFieldAlpha, 200)}), kEngineBadField},
      {"two fields of one name", Request(2, {Description("A", kFieldLong), Description("a", kFieldReal)}),
       kEngineBadField},
  };
  for (const Case& c : cases) EXPECT_EQ(designer.Send(kRequestCreateTable, c.request).status, c.status) << c.what;

  TestClient guest;
  ASSERT_EQ(guest.Open(*server), 0);
  ASSERT_EQ(guest.Session("Guest"), 0);
  EXPECT_EQ(guest.Send(kRequestCreateTable, Request(1, {Description("One", kFieldLong)})).status, kNoDesignAccess)
      << "a user without design access";

  // Asked before any valid request, since table 4 would exist afterwards. The number 4 given next
  // also shows that no refused request used one up.
  EXPECT_EQ(designer.Create(TestServer::kTables + 1, "nowhere"), kBadTable) << "no table was made";
  const Reply made = designer.Send(kRequestCreateTable, Request(1, {Description("One", kFieldText)}));
  EXPECT_EQ(made.status, 0);
  EXPECT_EQ(made.Word(), TestServer::kTables + 1) << "the first table made takes the next number";
}

}  // namespace
