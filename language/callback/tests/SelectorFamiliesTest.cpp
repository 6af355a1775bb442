// The selector families a plug-in reaches through its entry, called by a plug-in built by the tests
// (a loadable object) in a client and in the server, each family also with a malformed block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/EngineCallBack.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbFiles.h"
#include "tests/MemoryBudget.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/WindowTable.h"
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

namespace {

void AddResource(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  ASSERT_TRUE(AddPseudoResource(h, type, id));
}

std::vector<uint8_t> MethodEntry(const char* name, int16_t number) {
  std::vector<uint8_t> entry(kMethodEntrySize, 0);
  entry[0] = uint8_t(std::strlen(name));
  std::memcpy(entry.data() + 1, name, entry[0]);
  std::memcpy(entry.data() + 32, &number, 2);
  return entry;
}

TEST(SelectorFamilies, TheMethodListHoldsOnlyMethodsWithCode) {
  InitPseudoResources();
  TempFolder folder;
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "structure.q9b").c_str(), &spec);
  const int16_t saved = CurPseudoResFile();
  const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  ASSERT_GT(structure, 0);
  UsePseudoResFile(structure);
  std::vector<uint8_t> list = MethodEntry("Without", 3);
  const std::vector<uint8_t> second = MethodEntry("With code", 7);
  list.insert(list.end(), second.begin(), second.end());
  AddResource(kMethodListType, 0, list);
  AddResource(kMethodCodeType, 7, std::vector<uint8_t>(8, 0));
  EngineBlock block;
  DispatchEngineCallBack(442, &block);
  ASSERT_EQ(block.error, 0);
  ASSERT_EQ(block.second, 1) << "one method has code";
  auto names = reinterpret_cast<TbHandle>(block.handle);
  auto numbers = reinterpret_cast<TbHandle>(block.first);
  ASSERT_EQ(TbGetHandleSize(names), 3 + 32);
  ASSERT_EQ(TbGetHandleSize(numbers), 2 + 2);
  EXPECT_EQ(std::string(*names + 4, size_t(uint8_t((*names)[3]))), "With code");
  int16_t number = 0;
  std::memcpy(&number, *numbers + 2, 2);
  EXPECT_EQ(number, 7);
  TbDisposeHandle(names);
  TbDisposeHandle(numbers);
  ClosePseudoResFile(structure, false);
  UsePseudoResFile(saved);
  LoadMethodNameList();
}

TEST(SelectorFamilies, TheNextWindowKindFollowsTheModeTable) {
  struct Case { int32_t mode; int32_t kind; };
  const Case kCases[] = {{0, 0}, {2, 2}, {3, 4}, {4, 4}, {7, 3}, {8, 7}, {11, 9}};
  for (const Case& c : kCases) {
    EngineBlock block;
    block.first = c.mode;
    DispatchEngineCallBack(357, &block);
    EXPECT_EQ(GetNextWindowKind(), c.kind) << "mode " << c.mode;
  }
  SetNextWindowKind(5);
  EngineBlock block;
  block.first = 12;
  DispatchEngineCallBack(357, &block);
  EXPECT_EQ(GetNextWindowKind(), 5) << "a mode outside the table leaves the kind alone";
  SetNextWindowKind(0);
}

}  // namespace
