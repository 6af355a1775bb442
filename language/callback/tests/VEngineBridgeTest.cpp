// The bridge's operations over the real entry in the server program, on a real data file: what each
// fills reaches its selector's service, and what the service answers comes back as the operation's
// result, or its neutral result on failure.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/callback/BackupSelectorServices.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/LanguageTask.h"
#include "platform/host/HostPaths.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

class ServerBridge : public ServerProcessEngineFixture {
 protected:
  void SetUp() override {
    // Alerts are turned off before the engine starts, so that no test can stop at a dialog waiting
    // for an answer.
    SetAlertsAllowed(false);
    ServerProcessEngineFixture::SetUp();
    // SaveNew answers a negative number on failure. The records are all selected afterwards, so
    // each test starts with a selection of kRecords in table 1.
    for (int i = 0; i < kRecords; ++i) ASSERT_GE(SaveNew(1, Bytes("record")), 0);
    SelectAllRecords(1);
  }

  static VStr<255> Text(const char* c) {
    VStr<255> v;
    v.FromCString(c, kCharSetMac);
    return v;
  }

  // The buffer has room for 255 single-byte characters and the terminator, the longest text these
  // tests hold.
  static std::string Of(const VString& v) {
    char c[256];
    v.ToCString(c, sizeof c, kCharSetMac);
    return c;
  }

  static constexpr int kRecords = 4;
};

TEST_F(ServerBridge, NumbersStayTheStructuresWhileNoTitlesAreSet) {
  int16_t table = 2, field = 3;
  VEngine::ToUserFieldNumbers(table, field);
  EXPECT_EQ(table, 2);
  EXPECT_EQ(field, 3);
  // The conversions rewrite their arguments in place, so they are chained here: after going both
  // ways the pair must still be 2 and 3.
  VEngine::ToRealFieldNumbers(table, field);
  VEngine::ToRealTableNumber(table);
  VEngine::ToUserTableNumber(table);
  EXPECT_EQ(table, 2);
  EXPECT_EQ(field, 3);
}

TEST_F(ServerBridge, TimesAreReadAndTheCenturyIsTheLanguagesDefault) {
  // The expected values are seconds since midnight: 01:02:03 is 3600 + 120 + 3 = 3723, and
  // 12:00:00 is 12 * 3600 = 43200.
  const struct {
    const char* text;
    int32_t seconds;
  } cases[] = {{"01:02:03", 3723}, {"00:00:10", 10}, {"12:00:00", 43200}};
  for (const auto& c : cases) EXPECT_EQ(VEngine::ParseTime(Text(c.text)), c.seconds) << c.text;
  // Both start at 0, so the values checked below can only have been written by the call.
  int16_t pivot = 0, century = 0;
  VEngine::GetDefaultCentury(&pivot, &century);
  EXPECT_EQ(pivot, 30);
  EXPECT_EQ(century, 19);
}

TEST_F(ServerBridge, TheBaseFolderIsTheFolderPartOfThePath) {
  VStr<255> path, base;
  VEngine::GetProgramPath(path);
  ASSERT_GT(path.GetLength(), 0);
  EXPECT_TRUE(VEngine::HasFolderSeparator(path));
  VEngine::GetBaseFolderPath(base);
  // A one-character C string made from the host's separator, so the same table of cases holds on
  // each platform.
  const char separator[2] = {kHostPathSeparator, 0};
  // The base folder either is empty or keeps its final separator, so a file name can be appended
  // directly. Characters count from 1, which makes GetLength the position of the last one.
  EXPECT_TRUE(base.GetLength() == 0 || base.GetUniChar(base.GetLength()) == char16_t(kHostPathSeparator));
  // The "a/b" case depends on the host: it has a separator only where the slash is one.
  const struct {
    const char* text;
    bool has;
  } cases[] = {{"name", false}, {"", false}, {separator, true}, {"a/b", kHostPathSeparator == '/'}};
  for (const auto& c : cases) EXPECT_EQ(VEngine::HasFolderSeparator(Text(c.text)), c.has) << c.text;
}

TEST_F(ServerBridge, ProgramValuesComeBackAsTheEngineKeepsThem) {
  int marker = 0;
  VEngine::SetToolboxContext(&marker);
  EXPECT_EQ(VEngine::GetToolboxContext(), &marker);
  // The context is the address of a local variable, so it is cleared before the test ends and the
  // variable goes away.
  VEngine::SetToolboxContext(nullptr);
  EXPECT_EQ(VEngine::GetToolboxContext(), nullptr);
  EXPECT_EQ(VEngine::GetWindowMode(), 1) << "no form window";
  EXPECT_FALSE(VEngine::IsBackupUnderWay());
  EXPECT_EQ(VEngine::GetEngineProcessNumber(), 0) << "no event-handling method runs";
  EXPECT_NE(VEngine::GetModuleInstance(), 0);
}

