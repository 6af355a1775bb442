// The components of a structure: descriptions and id maps read from a real pseudo-resource file in
// both byte orders and in both list forms, the levels, keys and names they answer, the versions and
// marks that refuse an opening, and the methods they hide from the language.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/callback/ModuleMgr.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/ComponentBlocks.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr TbTypeCode kMethod = TbFourCC("CCQ9");
constexpr TbTypeCode kForm = TbFourCC("FOQ9");

class Components : public ::testing::Test {
 protected:
  void SetUp() override {
    fTemporary = std::make_unique<TemporaryStructure>();
    fStructure = fTemporary->File();
    ASSERT_GT(fStructure, 0);
    SetStructurePseudoResFile(gPseudoResManager->FileOfRef(fStructure));
  }
  void TearDown() override {
    CloseDatabaseModules();
    SetStructurePseudoResFile(nullptr);
    if (fStructure != fTemporary->File()) ClosePseudoResFile(fStructure, false);
    fTemporary.reset();
  }
  void Add(TbTypeCode type, int16_t id, TbHandle h) { ASSERT_TRUE(AddPseudoResource(h, type, id)); }
  void AddComponent(int16_t n, const Component& c) { Add(kTypeModuleDescription, n, DescriptionBlock(c)); }
  void AddMethods(const std::vector<std::pair<std::string, int16_t>>& methods) {
    TbHandle list = TbNewHandleClear(int32_t(methods.size()) * kMethodEntrySize);
    for (size_t i = 0; i < methods.size(); ++i) {
      char* entry = *list + i * kMethodEntrySize;
      entry[0] = char(methods[i].first.size());
      std::memcpy(entry + 1, methods[i].first.data(), methods[i].first.size());
      std::memcpy(entry + 32, &methods[i].second, 2);
    }
    Add(kMethodListType, 0, list);
  }
  std::unique_ptr<TemporaryStructure> fTemporary;
  int16_t fStructure = 0;
};

TEST_F(Components, AStructureWithoutComponentsAnswersLevelZeroForEverything) {
  ASSERT_EQ(OpenDatabaseModules(true, true), kModulesLoaded);
  ModuleMgr& m = *TheModuleMgr();
  EXPECT_EQ(m.CountModules(), 0);
  EXPECT_FALSE(m.FindModuleResource(kMethod, 5));
  EXPECT_EQ(m.GetModuleResourceLevel(kMethod, 5), kModuleLevelEditable);
  EXPECT_TRUE(m.IsModuleResourceVisible(kMethod, 5));
  EXPECT_TRUE(m.IsModuleResourceReadable(kMethod, 5));
  EXPECT_TRUE(m.IsModuleResourceEditable(kMethod, 5));
  EXPECT_EQ(m.GetModuleResourceKey(kMethod, 5), 0u);
  EXPECT_EQ(m.ModuleNumber(0), -1);
}

TEST_F(Components, ListsAreReadInBothFormsAndKeysAnsweredFromVersion769) {
  struct Case {
    int16_t version;
    bool bigEndian;
    uint32_t expectedKey;
  };
  const Case kCases[] = {{600, true, 0}, {600, false, 0}, {768, true, 0}, {769, true, 0xC0FFEE}, {1023, false, 0xC0FFEE}};
  for (const Case& c : kCases) {
    Component component;
    component.version = c.version;
    component.bigEndian = c.bigEndian;
    component.lists[0] = {{7, kModuleLevelUnreadable, 0xC0FFEE}, {8, kModuleLevelReadOnly, 0xBAD}};
    component.lists[1] = {{3, kModuleLevelHidden, 0x1234}};
    AddComponent(20, component);
    ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded) << c.version;
    ModuleMgr& m = *TheModuleMgr();
    EXPECT_EQ(m.ModuleNumber(0), 20);
    EXPECT_TRUE(m.FindModuleResource(kMethod, 7)) << c.version;
    EXPECT_EQ(m.GetModuleResourceLevel(kMethod, 7), kModuleLevelUnreadable) << c.version;
    EXPECT_EQ(m.GetModuleResourceKey(kMethod, 7), c.expectedKey) << c.version;
    EXPECT_EQ(m.GetModuleResourceKey(kMethod, 8), 0u) << "a read-only object has no key, version " << c.version;
    EXPECT_TRUE(m.IsModuleResourceReadable(kMethod, 8));
    EXPECT_FALSE(m.IsModuleResourceEditable(kMethod, 8));
    EXPECT_FALSE(m.IsModuleResourceVisible(kForm, 3)) << c.version;
    EXPECT_TRUE(m.IsModuleResourceVisible(kMethod, 3)) << "lists are per type, version " << c.version;
    CloseDatabaseModules();
    ASSERT_TRUE(RemovePseudoResourceByID(kTypeModuleDescription, 20, true));
  }
}

