// The selector families a plug-in reaches through its entry, called by a plug-in built by the tests
// (a loadable object) in a client and in the server, each family also with a malformed block.
#include <gtest/gtest.h>

#include <cstring>

#include "language/callback/CallBackState.h"
#include "language/callback/EngineCallBack.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "tests/MemoryBudget.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/VEngine.h"

namespace {

using RunSelectorFamilies = void (*)(EngineCallBackProc entry, int32_t* answers);
constexpr int kAnswers = 15;

const char* const kWhat[kAnswers] = {
    "526's record (none without the report subsystem)", "519's editor",
    "521 on a block that is no record", "522 on a block that is no record",
    "the real arrays' round trip", "156 on a handle of 12 bytes",
    "119's error", "119's measure",
    "the help tips after setting them off", "115's path into a buffer too small",
    "a handle's size", "a null handle locked",
    "a settings word written and read back", "a settings index past the table",
    "a handle operation on an address that is no handle"};

void RunPlugin(bool server, int32_t* answers) {
  SetProgramIsServer(server);
  HMODULE plugin = LoadLibraryA(Q9_TEST_PLUGINS "FamiliesPlugin.so");
  ASSERT_NE(plugin, nullptr);
  auto run = reinterpret_cast<RunSelectorFamilies>(GetProcAddress(plugin, "RunSelectorFamilies"));
  ASSERT_NE(run, nullptr);
  for (int i = 0; i < kAnswers; ++i) answers[i] = -12345;
  run(VEngine::GetCallBack(), answers);
  EXPECT_TRUE(FreeLibrary(plugin));
  SetProgramIsServer(false);
  ResetCallBackState();
}

TEST(SelectorFamilies, APluginCallsEachFamilyInAClient) {
  int32_t answers[kAnswers];
  RunPlugin(false, answers);
  const int32_t expected[kAnswers] = {0, -1, 0, 0, 1, kBadParameterBlock, -1, 10000, 0, 0, 16, 0, 77,
                                      kBadParameterBlock, kBadParameterBlock};
  for (int i = 0; i < kAnswers; ++i) EXPECT_EQ(answers[i], expected[i]) << kWhat[i];
}

TEST(SelectorFamilies, InTheServerTheQuickReportSelectorsAnswerMinusOne) {
  int32_t answers[kAnswers];
  RunPlugin(true, answers);
  const int32_t expected[kAnswers] = {-1, -1, -1, -1, 1, kBadParameterBlock, -1, 10000, 0, 0, 16, 0, 77,
                                      kBadParameterBlock, kBadParameterBlock};
  for (int i = 0; i < kAnswers; ++i) EXPECT_EQ(answers[i], expected[i]) << kWhat[i];
}

EngineBlock WithRecord(TbPtr record, int16_t table) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(record);
  block.table = table;
  return block;
}

TbPtr NewRecord(uint32_t tag) {
  TbPtr record = TbNewPtrClear(12);
  std::memcpy(record + 4, &tag, 4);
  return record;
}

TEST(SelectorFamilies, AQuickReportRecordIsCheckedBeforeItIsRunOrFreed) {
  SetStructureCounts({1, 1});
  TbPtr valid = NewRecord(0x4E515220);
  TbPtr wrongTag = NewRecord(0x4E515221);
  struct Case { TbPtr record; int16_t table; int16_t error; };
  const Case kCases[] = {{valid, 1, 0}, {valid, 3, kEngineBadTable}, {valid, -1, kEngineBadTable},
                         {wrongTag, 3, 0}};
  for (const Case& c : kCases) {
    EngineBlock block = WithRecord(c.record, c.table);
    block.first = 5;
    DispatchEngineCallBack(522, &block);
    EXPECT_EQ(block.error, c.error) << "table " << c.table;
    EXPECT_EQ(block.first, 0) << "table " << c.table;
  }
  EngineBlock block = WithRecord(wrongTag, 1);
  DispatchEngineCallBack(521, &block);
  EXPECT_EQ(TbGetPtrSize(wrongTag), 12) << "a record with another tag is left alone";
  {
    MemoryBudget budget(int64_t(1) << 20);
    const int32_t roomBefore = TbFreeMem();
    block = WithRecord(valid, 1);
    DispatchEngineCallBack(521, &block);
    EXPECT_GT(TbFreeMem(), roomBefore) << "a valid record is freed";
  }
  TbDisposePtr(wrongTag);
  SetStructureCounts({});
}

}  // namespace
