// The display names and field lists the titles give: set by the commands in a method, read by the
// rest of the program in both sets, and turned into outline lists of fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/commands/DisplayLists.h"
#include "language/commands/FieldHierLists.h"
#include "language/commands/TitleSets.h"
#include "language/commands/tests/CommandFixture.h"

namespace {

// Names come with their length in front: p[0] is the count and the characters start at p + 1, so
// the bytes 3, 'A', 'g', 'e' give "Age". No closing zero is looked for.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class TitleSets : public CommandFixture {
 protected:
  // The display lists are reached without the fixture, so titles set by one test would still
  // answer in the next if they were not disposed here. They go before the base fixture is torn
  // down.
  void TearDown() override {
    DisposeDisplayLists();
    CommandFixture::TearDown();
  }
  // The second argument picks the set that is asked. The buffer holds the length byte and the 255
  // characters that such a byte can count at most.
  static std::string TableName(int16_t t, bool second) {
    unsigned char name[256];
    GetTableDisplayName(t, name, second);
    return Text(name);
  }
  static std::string FieldName(int16_t t, int16_t f, bool second) {
    unsigned char name[256];
    GetFieldDisplayName(t, f, name, second);
    return Text(name);
  }
  // Builds the outline, flattens it into lines and disposes it. The lines are copied out first
  // because the items belong to the list. A table that lists nothing must still build with true,
  // so an empty result is told from a failure.
  static std::vector<std::string> Listed(int16_t table, const FieldListOptions& options) {
    HierList list;
    InitHierList(&list, false, 31);
    EXPECT_TRUE(BuildFieldHierList(GetTableDescriptor(table), &list, nullptr, options));
    std::vector<std::string> lines;
    Collect(list.firstItem, "", lines);
    DisposeHierList(&list);
    return lines;
  }
  // Goes along the siblings by next and down into the children by calling itself with two more
  // spaces, so field 1 of a nested table reads "  CityName=1". A null item ends both the row and
  // the descent.
  static void Collect(HierItem item, const std::string& indent, std::vector<std::string>& lines) {
    for (; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
      unsigned char text[256];
      GetHierListItemText(item, text);
      lines.push_back(indent + Text(text) + "=" + std::to_string(GetHierListItemReference(item)));
      Collect(GetHierListItemChildren(item), indent + "  ", lines);
    }
  }
};

TEST_F(TitleSets, WithoutTitlesTheStructuresNamesAnswer) {
  EXPECT_EQ(TableName(1, false), "People");
  EXPECT_EQ(TableName(0, false), "") << "no table 0";
  EXPECT_EQ(FieldName(1, 2, false), "Age");
  EXPECT_EQ(FieldName(1, 99, false), "");
  FieldListOptions options;
  // With no titles declared at all, asking for the display settings still lists the structure's
  // own fields.
  options.displaySettings = true;
  EXPECT_EQ(Listed(3, options), (std::vector<std::string>{"Entry=1"}));
}

TEST_F(TitleSets, DeclaredTitlesNameAndOrderTheFieldsAndLeaveTheRestOut) {
  // The two arrays of each command run in parallel: the text at an index is the title of the
  // number at the same index. Here f{1} is "Years" and g{1} is 2, so field 2 is called "Years" and
  // comes first in the list, ahead of field 1.
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(t;1)", "t{1}:=\"Humans\"", "%DECLARE LONG ARRAY%(n;1)", "n{1}:=1",
                        "%SET TABLE TITLES%(t;n)", "%DECLARE TEXT ARRAY%(f;2)", "f{1}:=\"Years\"", "f{2}:=\"Who\"",
                        "%DECLARE LONG ARRAY%(g;2)", "g{1}:=2", "g{2}:=1", "%SET FIELD TITLES%([1];f;g)"},
                       {});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(TableName(1, false), "Humans");
  EXPECT_EQ(TableName(2, false), "Cities") << "a table without a title keeps its name";
  EXPECT_EQ(TableName(1, true), "People") << "the second set holds nothing";
  EXPECT_EQ(FieldName(1, 2, false), "Years");
  EXPECT_EQ(FieldName(1, 3, false), "") << "a field the titles leave out";
  EXPECT_EQ(FieldName(2, 1, false), "CityName");
  FieldListOptions titled;
  titled.displaySettings = true;
  EXPECT_EQ(Listed(1, titled), (std::vector<std::string>{"Years=2", "Who=1"}));
  EXPECT_EQ(Listed(3, titled), (std::vector<std::string>{})) << "a real table without an entry lists nothing";
  FieldListOptions plain;
  // Each character of the filter is a field kind plus one. Fields 3 and 4 do not appear in the
  // result, which goes from Age=2 to City=5. The display settings are not asked for, so the
  // structure's names come back although the titles still stand.
  plain.typeFilter = std::string(1, char(kFieldText + 1)) + char(kFieldBoolean + 1) + char(kFieldTime + 1) +
                     char(kFieldInteger + 1) + char(kFieldReal + 1) + char(kFieldDate + 1);
  // Nested fields are numbered within their own table, which is why 1 and 2 appear again under
  // City, the related table, and under Kids, the subtable.
  plain.subtables = true;
  plain.relatedTables = true;
  EXPECT_EQ(Listed(1, plain), (std::vector<std::string>{"Name=1", "Age=2", "City=5", "  CityName=1", "  Population=2",
                                                        "Kids=6", "  KidName=1", "  KidAge=2"}));
}