TEST_F(Components, VersionsOutsideTheRangeAndTheRefusalMarkFailTheOpening) {
  struct Case {
    int16_t version;
    bool refusalMark;
    int16_t expected;
  };
  const Case kCases[] = {{511, false, kModuleTooOld}, {1024, false, kModuleTooNew}, {700, true, kModuleUnusable}};
  for (const Case& c : kCases) {
    Component component;
    component.version = c.version;
    AddComponent(1, component);
    if (c.refusalMark) Add(kTypeModulesRefused, kModulesRefusedId, TbNewHandleClear(4));
    EXPECT_EQ(OpenDatabaseModules(false, false), c.expected) << c.version;
    EXPECT_EQ(TheModuleMgr(), nullptr) << "a failed opening keeps no manager";
    ASSERT_TRUE(RemovePseudoResourceByID(kTypeModuleDescription, 1, true));
    if (c.refusalMark) ASSERT_TRUE(RemovePseudoResourceByID(kTypeModulesRefused, kModulesRefusedId, true));
  }
}

TEST_F(Components, ACountBeyondTheBlockMakesTheComponentUnusable) {
  Component component;
  component.version = 600;
  TbHandle h = DescriptionBlock(component);
  const int32_t size = TbGetHandleSize(h);
  const int32_t huge = 0x7FFFFFF0;  // the last list's count, big-endian
  for (int b = 0; b < 4; ++b) (*h)[size - 4 + b] = char(uint32_t(huge) >> (24 - 8 * b));
  Add(kTypeModuleDescription, 1, h);
  EXPECT_EQ(OpenDatabaseModules(false, false), kModuleUnusable);
}

TEST_F(Components, TheFirstComponentThatListsAnObjectAnswersAndMapsTranslateByName) {
  Component first, second;
  first.name = "First";
  first.lists[0] = {{5, kModuleLevelReadOnly, 0}};
  second.name = "Second";
  second.lists[0] = {{5, kModuleLevelHidden, 9}};
  AddComponent(1, first);
  AddComponent(2, second);
  Add(kTypeModuleIdMap, 2, MapBlock({{kForm, 3, 1003}, {kMethod, 3, 2003}}));
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  ModuleMgr& m = *TheModuleMgr();
  EXPECT_EQ(m.GetModuleResourceLevel(kMethod, 5), kModuleLevelReadOnly);
  VText name;
  name.FromAnsiCString("Second");
  ASSERT_NE(m.FindModuleByName(name), nullptr);
  EXPECT_EQ(m.TranslateModuleResourceID(name, kForm, 3), 1003);
  EXPECT_EQ(m.TranslateModuleResourceID(name, kMethod, 3), 2003);
  EXPECT_EQ(m.TranslateModuleResourceID(name, kForm, 4), 4) << "an id the map lacks stays";
  name.FromAnsiCString("First");
  EXPECT_EQ(m.TranslateModuleResourceID(name, kForm, 3), 3) << "a component without a map";
  name.FromAnsiCString("Nobody");
  EXPECT_EQ(m.FindModuleByName(name), nullptr);
  EXPECT_EQ(m.TranslateModuleResourceID(name, kForm, 3), 3);
}

