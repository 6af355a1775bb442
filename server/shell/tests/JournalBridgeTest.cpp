// The open journal as the engine bridge reads it in the server: its name and its file while one is
// open, nothing once journaling stops; a buffer too small for the path is left as it was. A
// plug-in's record operations logged in it, and its hold of the other processes' data changes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "server/index/Journal.h"
#include "server/index/JournalFile.h"
#include "language/core/RecordNumberCodes.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/JournalOperations.h"
#include "server/engine/Records.h"
#include "server/records/RecordFormServices.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

class JournalBridge : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    SetAlertsAllowed(false);
    SetProgramIsServer(true);
    MakeDatabase();
    ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  }
  void TearDown() override {
    OpenJournal(nullptr);
    Close();
    SetProgramIsServer(false);
    ServerShellFixture::TearDown();
  }
  static std::string Of(const VString& v) {
    char c[1024];
    v.ToCString(c, sizeof c, kCharSetUtf8);
    return c;
  }
};

TEST_F(JournalBridge, TheOpenJournalIsNamedAndItsFileGiven) {
  const TbFileSpec spec = SpecOf("Base.journal");
  ASSERT_EQ(OpenJournal(&spec), 0);
  VStr<255> name;
  VEngine::GetJournalName(name);
  EXPECT_EQ(Of(name), "Base.journal");
  std::unique_ptr<VFile> file(VEngine::GetJournalFile());
  ASSERT_NE(file, nullptr);
  VStr<1023> path;
  file->GetFullPath(path);
  EXPECT_EQ(Of(path), folder.Path() + "/Base.journal");
  char small[4] = {'x', 0, 0, 0};
  EngineBlock block;
  block.second = kJournalFileRequest;
  block.third = reinterpret_cast<intptr_t>(small);
  block.fourth = sizeof small;
  VEngine::GetCallBack()(int16_t(-kSelGetJournal), &block);
  EXPECT_EQ(small[0], 'x') << "a path that does not fit is not written";
  OpenJournal(nullptr);
  VEngine::GetJournalName(name);
  EXPECT_EQ(Of(name), "");
  EXPECT_EQ(std::unique_ptr<VFile>(VEngine::GetJournalFile()), nullptr);
  ASSERT_EQ(OpenJournal(&spec), 0);
  SetProgramIsServer(false);
  VEngine::GetJournalName(name);
  EXPECT_EQ(Of(name), "") << "the client has no journal to name";
  SetProgramIsServer(true);
}

// A plug-in's journal by name: a new one made beside the database, an existing one opened, each
// used from then on; a name that leaves the folder, names the data file, or asks to make what exists
// (or to open what does not) changes nothing.
TEST_F(JournalBridge, AJournalNamedIsOpenedOrMadeOnlyInTheDatabasesFolder) {
  const auto named = [](const char* name) {
    VStr<255> text;
    text.FromCString(name, kCharSetUtf8);
    return text;
  };
  const auto inUse = [] {
    const JournalState journal = CurrentJournalState();
    return journal.inUse ? journal.path : std::string();
  };
  VEngine::CreateJournalNamed(named("New.journal"));
  EXPECT_EQ(inUse(), folder.Path() + "/New.journal");
  OpenJournal(nullptr);
  VEngine::OpenJournalNamed(named("New.journal"));
  EXPECT_EQ(inUse(), folder.Path() + "/New.journal") << "an existing journal opened";
  for (const char* refused : {"../Outside.journal", "/tmp/Elsewhere.journal", "Base.Q9D", "Missing.journal"}) {
    VEngine::OpenJournalNamed(named(refused));
    EXPECT_EQ(inUse(), folder.Path() + "/New.journal") << refused;
  }
  VEngine::CreateJournalNamed(named("New.journal"));
  EXPECT_EQ(inUse(), folder.Path() + "/New.journal") << "making what exists changes nothing";
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/../Outside.journal"));
}

}  // namespace

namespace {

// The 24-byte operation head a plug-in hands 106 (kind at 8, record at 14, table at 18).
std::vector<uint8_t> OperationHead(uint8_t kind, int16_t table, int32_t record) {
  std::vector<uint8_t> head(24, 0);
  head[8] = kind;
  std::memcpy(head.data() + 14, &record, sizeof record);
  std::memcpy(head.data() + 18, &table, sizeof table);
  return head;
}

int16_t LogOperation(const std::vector<uint8_t>& head, const std::string& data) {
  TbHandle handle = nullptr;
  if (!data.empty()) {
    handle = TbNewHandle(int32_t(data.size()));
    std::memcpy(*handle, data.data(), data.size());
  }
  EngineBlock block;
  block.first = reinterpret_cast<intptr_t>(head.data());
  block.handle = reinterpret_cast<intptr_t>(handle);
  VEngine::GetCallBack()(int16_t(-kSelLogJournalAction), &block);
  if (handle) TbDisposeHandle(handle);
  return block.error;
}

// A process that stays alive until deleted.
void ProcessBody() {
  for (;;) SwitchToSchedulerFiber();
}

}  // namespace