TEST_F(TitleSets, ATableDeclarationReplacesTheEntriesOfTheTablesItNoLongerNames) {
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(t;2)", "t{1}:=\"Humans\"", "t{2}:=\"Journal\"", "%DECLARE LONG ARRAY%(n;2)",
                        "n{1}:=1", "n{2}:=3", "%SET TABLE TITLES%(t;n)"},
                       {});
  ASSERT_EQ(o.error, 0);
  // Positions count from 1 and follow the declaration, so Journal, the second title, is at 2; -1
  // means that the table has no entry.
  EXPECT_EQ(FindTableAliasIndex(GetTableDescriptor(kLog), false), 2);
  EXPECT_EQ(TableName(kLog, false), "Journal");
  // This declaration names table 1 only, which removes the entry of table 3. The empty title still
  // makes an entry for table 1.
  o = RunLines({"%DECLARE TEXT ARRAY%(t;1)", "t{1}:=\"\"", "%DECLARE LONG ARRAY%(n;1)", "n{1}:=1",
                "%SET TABLE TITLES%(t;n)"},
               {});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(FindTableAliasIndex(GetTableDescriptor(kLog), false), -1) << "table 3 purged";
  EXPECT_EQ(FindTableAliasEntry(GetTableDescriptor(kLog), false), nullptr);
  EXPECT_EQ(TableName(kLog, false), "Log");
  EXPECT_EQ(FindTableAliasIndex(GetTableDescriptor(kPeople), false), 1);
  EXPECT_EQ(TableName(kPeople, false), "People") << "an entry with an empty name shows the structure's";
}

TEST_F(TitleSets, ANewEntrySetsNoFieldsAndOnlyMarkedEntriesOutliveAPurge) {
  TbHandle people = GetTableDescriptor(kPeople), cities = GetTableDescriptor(kCities);
  // The entries are added, marked and purged between this lock and its unlock; the searches after
  // it need no lock.
  LockDisplayLists();
  TbHandle entry = FindOrAddTableAliasEntry(people, true);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(FindOrAddTableAliasEntry(people, true), entry) << "found, not added again";
  EXPECT_EQ(TbGetHandleSize(entry), kTableAliasEntryHead + 34) << "room for one field setting";
  EXPECT_EQ(AliasEntryOf(entry)->fieldCount, kAliasSetsNoFields);
  EXPECT_EQ(AliasEntryOf(entry)->name[0], 0);
  EXPECT_EQ(AliasEntryOf(entry)->keep, 0);
  ASSERT_NE(FindOrAddTableAliasEntry(cities, true), nullptr);
  EXPECT_EQ(FindTableAliasIndex(cities, true), 2);
  EXPECT_EQ(FindTableAliasIndex(cities, false), -1) << "the other list holds nothing";
  // The purge removes people, which has no mark, and keeps cities, which moves from position 2 to
  // 1. It also clears the mark, so an entry has to be marked again before each purge it should
  // outlive.
  MarkTableAliasEntry(cities, true);
  PurgeTableAliasEntries(true);
  UnlockDisplayLists();
  EXPECT_EQ(FindTableAliasIndex(people, true), -1);
  EXPECT_EQ(FindTableAliasIndex(cities, true), 1) << "the gap closed";
  EXPECT_EQ(AliasEntryOf(FindTableAliasEntry(cities, true))->keep, 0) << "the mark cleared";
  RemoveTableAliasEntry(cities, true);
  EXPECT_EQ(DisplayListCount(true), 0);
}

TEST_F(TitleSets, FieldItemsCarryTheirKindsPictureAndTheVisibleFieldsLeaveOutTheInvisible) {
  HierList list;
  InitHierList(&list, false, 31);
  FieldListOptions options;
  options.icons = true;
  ASSERT_TRUE(BuildFieldHierList(GetTableDescriptor(kCities), &list, nullptr, options));
  ASSERT_NE(list.firstItem, nullptr);
  // The icon follows from the field's kind: 1150 plus the kind, with the bit 0x10000 set as well.
  // The item is read before the list is disposed.
  EXPECT_EQ(reinterpret_cast<HierListItem*>(*list.firstItem)->icon, 0x10000 | (1150 + kFieldAlpha));
  EXPECT_GE(list.minimumLineHeight, 3);
  DisposeHierList(&list);

  EXPECT_EQ(CountVisibleFields(kCities), 2);
  // This changes the table's description in place, so the count of 2 has to be taken before it.
  // Afterwards only Population is left.
  SetFieldWord(GetTableDescriptor(kCities), kCityName, kFieldEntryFlags, int16_t(0x0100));
  EXPECT_EQ(ListVisibleFields(kCities), (std::vector<int16_t>{kPopulation}));
  EXPECT_EQ(CountVisibleFields(0), 0);
}

}  // namespace
