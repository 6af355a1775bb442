// The structure, field property and value-text selectors through the entry, over table
// descriptors made as the structure's loader makes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/callback/EngineCallBack.h"
#include "language/callback/ValueArea.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetP(unsigned char* p, const std::string& s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

// Table 1: an alpha field of 20 characters, indexed, and a long integer; table 2: only a subtable
// field; table 3: a real.
class StructureSelectors : public ::testing::Test {
 protected:
  void SetUp() override {
    TbHandle t1 = NewTableDescriptor(1, 2);
    SetFieldType(t1, 1, kFieldAlpha);
    SetFieldWord(t1, 1, kFieldEntryAlphaLength, 20);
    SetFieldWord(t1, 1, kFieldEntryIndex, 3);
    SetFieldType(t1, 2, kFieldLong);
    SetP(reinterpret_cast<unsigned char*>(*t1 + kTableDescriptorHeadSize), "Name");
    TbHandle t2 = NewTableDescriptor(2, 1);
    SetFieldType(t2, 1, kFieldSubtable);
    TbHandle t3 = NewTableDescriptor(3, 1);
    SetFieldType(t3, 1, kFieldReal);
    SetTableDescriptor(1, t1);
    SetTableDescriptor(2, t2);
    SetTableDescriptor(3, t3);
    SetStructureCounts({2, 1, 1});
  }
  void TearDown() override {
    for (int16_t t = 1; t <= 3; ++t) TbDisposeHandle(GetTableDescriptor(t));
    ForgetTableDescriptors();
    SetStructureCounts({});
  }
};

TEST_F(StructureSelectors, TablesAndFieldsAnswerInTheModesNumbering) {
  const struct {
    int16_t selector;
    int16_t table;
    int16_t field;
    int32_t mode;
    int16_t error;
    intptr_t first;
  } cases[] = {
      {kSelCountTables, 0, 0, 0, 0, 3},
      {kSelCountTables, 0, 0, kUserStructure, 0, 3},
      {kSelCountTables, 0, 0, kVisibleUserStructure, 0, 2},  // table 2 holds only a subtable field
      {kSelCountFields, 1, 0, 0, 0, 2},
      {kSelCountFields, 2, 0, kVisibleUserStructure, 0, 1},  // the second counted table is table 3
      {kSelCountFields, 4, 0, 0, kEngineBadTable, 0},
      {kSelCountFields, 0, 0, 0, kEngineBadTable, 0},        // table 0 without a description
      {kSelGetFieldProperties, 1, 0, 0, kEngineBadField, -5},
      {kSelGetFieldProperties, 1, 3, 0, kEngineBadField, -5},
      {kSelGetFieldProperties, 1, 2, 0, 0, kFieldLong},
      {kSelGetFieldProperties, 3, 1, 0, 0, kFieldReal},
      {kSelGetTableProperties, 2, 0, 0, 0, 0},
      {kSelGetTableProperties, 9, 0, 0, kEngineBadTable, -5},
  };
  for (const auto& c : cases) {
    EngineBlock block;
    block.table = c.table;
    block.field = c.field;
    block.fourth = c.mode;
    block.first = -5;
    DispatchEngineCallBack(c.selector, &block);
    EXPECT_EQ(block.error, c.error) << c.selector << " " << c.table << "." << c.field;
    EXPECT_EQ(block.first, c.first) << c.selector << " " << c.table << "." << c.field;
  }
}

TEST_F(StructureSelectors, AFieldsPropertiesComeFromItsDescription) {
  EngineBlock block;
  block.table = 1;
  block.field = 1;
  DispatchEngineCallBack(-kSelGetFieldProperties, &block);
  EXPECT_EQ(block.error, 0);
  EXPECT_EQ(Text(block.text), "Name");
  EXPECT_EQ(block.first, kFieldAlpha);
  EXPECT_EQ(block.second, 20) << "the alpha length";
  EXPECT_EQ(block.third, 1) << "indexed";
  EXPECT_EQ(block.handle, 0) << "not a subtable";
  block.table = 0;
  block.handle = reinterpret_cast<intptr_t>(GetTableDescriptor(3));
  block.field = 1;
  DispatchEngineCallBack(kSelGetFieldProperties, &block);
  EXPECT_EQ(block.first, kFieldReal) << "table 0 reads the description at 266";
}

