// The structure's records as the call-back's operations change them: a table's head and entry, the
// field limit of 101, the box that grows only up to 20 fields, relations refused from fields that cannot
// take part and making their source indexed, the relation target's mark, and the overlap of segments.
#include <gtest/gtest.h>

#include <cstring>

#include "design/structure/StructureRecords.h"
#include "design/structure/TableNaming.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

using StructureRecords = StructureFixture;

TEST_F(StructureRecords, ANewTableTakesItsEntryItsNameAndAnEmptyFormList) {
  const int16_t table = Table("Customers", 40, 30);
  ASSERT_EQ(table, 1);
  EXPECT_EQ(StructureTableTotal(), 1);
  TbHandle d = GetTableDescriptor(1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(DescriptorTableNumber(d), 1);
  // The entry leads to the descriptor by this number, so it has to be positive once the table
  // exists.
  EXPECT_EQ(TableEntryWord(1, kEntryDescriptorId) > 0, true);
  EXPECT_EQ(TableEntryByte(1, kEntryInvisible), 0) << "a visible table";
  // This byte holds the reverse of the property: 0 means that deletion is secured.
  EXPECT_EQ(TableEntryByte(1, kEntryDeletionNotSecured), 0) << "secured deletion";
  const TbRect box = DescriptorBox(d);
  EXPECT_EQ(box.left, 40);
  EXPECT_EQ(box.top, 30);
  // A table without fields gets a box 55 pixels high, so a top of 30 gives a bottom of 85.
  EXPECT_EQ(box.bottom, 30 + 55);
  EXPECT_GT(box.right, 40 + 35) << "the name's width and 35";
  TbHandle names = GetPseudoResource(kStructureNamesType, 0, true);
  ASSERT_NE(names, nullptr);
  // The name is a Pascal string behind a handle: the first byte is the length, here 9, and the
  // characters follow it.
  EXPECT_EQ(std::string(*names + 1, size_t((*names)[0])), "Customers");
  int16_t forms = 0;
  // The descriptor is raw bytes, so the word is copied out from its offset. It is the number of
  // the table's form list, which exists from the start even with no form in it.
  std::memcpy(&forms, *d + kDescriptorFieldListNumber, 2);
  EXPECT_EQ(GetPseudoResourceSize(kStructureFormListType, forms), kEmptyFormListBytes);
}

// The limit is tested before the field is added: with 100 fields the 101st still goes in, with 101
// the next is refused with kStructureNoRoom.
TEST_F(StructureRecords, ATableTakesFieldsWhileItHasAtMostAHundredAndTheBoxGrowsUpToTwenty) {
  const int16_t table = Table("Wide");
  // The handle is fetched once and read again after each addition, so it has to stay the table's
  // descriptor while that grows.
  TbHandle d = GetTableDescriptor(table);
  int16_t bottomAtTwenty = 0;
  for (int i = 1; i <= 101; ++i) {
    EXPECT_EQ(Field(table, "F" + std::to_string(i), kFieldLong), i);
    if (i == 20) bottomAtTwenty = DescriptorBox(d).bottom;
    if (i == 21) EXPECT_EQ(DescriptorBox(d).bottom, bottomAtTwenty) << "no growth past 20 fields";
  }
  int16_t field = 0;
  EXPECT_EQ(AddFieldToTable(0, table, 0, P(Pascal("Extra")), kFieldLong, 0, kNewFieldFlags, &field), kStructureNoRoom);
  EXPECT_EQ(DescriptorFieldCount(d), 101) << "nothing changed";
  // Table 1 is the only one here, so 9 names no table.
  EXPECT_EQ(AddFieldToTable(0, 9, 0, P(Pascal("X")), kFieldLong, 0, kNewFieldFlags, &field), kStructureBadTable);
  // The third argument is the field of a subtable, 0 for none. The table is still full, yet the
  // answer names the subtable field and not the lack of room.
  EXPECT_EQ(AddFieldToTable(0, table, 1, P(Pascal("X")), kFieldLong, 0, kNewFieldFlags, &field), kStructureBadSubtableField)
      << "field 1 is no subtable";
}

TEST_F(StructureRecords, ANewFieldHasTheDefaultsOfANewField) {
  const int16_t table = Table("T");
  const int16_t f = Field(table, "Name", kFieldAlpha, 25);
  TbHandle d = GetTableDescriptor(table);
  EXPECT_EQ(FieldWord(d, f, kFieldEntryChoiceList), -1);
  EXPECT_EQ(FieldWord(d, f, kFieldEntryIndex), -1);
  EXPECT_EQ(uint16_t(FieldWord(d, f, kFieldEntryOptions)), 16384);
  EXPECT_EQ(FieldFlagsOf(d, f), 3168);
  EXPECT_EQ(FieldWord(d, f, kFieldEntryAlphaLength), 25);
  // The fixture hands in a length of 20 here, but a real field stores 30: the length given is kept
  // for the alphanumeric field above, not for this one.
  EXPECT_EQ(FieldWord(d, Field(table, "Amount", kFieldReal), kFieldEntryAlphaLength), 30);
}

TEST_F(StructureRecords, ARelationStartsOnlyFromAFieldThatCanTakePartAndIndexesItsSource) {
  const int16_t one = Table("One"), many = Table("Many");
  const int16_t key = Field(one, "Key", kFieldLong);
  struct Case {
    const char* name;
    uint8_t type;
    int16_t expected;
  };
  // The order counts: each case adds one field to Many, refused or not, so the long integer field
  // is number 4 and the text field number 1 in the checks below.
  const Case cases[] = {{"text", kFieldText, kStructureNoRoom}, {"picture", kFieldPicture, kStructureNoRoom},
                        {"blob", kFieldBlob, kStructureNoRoom},  {"long", kFieldLong, 0}};
  for (const Case& c : cases) {
    const int16_t f = Field(many, c.name, c.type);
    EXPECT_EQ(SetFieldRelation(0, many, f, one, key), c.expected) << c.name;
  }
  TbHandle d = GetTableDescriptor(many);
  EXPECT_TRUE(FieldFlagsOf(d, 4) & kFlagIndexed) << "the source became indexed";
  EXPECT_EQ(FieldWord(d, 4, kFieldEntryPathLength), 0);
  EXPECT_EQ(FieldWord(d, 1, kFieldEntryRelatedTable), 0) << "a refused relation changes nothing";
  // There is no table 7. The refused call leaves the relation of field 4 as it was, and the calls
  // below go on with that one.
  EXPECT_EQ(SetFieldRelation(0, many, 4, 7, key), kStructureBadTable);

  CommitRelation(d, 4);
  EXPECT_TRUE(FieldFlagsOf(GetTableDescriptor(one), key) & kFlagRelationTarget) << "the target is marked";
  int16_t targetField = 0;
  TbHandle target = nullptr;
  ASSERT_TRUE(FollowRelation(d, 4, &targetField, &target));
  EXPECT_EQ(target, GetTableDescriptor(one));
  EXPECT_EQ(targetField, key);
  // Field 4 is the only field related to Key, the other three having been refused, so removing its
  // relation takes the mark off the target.
  RemoveRelation(d, 4);
  EXPECT_FALSE(FieldFlagsOf(GetTableDescriptor(one), key) & kFlagRelationTarget) << "no relation ends there any more";
}

TEST_F(StructureRecords, ASegmentOverlapsARectangleAlongItsOwnAxis) {
  const TbRect r{10, 10, 50, 100};  // top, left, bottom, right
  struct Case {
    int16_t a1, a2, b1, b2, expected;
  };
  // The first pair runs across and the second down. From 0 to 200 at height 20, the part between
  // 10 and 100 lies inside, which is 90. The ends may come in either order, as in 60 to 30. The
  // last two run down at 40: from 0 to 30, 20 pixels are inside, and from 60 to 90 none, the
  // bottom being 50.
  const Case cases[] = {{0, 200, 20, 20, 90}, {60, 30, 20, 20, 30}, {0, 5, 20, 20, 0}, {40, 40, 0, 30, 20}, {40, 40, 60, 90, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(SegmentOverlap(c.a1, c.a2, c.b1, c.b2, r), c.expected) << c.a1 << " " << c.a2 << " " << c.b1 << " " << c.b2;
  LayoutBox a, b;
  LinkTableBoxes(a, b);
  // Linked a second time, the boxes stay one neighbour each in the lists, while the counts of
  // outgoing and incoming relations go up with each call.
  LinkTableBoxes(a, b);
  EXPECT_EQ(a.links.size(), 1u);
  EXPECT_EQ(b.links.size(), 1u);
  EXPECT_EQ(a.outgoing, 2);
  EXPECT_EQ(b.incoming, 2);
}

}  // namespace

namespace {

TEST_F(StructureRecords, ATableTakesANameNoVisibleTableHasThatTheLanguageReads) {
  const int16_t first = Table("Customers"), second = Table("Orders");
  struct Case {
    const char* name;
    bool accepted;
    const char* why;
  };
  // The first byte is the length, spaces included: 2 + 9 + 2 is 13 for the last name. It stands in
  // a literal of its own because a hexadecimal escape would swallow the C of Customers or the 2 of
  // 2Orders. The accepted name comes last, so the name read back below is its trimmed form.
  const Case cases[] = {{"\x09" "Customers", false, "a visible table's name"},
                        {"\x07" "2Orders", false, "no name of the language"},
                        {"\x00", false, "empty"},
                        {"\x0D" "  Purchases  ", true, "trimmed"}};
  for (const Case& c : cases) EXPECT_EQ(RenameTable(second, P(c.name)), c.accepted) << c.why;
  unsigned char name[32] = {};
  TableNameOf(second, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Purchases");
  // The same name was refused above while the first table was visible; this byte is all that
  // changes.
  SetTableEntryByte(first, kEntryInvisible, 1);
  EXPECT_TRUE(RenameTable(second, P("\x09" "Customers"))) << "an invisible table's name may be taken";
}

}  // namespace