// A plug-in's record operations reach the journal with their data when the replay could apply them;
// other kinds, records the table does not have, contents that do not read as its record, tables
// outside the structure and a missing head are refused and write nothing; the client has no journal.
TEST_F(JournalBridge, APluginsRecordOperationIsLoggedOnlyWhenTheReplayCouldApplyIt) {
  const TbFileSpec spec = SpecOf("Base.journal");
  ASSERT_EQ(OpenJournal(&spec), 0);
  EngineLoadCurrentRecord(kNewRecord, 1, false, false);
  ASSERT_EQ(SaveCurrentRecord(1, false), 0) << "record 0, journaled by the engine itself";
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle empty = form.newEmptyRecord(1);
  ASSERT_NE(empty, nullptr);
  std::string packed(size_t(form.packedLength(1, empty)), '\0');
  ASSERT_TRUE(form.packRecord(1, empty, reinterpret_cast<uint8_t*>(packed.data()), int32_t(packed.size())));
  form.disposeRecord(1, empty);
  struct Case {
    const char* what;
    uint8_t kind;
    int16_t table;
    int32_t record;
    std::string data;
    int16_t error;
  };
  const Case kCases[] = {
      {"a change", 3, 1, 0, packed, 0},
      {"a deletion carries no data", 2, 1, 0, "ignored", 0},
      {"the table's next new record", 1, 1, 1, packed, 0},
      {"a new record the table cannot reach", 1, 1, 5, packed, -1},
      {"contents that are no record", 3, 1, 0, "not a record", -1},
      {"a change without contents", 3, 1, 0, "", -1},
      {"a record the table does not have", 3, 1, 3, packed, -1},
      {"a transaction mark", 4, 1, 0, "", -1},
      {"no such kind", 9, 1, 0, "", -1},
      {"a table outside the structure", 1, 99, 1, packed, 4001},
      {"no table", 1, 0, 1, packed, 4001},
  };
  for (const Case& c : kCases) EXPECT_EQ(LogOperation(OperationHead(c.kind, c.table, c.record), c.data), c.error) << c.what;
  EngineBlock none;
  VEngine::GetCallBack()(int16_t(-kSelLogJournalAction), &none);
  EXPECT_EQ(none.error, -1) << "no head";
  SetProgramIsServer(false);
  EXPECT_EQ(LogOperation(OperationHead(1, 1, 1), packed), -1) << "the client has no journal";
  SetProgramIsServer(true);
  ASSERT_EQ(FlushJournal(), 0);

  JournalReader reader;
  ASSERT_EQ(reader.Open(folder.Path() + "/Base.journal"), 0);
  std::vector<std::string> seen;
  JournalRecord r;
  while (reader.Next(&r))
    seen.push_back(std::to_string(r.head.kind) + " " + std::to_string(r.head.first) + " " +
                   std::to_string(r.head.record) + (r.data.empty() ? "" : std::string(r.data.begin(), r.data.end()) == packed ? " packed" : " other"));
  EXPECT_EQ(seen, (std::vector<std::string>{"1 1 0 packed", "3 1 0 packed", "2 1 0", "1 1 1 packed"}));
  JournalFault fault;
  EXPECT_TRUE(CheckJournalOperations(folder.Path() + "/Base.journal", 0, &fault)) << fault.reason;
}

// 107 holds every other process's data changes back until 108, or until the holder ends; the
// holder's own changes go on.
TEST_F(JournalBridge, AHoldKeepsOtherProcessesWaitingUntilReleasedOrItsProcessEnds) {
  ASSERT_TRUE(ProcessTableExists() || CreateProcessTable());
  const int16_t holder = CreateProcessFiber(ProcessBody, 10, 65536, false);
  ASSERT_GT(holder, 0);
  const auto call = [](int16_t selector, int16_t process) {
    SetCurrentProcessForContext(process);
    EngineBlock block;
    VEngine::GetCallBack()(int16_t(-selector), &block);
    SetCurrentProcessForContext(0);
    return block.error;
  };
  const auto held = [](int16_t process) {
    SetCurrentProcessForContext(process);
    const bool answer = JournalIsSwitching();
    SetCurrentProcessForContext(0);
    return answer;
  };
  EXPECT_FALSE(held(0));
  ASSERT_EQ(call(kSelJournalNotice107, holder), 0);
  EXPECT_TRUE(held(0)) << "another process waits";
  EXPECT_FALSE(held(holder)) << "the holder's own changes go on";
  ASSERT_EQ(call(kSelJournalNotice108, holder), 0);
  EXPECT_FALSE(held(0)) << "released";
  ASSERT_EQ(call(kSelJournalNotice107, holder), 0);
  DeleteProcess(holder);
  EXPECT_FALSE(held(0)) << "a hold ends with its process";
}
