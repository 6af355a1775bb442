// Adding a table to the structure and the data file, from nothing or from field descriptions (what
// each field keeps, what starts afresh, the checks that leave the structure unchanged), and the
// database's preferences block.
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "toolbox/values/StructureCounts.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DatabasePreferences.h"
#include "server/engine/TableCreation.h"
#include "server/engine/TableFromFields.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Adds tables to a structure kept in a pseudo resource file and checks that the structure, the
// table descriptors and the data file agree afterwards. This plain fixture has no structure and
// serves the refusal and the preferences block. The second fixture first builds a minimal
// structure, with a head and a list of table names, for table creation to extend. Field
// descriptions are put together as raw bytes, and the descriptor that results is read back at
// fixed byte offsets.
class TableCreationTest : public EngineFixture {};

// One field description in the byte layout that CreateTableFromFields takes: the name with its
// length byte at 0, the type at 32, the length at 34 and the flags at 48. Bytes that are not set
// stay zero.
struct Description {
  uint8_t bytes[kFieldDescriptionSize] = {};
  Description(const char* name, uint8_t type, int16_t length = 30, uint16_t flags = 0) {
    bytes[0] = uint8_t(std::strlen(name));
    // A name of up to 31 characters ends before the type at 32. One of 32 characters runs into
    // that byte, and the type written next replaces its last character; the length byte still says
    // 32, which is what the check on long names needs.
    std::memcpy(bytes + 1, name, bytes[0]);
    bytes[32] = type;
    std::memcpy(bytes + 34, &length, 2);
    std::memcpy(bytes + 48, &flags, 2);
  }
  // Sets two bytes at an offset and returns the description, so that calls can be chained. The
  // offset must leave both bytes inside the description.
  Description& Word(int32_t at, uint16_t v) {
    std::memcpy(bytes + at, &v, 2);
    return *this;
  }
};

// Lays the descriptions end to end without gaps. An empty list gives an empty vector, whose data
// must not be read.
std::vector<uint8_t> Join(const std::vector<Description>& fields) {
  std::vector<uint8_t> out;
  for (const Description& d : fields) out.insert(out.end(), d.bytes, d.bytes + kFieldDescriptionSize);
  return out;
}

// Fields are numbered from 1, so field 1 is the entry right after the descriptor's head. The
// offset counts from the start of the entry.
uint16_t Word(TbHandle d, int16_t field, int32_t at) {
  uint16_t v;
  std::memcpy(&v, *d + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + at, 2);
  return v;
}

class TableCreationInAStructure : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    InitPseudoResources();
    const TbFileSpec structure = SpecOf("Base.Q9B");
    file = CreatePseudoResFile(&structure, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(file, 0);
    // The head starts with no room for table entries: the entry of table n lies at 64 + 14 * n,
    // which for table 1 is already 78, the end of this block. Creating a table has to enlarge it.
    TbHandle head = TbNewHandleClear(78);
    const int16_t tables = kTables;
    std::memcpy(*head, &tables, 2);
    ASSERT_TRUE(AddPseudoResource(head, kStructureHeadType, 0));
    // Each table name has a slot of 32 bytes, a length byte and up to 31 characters.
    ASSERT_TRUE(AddPseudoResource(TbNewHandleClear(32 * kTables), kTableNamesType, 0));
  }
  void TearDown() override {
    // The new table's descriptor is the very handle the resource file holds, so the engine must
    // let go of it before the file is closed.
    SetTableDescriptor(kTables + 1, nullptr);
    ClosePseudoResFile(file, false);
    EngineFixture::TearDown();
  }
  int16_t file = 0;
};

using TableFromFields = TableCreationInAStructure;


TEST_F(TableCreationInAStructure, ANewTableJoinsTheStructureAndTheDataFile) {
  // The handle is fetched before the call but dereferenced only after it, because its block may
  // move when the head grows.
  TbHandle head = GetPseudoResource(kStructureHeadType, 0, true);
  TbHandle definition = nullptr;
  ASSERT_EQ(CreateTable(&definition, 10, 20), 0);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(StructureTableCount(), kTables + 1);
  EXPECT_EQ(TableCount(), kTables + 1) << "the directory has its entry";
  EXPECT_EQ(GetTableDescriptor(kTables + 1), definition);
  int16_t count = 0, definitionId = 0, formsId = 0;
  std::memcpy(&count, *head, 2);
  // This follows the references from the head's new entry to the definition's id, and from offset
  // 4 of the definition to its form list. Both ids must lead to resources that exist.
  std::memcpy(&definitionId, *head + 64 + 14 * (kTables + 1), 2);
  std::memcpy(&formsId, *definition + 4, 2);
  EXPECT_EQ(count, kTables + 1);
  EXPECT_EQ(GetPseudoResource(kTableDefinitionType, definitionId, true), definition);
  EXPECT_NE(GetPseudoResource(kFormListType, formsId, true), nullptr);
  EXPECT_EQ(SaveNew(kTables + 1, Bytes("in the new table")), 0);
  Reopen();
  EXPECT_EQ(Load(kTables + 1, 0), Bytes("in the new table"));
  ExpectAgrees();
}

