// The record counts of the engine's tables, a table's access groups for the current user, the
// forms' descriptions and a method's text, through the entry: what each answers with and without
// the subsystem that owns the behaviour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/callback/CallBackServices.h"
#include "language/callback/EngineCallBack.h"
#include "language/callback/SelectorTable.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/StructureCounts.h"

namespace {

void SetP(unsigned char* p, const std::string& s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

// A structure whose table list gives table 1 the load group 5 and the save group 6, and table 2
// no group; the server reads it as its own.
class TableGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramIsServer(true);
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "structure.q9b").c_str(), &spec);
    fStructure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    ASSERT_GT(fStructure, 0);
    UsePseudoResFile(fStructure);
    std::vector<uint8_t> list(size_t(kPropertiesTableEntries + kPropertiesTableEntrySize * 3), 0);
    const int16_t count = 2;
    std::memcpy(list.data(), &count, 2);
    const int16_t load = 5, save = 6;
    std::memcpy(list.data() + kPropertiesTableEntries + kPropertiesTableEntrySize + 2, &load, 2);
    std::memcpy(list.data() + kPropertiesTableEntries + kPropertiesTableEntrySize + 4, &save, 2);
    list[kPropertiesTableEntries + kPropertiesTableEntrySize + 13] = 1;      // table 1: deletion not secured
    list[kPropertiesTableEntries + kPropertiesTableEntrySize * 2 + 12] = 1;  // table 2: invisible
    for (int16_t t = 1; t <= 2; ++t) {
      TbHandle d = NewTableDescriptor(t, 1);
      SetFieldType(d, 1, kFieldLong);
      SetTableDescriptor(t, d);
    }
    TbHandle h = TbNewHandle(int32_t(list.size()));
    std::memcpy(*h, list.data(), list.size());
    ASSERT_TRUE(AddPseudoResource(h, kStructurePropertiesType, 0));
    ReloadStructureProperties();
    SetStructureCounts({1, 1});
  }
  void TearDown() override {
    for (int16_t t = 1; t <= 2; ++t) TbDisposeHandle(GetTableDescriptor(t));
    ForgetTableDescriptors();
    InstallHook<ApplicationServices>(ApplicationServices{});
    ClosePseudoResFile(fStructure, false);
    ReloadStructureProperties();
    SetStructureCounts({});
    SetProgramIsServer(false);
  }
  TempFolder fFolder;
  int16_t fStructure = 0;
};

TEST_F(TableGroups, TheCurrentUserIsTestedAgainstTheTablesFirstOrSecondGroup) {
  ApplicationServices members{};
  members.isUserInGroup = [](int16_t group) { return group == 5; };
  InstallHook<ApplicationServices>(members);
  const struct {
    int16_t table;
    intptr_t which, answer;
  } cases[] = {
      {1, 1, 1},  // the load group 5
      {1, 2, 0},  // the save group 6
      {2, 1, 0},  // no group: the user's membership of group 0
      {3, 1, 0},  // no such table
      {0, 2, 0},
      {1, 3, 3},  // neither group: left as it is
      {1, 0, 0},
  };
  for (const auto& c : cases) {
    EngineBlock block;
    block.table = c.table;
    block.first = c.which;
    DispatchEngineCallBack(kSelUserInTableGroup, &block);
    EXPECT_EQ(block.error, 0);
    EXPECT_EQ(block.first, c.answer) << c.table << " " << c.which;
  }
}

TEST_F(TableGroups, TheTableListGivesTheInvisibleAndSecuredDeletionFlags) {
  const struct {
    int16_t selector, table;
    int32_t mode;
    intptr_t first, second, third;
  } cases[] = {
      {kSelGetTableProperties, 1, 0, 0, 0, 1},  // deletion not secured; visible with a visible field
      {kSelGetTableProperties, 2, 0, 1, 1, 0},  // invisible; deletion secured
      {kSelCountTables, 0, kVisibleUserStructure, 1, -5, -5},
      {kSelCountTables, 0, 0, 2, -5, -5},
  };
  for (const auto& c : cases) {
    EngineBlock block;
    block.table = c.table;
    block.fourth = c.mode;
    block.first = block.second = block.third = -5;
    DispatchEngineCallBack(c.selector, &block);
    EXPECT_EQ(block.error, 0);
    EXPECT_EQ(block.first, c.first) << c.selector << " " << c.table;
    EXPECT_EQ(block.second, c.second) << c.selector << " " << c.table;
    EXPECT_EQ(block.third, c.third) << c.selector << " " << c.table;
  }
}