TEST(ValueTextSelectors, TextsBecomeValuesOfTheirType) {
  EngineBlock block;
  block.first = kFieldTime;
  SetP(block.secondText, "1:02:03");
  DispatchEngineCallBack(kSelTextToValue, &block);
  EXPECT_EQ(block.fifth, 3723);
  block.first = kFieldLong;
  SetP(block.secondText, "-70000");
  DispatchEngineCallBack(kSelTextToValue, &block);
  EXPECT_EQ(block.fifth, -70000);
  block.first = kFieldInteger;
  SetP(block.secondText, "123");
  DispatchEngineCallBack(kSelTextToValue, &block);
  EXPECT_EQ(block.sixth, 123);
  block.first = kFieldReal;
  SetP(block.secondText, "2.5");
  DispatchEngineCallBack(kSelTextToValue, &block);
  EXPECT_DOUBLE_EQ(block.real, 2.5);
  block.first = kFieldText;
  block.fifth = 9;
  DispatchEngineCallBack(kSelTextToValue, &block);
  EXPECT_EQ(block.fifth, 9) << "other types write nothing";
}

TEST(ValueTextSelectors, ValuesBecomeTextsAndA64BitIntegerKeepsItsDigits) {
  const struct {
    uint8_t type;
    int64_t value;
    const char* text;
  } cases[] = {
      {kFieldLong8, -1234567890123LL, "-1234567890123"},
      {kFieldLong8, 0, "0"},
      {kFieldLong, 70000, "70000"},
      {kFieldInteger, -12, "-12"},
  };
  for (const auto& c : cases) {
    EngineBlock block;
    block.first = c.type;
    if (c.type == kFieldLong8) SetAreaLong8(block, c.value);
    if (c.type == kFieldLong) block.fifth = intptr_t(c.value);
    if (c.type == kFieldInteger) block.sixth = int16_t(c.value);
    DispatchEngineCallBack(kSelValueToText, &block);
    EXPECT_EQ(Text(block.secondText), c.text) << int(c.type);
  }
}

TEST(ValueTextSelectors, CompareTextsInEitherMode) {
  const char a[] = "abcde";
  const char b[] = "abdzz";
  const struct {
    int32_t length;
    int32_t otherLength;
    intptr_t answer;
    intptr_t lengthAfter;
  } cases[] = {{2, 2, 0, 2}, {3, 3, 1, 3}, {-3, 3, 1, 3}, {-2, 2, 0, 2}, {3, 2, 2, 3}};
  for (const auto& c : cases) {
    EngineBlock block;
    block.first = reinterpret_cast<intptr_t>(a);
    block.second = reinterpret_cast<intptr_t>(b);
    block.third = c.length;
    block.fourth = c.otherLength;
    DispatchEngineCallBack(kSelCompareTexts, &block);
    EXPECT_EQ(block.first, c.answer) << c.length << " " << c.otherLength;
    EXPECT_EQ(block.third, c.lengthAfter) << "a negative length is left made positive";
  }
}

TEST(ValueTextSelectors, RealSizesAndSystemStrings) {
  const struct {
    int16_t selector;
    intptr_t in;
    int16_t error;
  } cases[] = {
      {kSelRealSize, 0x7265616C, 0},        // 'real'
      {kSelRealSize, 0x7265656C, 0},        // 'reel'
      {kSelRealSize, 0x70617373, -9941},    // 'pass'
      {kSelRealSize, 0x78787878, -9941},
      {kSelGetSystemString, 47, 0},
      {kSelGetSystemString, 48, kEngineNotAvailable},
      {kSelGetSystemString, 0, kEngineNotAvailable},
  };
  for (const auto& c : cases) {
    EngineBlock block;
    block.sixth = 99;
    if (c.selector == kSelRealSize) block.fifth = c.in;
    else block.first = c.in;
    DispatchEngineCallBack(c.selector, &block);
    EXPECT_EQ(block.error, c.error) << c.selector << " " << c.in;
    if (c.selector == kSelRealSize && c.in == 0x7265616C) EXPECT_EQ(block.sixth, 8);
    if (c.selector == kSelRealSize && c.in == 0x70617373) EXPECT_EQ(block.sixth, 0);
    if (c.selector == kSelGetSystemString && c.in == 47) EXPECT_EQ(block.text[0], 1) << "one character";
  }
}

}  // namespace