TEST_F(TableCreationTest, WithoutAStructureNoTableIsMade) {
  // The resources are ready for use but no structure file is created, so there is no head to which
  // a table could be added.
  InitPseudoResources();
  TbHandle definition = nullptr;
  EXPECT_EQ(CreateTable(&definition, 0, 0), -4);
  EXPECT_EQ(TableCount(), kTables);
}

TEST_F(TableCreationTest, ThePreferencesBlockIsReplacedAsAWhole) {
  // Before anything is written the result is an empty handle, not null. The caller disposes of it
  // in either case.
  TbHandle none = ReadDatabasePreferences();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(TbGetHandleSize(none), 0);
  TbDisposeHandle(none);
  const std::string first = "<PreferencesQ9><PreferencesDatabase/></PreferencesQ9>";
  ASSERT_EQ(WriteDatabasePreferences(first.data(), int32_t(first.size())), 0);
  // The second text is longer than the first, 900 bytes against 53, so replacing it cannot rely on
  // the old block's size.
  const std::string second(900, 'p');
  ASSERT_EQ(WriteDatabasePreferences(second.data(), int32_t(second.size())), 0);
  Reopen();
  TbHandle text = ReadDatabasePreferences();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(*text, size_t(TbGetHandleSize(text))), second);
  TbDisposeHandle(text);
  ExpectAgrees();
}

TEST_F(TableFromFields, EachFieldKeepsWhatADesignerSetsAndTheRestStartsAfresh) {
  // Kept and reset flags go in together: 0xE111 is given and 0x6100 must remain.
  Description name("Name", kFieldAlpha, 40, 0x0100 | 0x2000 | 0x4000 | 0x8000 | 0x0001 | 0x0010);
  // Each of these places gets a value that differs from its fresh one, so a field copied over
  // unchanged would be noticed. Afterwards 44 and 46 must hold 0xFFFF, and 36, 38, 40 and 42 zero.
  name.Word(40, 2).Word(42, 1).Word(44, 7).Word(46, 3).Word(38, 300).Word(60, 0x2000 | 0x8000).Word(36, 99);
  Description photo("Photo", kFieldPicture, 12, 0x0400);
  photo.Word(52, 0x8000 | 0x4000);
  const std::vector<uint8_t> fields = Join({name, photo, Description("Born", kFieldDate)});
  const unsigned char tableName[] = "\x06People";
  int16_t table = 0;
  ASSERT_EQ(CreateTableFromFields(fields.data(), 3, tableName, &table), 0);
  ASSERT_EQ(table, kTables + 1);
  TbHandle d = GetTableDescriptor(table);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(DescriptorFieldCount(d), 3);
  EXPECT_EQ(StructureFieldCount(table), 3);
  EXPECT_EQ(std::memcmp(*d + kTableDescriptorHeadSize, "\x04Name", 5), 0);
  EXPECT_EQ(FieldType(d, 1), kFieldAlpha);
  EXPECT_EQ(Word(d, 1, 34), 40) << "an alphanumeric length is kept";
  EXPECT_EQ(Word(d, 1, 48), 0x0100 | 0x2000 | 0x4000) << "relation, target and index bits are reset";
  EXPECT_EQ(Word(d, 1, 40), 0);
  EXPECT_EQ(Word(d, 1, 42), 0);
  EXPECT_EQ(Word(d, 1, 44), 0xFFFF);
  EXPECT_EQ(Word(d, 1, 46), 0xFFFF);
  EXPECT_EQ(Word(d, 1, 38), 0);
  EXPECT_EQ(Word(d, 1, 36), 0);
  // The value given was 0xA000 and 0x6000 comes out: 0x2000 is kept, 0x8000 is dropped and 0x4000
  // is added.
  EXPECT_EQ(Word(d, 1, 60), 0x4000 | 0x2000) << "the trigger option is kept, the relation's are not";
  EXPECT_EQ(Word(d, 2, 34), 30) << "other types have the length 30";
  EXPECT_EQ(Word(d, 2, 52), 0x8000) << "a picture keeps its compression";
  EXPECT_EQ((*d)[8], 1) << "the table has a picture";
  int16_t box[4];
  std::memcpy(box, *d + 14, sizeof box);
  // The third word less the first is the box's height, which must match that of a table with three
  // fields.
  EXPECT_EQ(box[2] - box[0], TableBoxHeight(3));
  TbHandle names = GetPseudoResource(kTableNamesType, 0, true);
  // Table numbers start at 1, so the new table, kTables + 1, has its name in the slot after the
  // first kTables ones.
  EXPECT_EQ(std::memcmp(*names + 32 * kTables, "\x06People", 7), 0);
  EXPECT_EQ(TableCount(), kTables + 1);
  EXPECT_EQ(SaveNew(table, Bytes("a person")), 0);
  Reopen();
  EXPECT_EQ(Load(table, 0), Bytes("a person"));
  ExpectAgrees();
}