TEST(EngineTables, TheRecordCountsComeInAHandleBesideABlockOfTheEngine) {
  SetStructureCounts({2, 3});
  EngineBlock block;
  block.first = 9;
  DispatchEngineCallBack(kSelGetEngineTables, &block);
  EXPECT_EQ(block.error, 0);
  auto* counts = reinterpret_cast<TbHandle>(block.handle);
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(TbGetHandleSize(counts), 8) << "one count per table";
  int32_t first = -1;
  std::memcpy(&first, *counts, 4);
  EXPECT_EQ(first, 0) << "a client without a connection holds no records";
  EXPECT_EQ(block.first, 0);
  EXPECT_NE(block.second, 0);
  EngineBlock again;
  DispatchEngineCallBack(kSelGetEngineTables, &again);
  EXPECT_EQ(again.handle, block.handle) << "the engine's one array";
  EXPECT_EQ(again.second, block.second);
  SetStructureCounts({});
}

TbHandle gChain = nullptr;
int16_t gDescribed = 0;

TEST(DescribeForms, TheFormsRuntimeGivesTheChainAndWithoutItThereIsNone) {
  EngineBlock block;
  block.first = 3;
  block.handle = 77;
  DispatchEngineCallBack(kSelDescribeForms, &block);
  EXPECT_EQ(block.error, 0);
  EXPECT_EQ(block.handle, 0) << "no forms runtime: no chain";
  gChain = TbNewHandleClear(28);
  CallBackServices services{};
  services.describeForms = [](int16_t table) {
    gDescribed = table;
    return gChain;
  };
  InstallHook<CallBackServices>(services);
  DispatchEngineCallBack(kSelDescribeForms, &block);
  EXPECT_EQ(gDescribed, 3);
  EXPECT_EQ(block.handle, reinterpret_cast<intptr_t>(gChain));
  InstallHook<CallBackServices>(CallBackServices{});
  TbDisposeHandle(gChain);
  EXPECT_EQ(FindSelectorService(kSelDescribeForms, true) != nullptr, true) << "accepted in the server";
}

std::string gStoredName, gStoredText, gSelected;

TEST(SetMethodText, TheEditorsAnswerBecomesTheError) {
  TbHandle text = TbNewHandle(5);
  std::memcpy(*text, "a:=1\r", 5);
  const struct {
    bool editor;
    int16_t answer, error;
  } cases[] = {
      {false, 0, 4014},  // without the editor nothing is stored
      {true, kMethodTextStored, 0},
      {true, kMethodNameUnparsed, 4013},
      {true, kMethodTextRefused, 4014},
      {true, kMethodTextNoMemory, -108},
  };
  static int16_t answer = 0;
  for (const auto& c : cases) {
    CallBackServices services{};
    answer = c.answer;
    if (c.editor)
      services.storeMethodText = [](const unsigned char* name, TbHandle t, const unsigned char* select) {
        gStoredName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        gStoredText.assign(*t, size_t(TbGetHandleSize(t)));
        gSelected.assign(reinterpret_cast<const char*>(select + 1), select[0]);
        return answer;
      };
    InstallHook<CallBackServices>(services);
    EngineBlock block;
    SetP(block.text, "Compute");
    SetP(block.secondText, "line");
    block.handle = reinterpret_cast<intptr_t>(text);
    DispatchEngineCallBack(kSelSetMethodText, &block);
    EXPECT_EQ(block.error, c.error) << c.editor << " " << c.answer;
  }
  EXPECT_EQ(gStoredName, "Compute");
  EXPECT_EQ(gStoredText, "a:=1\r");
  EXPECT_EQ(gSelected, "line");
  InstallHook<CallBackServices>(CallBackServices{});
  EXPECT_EQ(FindSelectorService(kSelSetMethodText, true), nullptr) << "the client alone has it";
  TbDisposeHandle(text);
}

}  // namespace