TEST_F(Components, HiddenMethodsLeaveTheLanguagesListUntilAllAreShown) {
  AddMethods({{"Open", 10}, {"Secret", 11}, {"Inner", 12}});
  Component component;
  component.lists[0] = {{11, kModuleLevelHidden, 0}, {12, kModuleLevelUnreadable, 0}};
  AddComponent(1, component);
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  ModuleMgr& m = *TheModuleMgr();
  EXPECT_EQ(m.VisibleMethods(), (std::vector<int16_t>{1, 3}));
  EXPECT_EQ(ProjectMethodAt(2).attributes & 1, 1) << "the hidden mark of the method list";
  MethodSite secret, inner, again;
  EXPECT_EQ(FindProjectMethod(reinterpret_cast<const unsigned char*>("\x06Secret"), secret), 0);
  EXPECT_EQ(FindProjectMethod(reinterpret_cast<const unsigned char*>("\x05Inner"), inner), 3);
  m.SetShowAll(true);
  EXPECT_TRUE(m.IsModuleResourceVisible(kMethod, 11));
  EXPECT_FALSE(m.IsModuleResourceReadable(kMethod, 11)) << "shown, still not readable";
  CloseDatabaseModules();
  EXPECT_EQ(FindProjectMethod(reinterpret_cast<const unsigned char*>("\x06Secret"), again), 2);
}

TEST_F(Components, TheServerRefusesProtectionMarksTheComponentsContradict) {
  Component component;
  component.lists[0] = {{7, kModuleLevelUnreadable, 0x5150}};
  AddComponent(1, component);
  TbHandle plain = TbNewHandleClear(16);
  Add(kMethod, 8, plain);
  TbHandle code = TbNewHandleClear(16);
  Add(kMethod, 7, code);
  EXPECT_EQ(OpenDatabaseModules(true, false), kModuleUnusable) << "method 7 is unreadable but not marked";
  ASSERT_TRUE(gStructurePseudoResFile->ProtectResource(code));
  EXPECT_EQ(OpenDatabaseModules(true, false), kModulesLoaded);
  ASSERT_TRUE(gStructurePseudoResFile->ProtectResource(plain));
  EXPECT_EQ(OpenDatabaseModules(true, false), kModuleUnusable) << "method 8 is marked but readable";
}

// A protected resource written with the component's key reads back through it, and only through it.
TEST_F(Components, ProtectedResourcesAreScrambledWithTheComponentsKey) {
  Component component;
  component.lists[1] = {{4, kModuleLevelUnreadable, 0x5150AA55}};
  AddComponent(1, component);
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  const std::string plain = "the form's own contents, plain..";
  TbHandle form = TbNewHandleClear(int32_t(plain.size()));
  std::memcpy(*form, plain.data(), plain.size());
  Add(kForm, 4, form);
  ASSERT_TRUE(gStructurePseudoResFile->ProtectResource(form));
  auto reopen = [&] {
    SetStructurePseudoResFile(nullptr);
    ASSERT_TRUE(ClosePseudoResFile(fStructure, true));
    TbFileSpec spec{};
    TbPathToFileSpec((fTemporary->Folder() / "structure.q9b").c_str(), &spec);
    fStructure = OpenPseudoResFile(&spec, false);
    ASSERT_GT(fStructure, 0);
    UsePseudoResFile(fStructure);
    SetStructurePseudoResFile(gPseudoResManager->FileOfRef(fStructure));
  };
  auto read = [] {
    TbHandle h = GetPseudoResource(kForm, 4, true);
    return h ? std::string(*h, size_t(TbGetHandleSize(h))) : std::string();
  };
  ASSERT_NO_FATAL_FAILURE(reopen());
  CloseDatabaseModules();
  const std::string withoutKey = read();
  EXPECT_EQ(withoutKey.size(), plain.size());
  EXPECT_NE(withoutKey, plain) << "the file's own key does not unscramble it";
  ASSERT_NO_FATAL_FAILURE(reopen());
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  EXPECT_EQ(read(), plain);
}

}  // namespace