TEST_F(ServerBridge, AUserOutsideTheListIsUnknown) {
  // Zero, a negative number and one far above the few users of a test file: each must give the
  // placeholder name and not leave the text empty.
  for (int16_t number : {int16_t(0), int16_t(-1), int16_t(32000)}) {
    VStr<255> name;
    VEngine::GetUserNameByNumber(number, name);
    EXPECT_EQ(Of(name), "Unknow") << number;
  }
}

TEST_F(ServerBridge, ANamedSelectionIsUsedAndClearedByName) {
  // The copy is taken while all four records are selected. Narrowing the selection to one record
  // afterwards makes the effect of using the copy visible as a change from 1 to 4.
  ASSERT_EQ(CopyNamedSelection(P("Kept"), 1), 0);
  SelectOneRecord(1, 2);
  EXPECT_EQ(VEngine::RecordsInSelection(1), 1);
  VEngine::UseSetByName(Text("Kept"));
  EXPECT_EQ(VEngine::RecordsInSelection(1), kRecords);
  VEngine::ClearSet(Text("Kept"));
  // Narrowed again, because the set just used had brought back all four records. If the cleared
  // set still existed, the count would return to 4.
  SelectOneRecord(1, 2);
  VEngine::UseSetByName(Text("Kept"));
  EXPECT_EQ(VEngine::RecordsInSelection(1), 1) << "a cleared selection is gone";
}

TEST_F(ServerBridge, SortAndQueryWithoutEntriesLeaveTheSelection) {
  VEngine::SortWithoutCriteria(1);
  VEngine::QueryWithoutCriteria(1);
  // The selection began as all the records, so an unchanged count shows that the query without
  // criteria dropped none.
  EXPECT_EQ(VEngine::RecordsInSelection(1), kRecords);
}

TEST_F(ServerBridge, FailuresGiveTheNeutralResults) {
  // Table 99 and field 99 do not exist, so the engine reports an error and the bridge must turn it
  // into false, null or 0.
  EXPECT_FALSE(VEngine::GetFieldAttributeBit10(99, 1, false));
  EXPECT_FALSE(VEngine::GetFieldAttributeBit11(1, 99, false));
  EXPECT_EQ(VEngine::GetSubrecordFieldValue(99, 1, 1, 1, false, true), nullptr);
  EXPECT_EQ(VEngine::CountSubrecords(99, 1), 0);
  // A Pascal string: the first byte is the length 3, followed by the characters. The failing call
  // must leave that length as it is.
  unsigned char name[256] = {3, 'a', 'b', 'c'};
  VEngine::ResolveCompiledVariable(name, false);
  EXPECT_EQ(name[0], 3) << "the name is kept when the code does not know it";
}

TEST_F(ServerBridge, FoldersAreNewObjectsOnThePathsTheEngineAnswers) {
  // The bridge makes a new folder object for each answer and the caller owns it, hence the
  // unique_ptr.
  std::unique_ptr<VFolder> engine(VEngine::GetEngineFolder());
  ASSERT_NE(engine, nullptr);
  VStr<255> path;
  engine->GetPathText(path);
  EXPECT_GT(path.GetLength(), 0);
  EXPECT_EQ(VEngine::GetSpecialFolder(0, false), nullptr) << "no shell here to answer the folder";
  EXPECT_EQ(VEngine::GetSpecialFolder(-1, false), nullptr) << "a kind outside the list";
}

TEST_F(ServerBridge, WindowsTheEngineDoesNotKnowAnswerFalse) {
  EXPECT_FALSE(VEngine::GetWindowEntryFlag(nullptr));
  EXPECT_FALSE(VEngine::IsActiveWindow(nullptr));
  // With alerts off there is no one to press a button, and the answer must be the refusing one, so
  // that no unattended action goes ahead.
  EXPECT_FALSE(VEngine::Confirm(Text("Go on?"))) << "nobody can answer here";
}

TEST_F(ServerBridge, SelectorsWithoutAHandlerGiveTheFieldsBackAsFilled) {
  int marker = 0;
  VEngine::StoreReference181(&marker);
  EXPECT_EQ(VEngine::PackFieldReference(1, 2, &marker, false), 0);
  // The three results start at values other than the neutral ones, so that the zeros and the null
  // below prove the bridge overwrites them even when no handler filled the block.
  int16_t table = -1, field = -1;
  void* pointer = &marker;
  VEngine::UnpackFieldReference(7, false, &table, &field, &pointer);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(pointer, nullptr);
}

