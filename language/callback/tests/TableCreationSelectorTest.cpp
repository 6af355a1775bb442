// A table made from field descriptions through the entry (167): in the server it joins the
// structure and the data file directly, named from the block or from a text handle; bad handles and
// descriptions are refused with nothing made, and a client without a server gets the request's error.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFile.h"
#include "server/engine/TableFromFields.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// One field as a test case writes it down; Descriptions packs it into a record of
// kFieldDescriptionSize bytes, with the name at 0, the type at 32 and the length at 34.
struct Field {
  std::string name;
  uint8_t type;
  int16_t length;
};

// A handle of the count and the descriptions, as a plug-in hands it.
TbHandle Descriptions(const std::vector<Field>& fields, int16_t count) {
  // The block is sized from the fields given and not from the count, so a case can claim more
  // descriptions than the handle holds, or a negative number. The cleared memory leaves zeros in
  // the bytes not written below.
  TbHandle h = TbNewHandleClear(2 + kFieldDescriptionSize * int32_t(fields.size()));
  std::memcpy(*h, &count, 2);
  for (size_t i = 0; i < fields.size(); ++i) {
    uint8_t* d = reinterpret_cast<uint8_t*>(*h) + 2 + kFieldDescriptionSize * i;
    // The name is a length byte followed by its characters and must end before the type at 32, so
    // a test name may have at most 31 characters.
    d[0] = uint8_t(fields[i].name.size());
    std::memcpy(d + 1, fields[i].name.data(), fields[i].name.size());
    d[32] = fields[i].type;
    std::memcpy(d + 34, &fields[i].length, 2);
  }
  return h;
}

// Names lie in slots of 32 bytes, each a length byte and up to 31 characters, and tables count
// from 1: table 3 starts at byte 64 and needs a handle of at least 96 bytes. A shorter handle
// gives "(none)", so that a missing name fails the comparison instead of reading past the end.
std::string TableNameOf(int16_t table) {
  TbHandle names = GetPseudoResource(kTableNamesType, 0, true);
  if (!names || TbGetHandleSize(names) < 32 * table) return "(none)";
  const auto* slot = reinterpret_cast<const uint8_t*>(*names) + 32 * (table - 1);
  return std::string(reinterpret_cast<const char*>(slot + 1), slot[0]);
}

void SetText(uint8_t* p, const std::string& s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

// Each test starts from a new structure of one table with one long field, and a new data file
// synchronized with it. A table made by a test is therefore number 2 or higher, and a refused one
// leaves both counts at 1.
class TableCreationInTheServer : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramIsServer(true);
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "structure.q9b").c_str(), &spec);
    fStructure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    ASSERT_GT(fStructure, 0);
    UsePseudoResFile(fStructure);
    TbHandle head = TbNewHandleClear(78);
    const int16_t one = 1;
    std::memcpy(*head, &one, 2);
    ASSERT_TRUE(AddPseudoResource(head, kStructurePropertiesType, 0));
    // Room for exactly one name, in step with the one descriptor and the counts {1} set below.
    ASSERT_TRUE(AddPseudoResource(TbNewHandleClear(32), kTableNamesType, 0));
    TbHandle d = NewTableDescriptor(1, 1);
    SetFieldType(d, 1, kFieldLong);
    SetTableDescriptor(1, d);
    SetStructureCounts({1});
    TbPathToFileSpec((fFolder / "Data.Q9D").c_str(), &fData);
    ASSERT_EQ(CreateNewDataFile(fData), 0);
    ASSERT_EQ(SynchronizeTablesWithStructure(), 0);
  }
  void TearDown() override {
    EXPECT_EQ(CloseDataFile(), 0);
    for (int16_t t = 1; t <= DescriptorTableCount(); ++t) SetTableDescriptor(t, nullptr);
    ForgetTableDescriptors();
    ClosePseudoResFile(fStructure, false);
    SetStructureCounts({});
    SetProgramIsServer(false);
  }
  TempFolder fFolder;
  TbFileSpec fData{};
  int16_t fStructure = 0;
};

