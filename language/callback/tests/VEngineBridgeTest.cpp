// The bridge's operations over the real entry in the server program, on a real data file: what each
// fills reaches its selector's service, and what the service answers comes back as the operation's
// result, or its neutral result on failure.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "language/callback/EngineCallBack.h"
#include "language/core/LanguageTask.h"
#include "platform/host/HostPaths.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

class ServerBridge : public ServerProcessEngineFixture {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    ServerProcessEngineFixture::SetUp();
    for (int i = 0; i < kRecords; ++i) ASSERT_GE(SaveNew(1, Bytes("record")), 0);
    SelectAllRecords(1);
  }

  static VStr<255> Text(const char* c) {
    VStr<255> v;
    v.FromCString(c, kCharSetMac);
    return v;
  }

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
  VEngine::ToRealFieldNumbers(table, field);
  VEngine::ToRealTableNumber(table);
  VEngine::ToUserTableNumber(table);
  EXPECT_EQ(table, 2);
  EXPECT_EQ(field, 3);
}

TEST_F(ServerBridge, TimesAreReadAndTheCenturyIsTheLanguagesDefault) {
  const struct {
    const char* text;
    int32_t seconds;
  } cases[] = {{"01:02:03", 3723}, {"00:00:10", 10}, {"12:00:00", 43200}};
  for (const auto& c : cases) EXPECT_EQ(VEngine::ParseTime(Text(c.text)), c.seconds) << c.text;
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
  const char separator[2] = {kHostPathSeparator, 0};
  EXPECT_TRUE(base.GetLength() == 0 || base.GetUniChar(base.GetLength()) == char16_t(kHostPathSeparator));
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
  VEngine::SetToolboxContext(nullptr);
  EXPECT_EQ(VEngine::GetToolboxContext(), nullptr);
  EXPECT_EQ(VEngine::GetWindowMode(), 1) << "no form window";
  EXPECT_FALSE(VEngine::IsBackupUnderWay());
  EXPECT_EQ(VEngine::GetEngineProcessNumber(), 0) << "no event-handling method runs";
  EXPECT_NE(VEngine::GetModuleInstance(), 0);
}

TEST_F(ServerBridge, AUserOutsideTheListIsUnknown) {
  for (int16_t number : {int16_t(0), int16_t(-1), int16_t(32000)}) {
    VStr<255> name;
    VEngine::GetUserNameByNumber(number, name);
    EXPECT_EQ(Of(name), "Unknow") << number;
  }
}

TEST_F(ServerBridge, ANamedSelectionIsUsedAndClearedByName) {
  ASSERT_EQ(CopyNamedSelection(P("Kept"), 1), 0);
  SelectOneRecord(1, 2);
  EXPECT_EQ(VEngine::RecordsInSelection(1), 1);
  VEngine::UseSetByName(Text("Kept"));
  EXPECT_EQ(VEngine::RecordsInSelection(1), kRecords);
  VEngine::ClearSet(Text("Kept"));
  SelectOneRecord(1, 2);
  VEngine::UseSetByName(Text("Kept"));
  EXPECT_EQ(VEngine::RecordsInSelection(1), 1) << "a cleared selection is gone";
}

TEST_F(ServerBridge, SortAndQueryWithoutEntriesLeaveTheSelection) {
  VEngine::SortWithoutCriteria(1);
  VEngine::QueryWithoutCriteria(1);
  EXPECT_EQ(VEngine::RecordsInSelection(1), kRecords);
}

TEST_F(ServerBridge, FailuresGiveTheNeutralResults) {
  EXPECT_FALSE(VEngine::GetFieldAttributeBit10(99, 1, false));
  EXPECT_FALSE(VEngine::GetFieldAttributeBit11(1, 99, false));
  EXPECT_EQ(VEngine::GetSubrecordFieldValue(99, 1, 1, 1, false, true), nullptr);
  EXPECT_EQ(VEngine::CountSubrecords(99, 1), 0);
  unsigned char name[256] = {3, 'a', 'b', 'c'};
  VEngine::ResolveCompiledVariable(name, false);
  EXPECT_EQ(name[0], 3) << "the name is kept when the code does not know it";
}

TEST_F(ServerBridge, FoldersAreNewObjectsOnThePathsTheEngineAnswers) {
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
  EXPECT_FALSE(VEngine::Confirm(Text("Go on?"))) << "nobody can answer here";
}

TEST_F(ServerBridge, SelectorsWithoutAHandlerGiveTheFieldsBackAsFilled) {
  int marker = 0;
  VEngine::StoreReference181(&marker);
  EXPECT_EQ(VEngine::PackFieldReference(1, 2, &marker, false), 0);
  int16_t table = -1, field = -1;
  void* pointer = &marker;
  VEngine::UnpackFieldReference(7, false, &table, &field, &pointer);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(pointer, nullptr);
}

TEST_F(ServerBridge, TheKeyboardMappingTableIsGivenAndTakenBack) {
  TbHandle table = nullptr;
  EXPECT_EQ(VEngine::GetKeyboardMappings(&table), 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(VEngine::DisposeKeyboardMappings(table), 0);
  EXPECT_NE(VEngine::SetKeyboardLayouts(reinterpret_cast<const VKeyboardSettingsV2*>(&table)), 0)
      << "only the engine's own settings object is saved";
}

}  // namespace
