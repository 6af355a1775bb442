// The language core's state records: the command globals are the records' members, and one reset
// puts back every first value.
#include <gtest/gtest.h>

#include "language/core/CommandDispatch.h"
#include "language/core/DisplayFormats.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/NameComparisonModes.h"
#include "language/core/ProcessWindowStack.h"
#include "language/core/RealComparison.h"
#include "language/core/StructureCache.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Comparing addresses rather than values proves that each global is the record's member itself, so
// a write through either name shows in the other and resetting the record resets the global.
TEST(LanguageCoreState, TheGlobalsAreTheRecordsMembers) {
  LanguageCoreState& s = CurrentLanguageCoreState();
  EXPECT_EQ(&CurrentCommandNumber, &s.command.CurrentCommandNumber);
  EXPECT_EQ(&CurrentCommandResult, &s.command.CurrentCommandResult);
  EXPECT_EQ(&gFormatCharacters, &s.settings.formatCharacters);
  EXPECT_EQ(&gKeepKindFlag, &s.settings.keepKindFlag);
}

// Each value changed here is first moved off the value expected after the reset, so a member the
// reset skipped would show. CurrentCommandResult points at a local, which must not stay in the
// state once the test returns.
TEST(LanguageCoreState, AResetPutsBackEveryFirstValue) {
  LangValue result;
  CurrentCommandNumber = 89;
  CurrentCommandResult = &result;
  gFormatCharacters.decimalPoint = ',';
  gKeepKindFlag = 1;
  SetRealEpsilon(0);
  CurrentLanguageCoreState().settings.compactNameMode = true;
  SuspendFrontWindowChecks(true);
  CurrentLanguageCoreState().notifications.notificationPending = true;

  ResetLanguageCoreState();

  EXPECT_EQ(CurrentCommandNumber, 0);
  EXPECT_EQ(CurrentCommandResult, nullptr);
  EXPECT_EQ(gFormatCharacters.decimalPoint, '.');
  // Nothing above writes placeholders, and '0' is not a zero byte: a reset that merely cleared the
  // record to zeros would fail here.
  EXPECT_EQ(gFormatCharacters.placeholders[1], '0');
  EXPECT_EQ(gKeepKindFlag, 0);
  EXPECT_EQ(RealEpsilon(), kDefaultRealEpsilon);
  EXPECT_FALSE(CompactNameModeOn());
  EXPECT_FALSE(CurrentLanguageCoreState().windowStack.frontChecksSuspended);
  EXPECT_FALSE(CurrentLanguageCoreState().notifications.notificationPending);
}

TEST(LanguageCoreState, TheStructureCacheLivesInItsRecordAndAResetDisposesOfItsOwnHandle) {
  StructureCacheState& cache = CurrentLanguageCoreState().structureCache;
  SetLastStructureCheck(77);
  EXPECT_EQ(cache.lastCheck, 77u);
  EXPECT_EQ(LastStructureCheck(), 77u);
  TbHandle properties = NewMemHandle(4);
  ASSERT_NE(properties, nullptr);
  // The local keeps its own copy of the handle, because after the reset the cache no longer leads
  // to it.
  cache.properties = properties;
  EXPECT_EQ(StructureProperties(), properties);
  cache.tableWork = NewMemHandle(2 + 32);
  ASSERT_NE(cache.tableWork, nullptr);
  cache.reloader = 3;
  EXPECT_TRUE(ReloadStructureProperties()) << "a reload under way is reported busy";

  ResetLanguageCoreState();

  // The reference was bound before the reset and is read after it, so the reset has to work on the
  // record in place.
  EXPECT_EQ(cache.tableWork, nullptr);
  EXPECT_EQ(StructureProperties(), nullptr) << "the properties belong to the structure file and are only forgotten";
  EXPECT_EQ(LastStructureCheck(), 0u);
  EXPECT_EQ(cache.reloader, 0);
  EXPECT_FALSE(cache.notificationsRunning);
  // Only this copy still reaches the block, so the test that made it disposes of it.
  DisposeMemHandleRef(&properties);
}

}  // namespace