TEST_F(TableCreationInTheServer, TheTableJoinsTheStructureAndTheDataFile) {
  TbHandle fields = Descriptions({{"Number", kFieldLong, 0}, {"Title", kFieldAlpha, 40}}, 2);
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(fields);
  // An old error is put in first, so the 0 expected below shows that the call writes the field
  // itself.
  block.error = -5;
  SetText(block.secondText, "Orders");
  DispatchEngineCallBack(kSelCreateTable, &block);
  ASSERT_EQ(block.error, 0);
  // The two counts are checked apart because one comes from the structure and the other from the
  // data file.
  EXPECT_EQ(StructureTableCount(), 2);
  EXPECT_EQ(TableCount(), 2);
  TbHandle d = GetTableDescriptor(2);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(DescriptorFieldCount(d), 2);
  EXPECT_EQ(FieldType(d, 2), kFieldAlpha);
  EXPECT_EQ(FieldWord(d, 2, 34), 40);
  EXPECT_EQ(TableNameOf(2), "Orders");
  EXPECT_EQ(TbGetHandleSize(fields), 2 + 2 * kFieldDescriptionSize) << "the handle stays the caller's";

  const std::string longName = "A name longer than a table name can be";
  TbHandle text = TbNewHandle(int32_t(longName.size()));
  std::memcpy(*text, longName.data(), longName.size());
  // The block still holds "Orders" as its second text, so this call also shows that the text
  // handle goes before it. The handle has no length byte; its size, 38 here, is the length.
  block.valueHandle = reinterpret_cast<intptr_t>(text);
  DispatchEngineCallBack(kSelCreateTable, &block);
  ASSERT_EQ(block.error, 0);
  EXPECT_EQ(TableNameOf(3), "A name longer than a table name") << "the text handle's, cut to 31 characters";
  EXPECT_EQ(TableNameOf(3).size(), 31u);
  TbDisposeHandle(text);
  TbDisposeHandle(fields);
}

TEST_F(TableCreationInTheServer, BadHandlesAndDescriptionsMakeNothing) {
  struct Case {
    const char* what;
    std::vector<Field> fields;
    int16_t count;
    int16_t error;
  };
  const Case cases[] = {
      {"a count beyond the handle", {{"One", kFieldLong, 0}}, 2, kEngineBadField},
      {"a negative count", {}, -3, kEngineBadField},
      {"an unknown type", {{"Odd", 44, 0}}, 1, kEngineBadField},
      {"an alphanumeric length of 0", {{"Code", kFieldAlpha, 0}}, 1, kEngineBadField},
  };
  // All cases run against the same structure and data file, so a table left behind by one case
  // would also show in the counts of the next ones.
  for (const Case& c : cases) {
    TbHandle h = Descriptions(c.fields, c.count);
    EngineBlock block;
    block.handle = reinterpret_cast<intptr_t>(h);
    DispatchEngineCallBack(kSelCreateTable, &block);
    EXPECT_EQ(block.error, c.error) << c.what;
    EXPECT_EQ(StructureTableCount(), 1) << c.what;
    EXPECT_EQ(TableCount(), 1) << c.what;
    TbDisposeHandle(h);
  }
  // A block without a handle is told apart from a bad description: it answers the table error, not
  // the field error.
  EngineBlock none;
  DispatchEngineCallBack(kSelCreateTable, &none);
  EXPECT_EQ(none.error, kEngineBadTable) << "no description handle";
}

TEST(TableCreationInAClient, WithoutAServerTheRequestsErrorIsAnswered) {
  SetProgramIsServer(false);
  TbHandle fields = Descriptions({{"Number", kFieldLong, 0}}, 1);
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(fields);
  DispatchEngineCallBack(kSelCreateTable, &block);
  EXPECT_EQ(block.error, kNoServer);
  // The same block goes out again with a field type that is refused. If the check came after the
  // request, this call would answer kNoServer like the one before.
  TbHandle bad = Descriptions({{"Lines", kFieldSubtable, 0}}, 1);
  block.handle = reinterpret_cast<intptr_t>(bad);
  DispatchEngineCallBack(kSelCreateTable, &block);
  EXPECT_EQ(block.error, kEngineBadField) << "checked before anything is sent";
  TbDisposeHandle(bad);
  TbDisposeHandle(fields);
}

}  // namespace
