// Adding a table to the structure and the data file, and the database's preferences block.
#include "toolbox/values/StructureCounts.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DatabasePreferences.h"
#include "server/engine/TableCreation.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

class TableCreationTest : public EngineFixture {};

TEST_F(TableCreationTest, ANewTableJoinsTheStructureAndTheDataFile) {
  InitPseudoResources();
  const TbFileSpec structure = SpecOf("Base.Q9B");
  const int16_t file = CreatePseudoResFile(&structure, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
  ASSERT_NE(file, 0);
  TbHandle head = TbNewHandleClear(78);
  const int16_t tables = kTables;
  std::memcpy(*head, &tables, 2);
  ASSERT_TRUE(AddPseudoResource(head, kStructureHeadType, 0));
  ASSERT_TRUE(AddPseudoResource(TbNewHandleClear(32 * kTables), kTableNamesType, 0));
  TbHandle definition = nullptr;
  ASSERT_EQ(CreateTable(&definition, 10, 20), 0);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(StructureTableCount(), kTables + 1);
  EXPECT_EQ(TableCount(), kTables + 1) << "the directory has its entry";
  EXPECT_EQ(GetTableDescriptor(kTables + 1), definition);
  int16_t count = 0, definitionId = 0, formsId = 0;
  std::memcpy(&count, *head, 2);
  std::memcpy(&definitionId, *head + 64 + 14 * (kTables + 1), 2);
  std::memcpy(&formsId, *definition + 4, 2);
  EXPECT_EQ(count, kTables + 1);
  EXPECT_EQ(GetPseudoResource(kTableDefinitionType, definitionId, true), definition);
  EXPECT_NE(GetPseudoResource(kFormListType, formsId, true), nullptr);
  EXPECT_EQ(SaveNew(kTables + 1, Bytes("in the new table")), 0);
  Reopen();
  EXPECT_EQ(Load(kTables + 1, 0), Bytes("in the new table"));
  ExpectAgrees();
  SetTableDescriptor(kTables + 1, nullptr);
  ClosePseudoResFile(file, false);
}

TEST_F(TableCreationTest, WithoutAStructureNoTableIsMade) {
  InitPseudoResources();
  TbHandle definition = nullptr;
  EXPECT_EQ(CreateTable(&definition, 0, 0), -4);
  EXPECT_EQ(TableCount(), kTables);
}

TEST_F(TableCreationTest, ThePreferencesBlockIsReplacedAsAWhole) {
  TbHandle none = ReadDatabasePreferences();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(TbGetHandleSize(none), 0);
  TbDisposeHandle(none);
  const std::string first = "<PreferencesQ9><PreferencesDatabase/></PreferencesQ9>";
  ASSERT_EQ(WriteDatabasePreferences(first.data(), int32_t(first.size())), 0);
  const std::string second(900, 'p');
  ASSERT_EQ(WriteDatabasePreferences(second.data(), int32_t(second.size())), 0);
  Reopen();
  TbHandle text = ReadDatabasePreferences();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(*text, size_t(TbGetHandleSize(text))), second);
  TbDisposeHandle(text);
  ExpectAgrees();
}

}  // namespace
