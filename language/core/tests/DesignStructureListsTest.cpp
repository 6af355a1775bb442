// The design dialogs' lists of the loaded structure: a table's fields as items (kind by type, indexed in
// bold, a subtable over its own fields), the types a flag leaves out, the tables over their fields, a
// field's name by number, and relation paths found through related tables without looping on a cycle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/LanguageCoreHooks.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/DesignDialogProcedures.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// Writes the name as a Pascal string at the very start of the field's entry, a length byte and
// then the characters. Fields count from 1, so field 1 lies directly behind the head and field 3
// two entries further on.
void Name(TbHandle d, int16_t field, const char* name) {
  char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1);
  entry[0] = char(std::strlen(name));
  std::memcpy(entry + 1, name, std::strlen(name));
}

std::string Text(HierItem item) {
  unsigned char t[256];
  GetHierListItemText(item, t);
  return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
}

// Builds two tables that relate to each other, and a subtable that hangs on field 5 of the first.
// Each test gets its own descriptors and an empty list.
class DesignStructureLists : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallLanguageCoreHooks();
    ClearDescriptorArray();
    people = NewTableDescriptor(1, 5);
    const struct { const char* name; uint8_t type; } kFields[] = {
        {"Name", kFieldAlpha}, {"Notes", kFieldText}, {"Photo", kFieldPicture}, {"Town", kFieldLong},
        {"Visits", kFieldSubtable}};
    for (int16_t f = 1; f <= 5; ++f) {
      Name(people, f, kFields[f - 1].name);
      SetFieldType(people, f, kFields[f - 1].type);
    }
    SetFieldWord(people, 1, kFieldEntryFlags, int16_t(kFieldFlagIndexed));
    // Town points at table 2 by its number, not by a handle, so a search has to look the table up
    // in the descriptor array.
    SetFieldWord(people, 4, kFieldEntryRelatedTable, 2);
    // The subtable carries table number 0 and is not entered in the descriptor array; the link in
    // field 5 of its owner is what leads to it.
    visits = NewTableDescriptor(0, 1);
    Name(visits, 1, "Day");
    SetFieldType(visits, 1, kFieldDate);
    SetDescriptorSubtable(people, 5, visits);
    towns = NewTableDescriptor(2, 2);
    Name(towns, 1, "Zip");
    Name(towns, 2, "Mayor");
    SetFieldType(towns, 1, kFieldAlpha);
    SetFieldType(towns, 2, kFieldLong);
    SetFieldWord(towns, 2, kFieldEntryRelatedTable, 1);  // back to the people: a cycle
    // The array was cleared above, so room for tables 1 and 2 is made before their descriptors are
    // entered.
    ExtendDescriptorArray(2);
    SetTableDescriptor(1, people);
    SetTableDescriptor(2, towns);
    InitHierList(&list, false, 31);
  }
  // The array and the subtable link let go of the handles first, so that neither is left pointing
  // at a disposed descriptor. The loop then disposes each of the three once.
  void TearDown() override {
    DisposeHierList(&list);
    ClearDescriptorArray();
    SetDescriptorSubtable(people, 5, nullptr);
    for (TbHandle d : {people, visits, towns}) TbDisposeHandle(d);
  }
  // Follows the next links from the first item and so sees the top level alone; the children of a
  // subtable or table do not appear.
  std::vector<std::string> Top() {
    std::vector<std::string> out;
    for (HierItem at = list.firstItem; at; at = P(at)->next) out.push_back(Text(at));
    return out;
  }
  TbHandle people = nullptr, visits = nullptr, towns = nullptr;
  HierList list;
};

TEST_F(DesignStructureLists, FieldsBecomeItemsAndFlagsLeaveTypesOut) {
  HierItem first = BuildFieldList(people, 0, &list);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Top(), (std::vector<std::string>{"Name", "Notes", "Photo", "Town", "[Visits]"}));
  // The kind carries the field's type as an offset from a base, so the type can be had back by
  // subtraction.
  EXPECT_EQ(P(first)->kind, kFieldItemKindBase + kFieldAlpha);
  EXPECT_EQ(P(first)->style, 1) << "indexed in bold";
  EXPECT_EQ(GetHierListItemReference(first), 1);
  HierItem subtable = GetHierListLastTopItem(&list);
  EXPECT_EQ(P(subtable)->style, 2);
  ASSERT_NE(P(subtable)->firstChild, nullptr);
  EXPECT_EQ(Text(P(subtable)->firstChild), "Day") << "the subtable over its own fields";
  // The list is emptied between the builds, so that the second comparison sees the items of the
  // second build alone.
  ClearHierList(&list);
  BuildFieldList(people, kListNoText | kListNoPictures | kListNoSubtables | kListSorted, &list);
  EXPECT_EQ(Top(), (std::vector<std::string>{"Name", "Town"}));
}

TEST_F(DesignStructureLists, TablesNamesAndRelationPaths) {
  EXPECT_EQ(BuildStructureList(0, 3, 0, &list), 2);
  ASSERT_EQ(Top().size(), 2u);
  EXPECT_EQ(P(list.firstItem)->kind, kTableItemKind);
  EXPECT_EQ(Text(P(list.firstItem)->firstChild), "Name") << "a table over its fields";
  unsigned char name[256];
  GetFieldNameText(2, 2, name, 31);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Mayor");
  GetFieldNameText(2, 3, name, 31);
  EXPECT_EQ(name[0], 0) << "past the fields";
  // As a signed word this is -32767. Its low bits alone would give field 1, Zip, so an empty name
  // shows that the top bit is not simply masked away.
  GetFieldNameText(2, int16_t(0x8001), name, 31);
  EXPECT_EQ(name[0], 0) << "bit 15 set";
  struct Case { int16_t start, target, field; };
  // Town, field 4, leads from table 1 to 2, and Mayor, field 2, leads back. No table 3 exists, so
  // the last two searches go round the cycle, and must end with -1.
  const Case kCases[] = {{1, 2, 4}, {2, 1, 2}, {1, 3, -1}, {2, 3, -1}};
  for (const Case& c : kCases) {
    // A fresh list for each case, so that tables met in one search do not count as visited in the
    // next.
    std::vector<int16_t> visited;
    EXPECT_EQ(FindRelationField(c.start, c.target, &visited), c.field) << c.start << " to " << c.target;
  }
  EXPECT_TRUE(IsSubtableOf(people, visits));
  EXPECT_FALSE(IsSubtableOf(towns, visits));
  EXPECT_EQ(TopTableOf(visits), people) << "the table that holds the subtable";
  EXPECT_EQ(TopTableOf(towns), towns);
}

}  // namespace