namespace {

TEST_F(StructureSelectors, FieldValuesNeedAFieldAndACurrentRecord) {
  const struct {
    int16_t table, field, error;
  } cases[] = {{1, 0, kEngineBadField}, {1, 3, kEngineBadField}, {9, 1, kEngineBadTable},
               {1, 1, kEngineNoCurrentRecord},  // a client without a server has no record loaded
               {0, 1, kEngineNoCurrentRecord}};  // table 0: a description, never a current record
  for (int16_t selector : {kSelGetFieldValue, kSelSetFieldValue}) {
    for (const auto& c : cases) {
      EngineBlock block;
      block.table = c.table;
      block.field = c.field;
      if (c.table == 0) block.handle = reinterpret_cast<intptr_t>(GetTableDescriptor(1));
      SetP(block.secondText, "unchanged");
      DispatchEngineCallBack(selector, &block);
      EXPECT_EQ(block.error, c.error) << selector << " " << c.table << "." << c.field;
      EXPECT_EQ(Text(block.secondText), "unchanged") << selector << " " << c.table << "." << c.field;
    }
  }
}

}  // namespace

namespace {

// The structure keeps no table names here, so a combined name is the marks around an empty name;
// the marks are items 2 and 3 of the language's system strings, given here by a resource file.
TEST_F(StructureSelectors, ACombinedNameIsSplitAtItsLastClosingMark) {
  TempFolder folder;
  const int16_t file = CreateOpenResFile(folder / "strings.rsrc");
  ASSERT_NE(file, -1);
  TbAddResource(MakeStringList({"", "[", "]"}), kTbTypeStringList, 104, nullptr);
  TbUseResFile(file);
  EngineBlock marks;
  marks.first = 2;
  DispatchEngineCallBack(kSelGetSystemString, &marks);
  const std::string open = Text(marks.text);
  marks.first = 3;
  DispatchEngineCallBack(kSelGetSystemString, &marks);
  const std::string close = Text(marks.text);
  ASSERT_FALSE(close.empty()) << "the closing mark of a table name";
  const struct {
    std::string name;
    int16_t table, field;
  } cases[] = {{open + close + "Name", 1, 1}, {open + close + "Nothing", 0, 0}, {"Name", 0, 0}};
  for (const auto& c : cases) {
    EngineBlock block;
    block.table = block.field = 7;
    SetP(block.text, c.name);
    DispatchEngineCallBack(kSelParseFieldName, &block);
    EXPECT_EQ(block.table, c.table) << c.name;
    EXPECT_EQ(block.field, c.field) << c.name;
  }
  TbCloseResFile(file);
}

TEST_F(StructureSelectors, ARecordBlocksFieldTypeComesFromItsTable) {
  uint8_t description[24] = {};
  const int16_t table = 1;
  std::memcpy(description + 18, &table, 2);
  const struct {
    intptr_t field;
    int16_t error;
    intptr_t type;
  } cases[] = {{2, 0, kFieldLong}, {1, 0, kFieldAlpha}, {3, kEngineBadField, -1}};
  for (const auto& c : cases) {
    EngineBlock block;
    block.first = reinterpret_cast<intptr_t>(description);
    block.second = c.field;
    block.third = -1;
    DispatchEngineCallBack(kSelGetRecordBlockFieldType, &block);
    EXPECT_EQ(block.error, c.error) << c.field;
    EXPECT_EQ(block.third, c.type) << c.field;
  }
}

}  // namespace

namespace {

// The bridge's structure questions, through the entry.
TEST_F(StructureSelectors, TheBridgeAsksTheStructureThroughTheEntry) {
  EXPECT_EQ(VEngine::CountTables(false), 3);
  EXPECT_EQ(VEngine::CountFields(1, false), 2);
  EXPECT_EQ(VEngine::CountFields(7, false), 0);
  EXPECT_EQ(VEngine::GetFieldType(1, 2, false), kFieldLong);
  EXPECT_EQ(VEngine::GetFieldType(1, 9, false), -1);
  EXPECT_TRUE(VEngine::IsFieldIndexed(1, 1, false));
  EXPECT_FALSE(VEngine::IsFieldIndexed(1, 2, false));
  EXPECT_TRUE(VEngine::IsFieldVisible(1, 1, false));
  VStr<255> name;
  VEngine::GetFieldName(name, 1, 1, true);
  unsigned char p[256];
  name.ToPString(p, 255, kCharSetMac);
  EXPECT_EQ(Text(p), "Name");
  VEngine::GetFieldName(name, 1, 5, true);
  EXPECT_EQ(name.GetLength(), 0) << "cleared on error";
  int16_t table = -1, field = -1;
  int32_t attributes = -1;
  VEngine::GetFieldRelation(1, 9, false, &table, &field, &attributes);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(attributes, 0);
}

}  // namespace