TEST_F(TableFromFields, TheBoxGrowsWithTheFieldsUpToTwentyRows) {
  EXPECT_LT(TableBoxHeight(0), TableBoxHeight(1));
  EXPECT_LT(TableBoxHeight(19), TableBoxHeight(20));
  EXPECT_EQ(TableBoxHeight(20), TableBoxHeight(101));
}

TEST_F(TableFromFields, ABadDescriptionChangesNothing) {
  struct Case {
    const char* what;
    std::vector<Description> fields;
    int16_t count;
    int16_t error;
  };
  // The pair "Same" and "same" shows that field names are compared without regard to case. The
  // last two cases come with no descriptions at all, so the count must be refused before any
  // description is read.
  const std::vector<Case> cases = {
      {"an empty field name", {Description("", kFieldLong)}, 1, 4003},
      {"a name of 32 characters", {Description("abcdefghijklmnopqrstuvwxyz012345", kFieldLong)}, 1, 4003},
      {"two fields of one name", {Description("Same", kFieldLong), Description("same", kFieldReal)}, 2, 4003},
      {"an unknown type", {Description("Odd", 5)}, 1, 4003},
      {"a subtable", {Description("Lines", kFieldSubtable)}, 1, 4003},
      {"an alphanumeric length of 1", {Description("Code", kFieldAlpha, 1)}, 1, 4003},
      {"an alphanumeric length of 81", {Description("Code", kFieldAlpha, 81)}, 1, 4003},
      {"more fields than a table takes", {}, int16_t(kMaxTableFieldCount + 1), 4003},
      {"a negative count", {}, -1, 4003},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> fields = Join(c.fields);
    // Starting at -1 shows that a refused call writes 0 as the table number.
    int16_t table = -1;
    EXPECT_EQ(CreateTableFromFields(fields.data(), c.count, nullptr, &table), c.error) << c.what;
    EXPECT_EQ(table, 0) << c.what;
    EXPECT_EQ(StructureTableCount(), kTables) << c.what;
    EXPECT_EQ(TableCount(), kTables) << c.what;
  }
  // The field is a good one, so the refusal can only come from the table's name, which has an
  // error of its own.
  const std::vector<uint8_t> one = Join({Description("Fine", kFieldLong)});
  int16_t table = 0;
  // The literal is split because the letters a to f would otherwise be read as further digits of
  // the hexadecimal escape. The name has 32 characters, one more than its slot can hold.
  const unsigned char longName[] = "\x20" "abcdefghijklmnopqrstuvwxyz012345";
  EXPECT_EQ(CreateTableFromFields(one.data(), 1, longName, &table), -50);
  EXPECT_EQ(StructureTableCount(), kTables);
}

TEST_F(TableFromFields, WithoutANameTheTableHasTheDefaultOne) {
  const std::vector<uint8_t> one = Join({Description("Fine", kFieldLong)});
  int16_t table = 0;
  ASSERT_EQ(CreateTableFromFields(one.data(), 1, nullptr, &table), 0);
  unsigned char expected[256];
  DefaultTableName(table, expected);
  TbHandle names = GetPseudoResource(kTableNamesType, 0, true);
  // The comparison takes the length byte and the characters it counts; what follows in the slot is
  // not compared.
  EXPECT_EQ(std::memcmp(*names + 32 * (table - 1), expected, size_t(expected[0]) + 1), 0);
}

}  // namespace