TEST_F(ServerBridge, TheKeyboardMappingTableIsGivenAndTakenBack) {
  // The engine allocates the table and hands it over through the pointer. It goes back through the
  // matching dispose operation, not by disposing the handle directly.
  TbHandle table = nullptr;
  EXPECT_EQ(VEngine::GetKeyboardMappings(&table), 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(VEngine::DisposeKeyboardMappings(table), 0);
  // The address of a local variable stands for a settings object the engine did not make; a result
  // other than 0 is the refusal.
  EXPECT_NE(VEngine::SetKeyboardLayouts(reinterpret_cast<const VKeyboardSettingsV2*>(&table)), 0)
      << "only the engine's own settings object is saved";
}

// The backup freeze tells the backup its form: the first with the journal in use, the alternate
// without; the backup's answer is the operation's, and the client has no freeze.
TEST_F(ServerBridge, TheBackupFreezeTellsTheBackupItsForm) {
  // Static, because the hooks below are lambdas without captures and can reach the list only if it
  // is not an automatic variable. It is cleared since it outlives one run of the test.
  static std::vector<std::string> calls;
  calls.clear();
  InstallHook<BackupSelectorServices>(BackupSelectorServices{
      .begin = [](bool journal) -> int16_t {
        // The two forms give different answers, 0 and 1405, so the checks can tell that the
        // backup's own result comes back unchanged and that each operation passed the right flag.
        calls.push_back(journal ? "begin journal" : "begin");
        return journal ? 0 : 1405;
      },
      .end = [](bool journal) { calls.push_back(journal ? "end journal" : "end"); }});
  EXPECT_EQ(VEngine::BeginBackupFreeze(), 0);
  VEngine::EndBackupFreeze();
  EXPECT_EQ(VEngine::BeginBackupFreezeAlternate(), 1405);
  VEngine::EndBackupFreezeAlternate();
  EXPECT_EQ(calls, (std::vector<std::string>{"begin journal", "end journal", "begin", "end"}));
  // The hook is shared by the whole program, so the standard service is put back for the tests
  // that follow.
  InstallHook<BackupSelectorServices>(ServiceHook<BackupSelectorServices>::kStandard);
  // As a client the same operation must answer that the engine is not available. The server
  // setting is restored before the fixture takes the engine down.
  SetProgramIsServer(false);
  EXPECT_EQ(VEngine::BeginBackupFreeze(), kEngineNotAvailable);
  SetProgramIsServer(true);
}

// An action is logged once for the same description (byte 11 is not part of it), with a copy of the
// data of the kinds that carry one; the journal's selectors the engine does not serve give the
// neutral results.
TEST_F(ServerBridge, AJournalActionIsLoggedOnceForTheSameDescription) {
  static std::vector<int32_t> sizes;
  sizes.clear();
  const EngineCallBackProc entry = VEngine::GetCallBack();
  // Stands in front of the real entry: it notes the size of the data copy in each journal call, or
  // -1 when there is no copy, then passes the block on so that the real answer still comes back.
  VEngine::SetCallBack([](int16_t selector, EngineBlock* block) {
    if (selector == -kSelLogJournalAction) {
      auto copy = reinterpret_cast<TbHandle>(block->handle);
      sizes.push_back(copy ? TbGetHandleSize(copy) : -1);
    }
    DispatchEngineCallBack(selector, block);
  });
  uint8_t description[24] = {};
  description[8] = 1;
  description[18] = 1;  // table 1: a record operation the entry takes to the journal's service
  const char data[] = "abcdef";
  // The first description always makes a call. Its kind, 1 in byte 8, carries data, so a copy of 6
  // bytes is noted, and the service's own error becomes the result.
  EXPECT_EQ(VEngine::LogJournalAction(description, data, 6), kEngineNotAvailable);
  // Only byte 11 changes, so the description counts as the same one: the bridge answers -1 by
  // itself and no size is noted.
  description[11] = 9;
  EXPECT_EQ(VEngine::LogJournalAction(description, data, 6), -1);
  // Kind 2 makes a new description and therefore a call, but it carries no data: -1 is noted
  // although 6 bytes were given.
  description[8] = 2;
  VEngine::LogJournalAction(description, data, 6);
  // Kind 3 carries data again, and the copy has the length given, 4, not that of the whole text.
  description[8] = 3;
  VEngine::LogJournalAction(description, data, 4);
  EXPECT_EQ(sizes, (std::vector<int32_t>{6, -1, 4})) << "the same description makes no second call";
  // The real entry returns before the remaining calls, which need no recording.
  VEngine::SetCallBack(entry);
  VStr<255> name;
  // The name is filled beforehand, so its zero length shows that the bridge empties it. The record
  // below behaves differently: its bytes stay as they were.
  name.FromCString("kept", kCharSetMac);
  VEngine::GetJournalName(name);
  EXPECT_EQ(name.GetLength(), 0);
  uint8_t record[36] = {7};
  VEngine::GetJournalRecord(record);
  EXPECT_EQ(record[0], 7);
  EXPECT_EQ(std::unique_ptr<VFile>(VEngine::GetJournalFile()), nullptr);
}

}  // namespace
