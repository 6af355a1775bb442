/*
 * Saves choice lists to a structure file, reads them back and uses them in grid columns. A list is
 * built in memory as a HierList and becomes bytes through StoreListResource or WriteHierListBytes;
 * it is then read back as a tree, as the texts of its top level or through a match over all its
 * items. NewFile has to come before the calls that store a list or look one up by number or name.
 * The index tests add lists under names and follow their numbers and positions. The grid tests
 * store the sample list as number 5 and let columns show and check values with it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/tests/PseudoResFixture.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// One character apart: the tree test expects the 32-character text to be stored after its item's
// record, and the 31-character one is the next shorter length.
const std::string k31(31, 'a');
const std::string k32(32, 'b');

// Returns a length byte followed by the characters, for texts of at most 255. The data() of such a
// temporary is valid only within the call it is passed to.
std::vector<unsigned char> P(const std::string& s) {
  std::vector<unsigned char> p(1 + s.size());
  p[0] = uint8_t(s.size());
  std::memcpy(p.data() + 1, s.data(), s.size());
  return p;
}

// An item is a handle, so *item gives the address of its record, whose text begins with a length
// byte.
std::string TextOf(HierItem item) {
  const unsigned char* t = reinterpret_cast<HierListItem*>(*item)->text;
  return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
}

// Walks the siblings on one level and ends with null; children are reached through
// GetHierListItemChildren instead.
HierItem Next(HierItem item) { return reinterpret_cast<HierListItem*>(*item)->next; }

// "Paris", a 31-character item with two children (the second 32 characters long), "Rome".
void FillSample(HierList* list) {
  AppendHierListTopItem(list, P("Paris").data(), 0);
  HierItem parent = AppendHierListTopItem(list, P(k31).data(), 0);
  AppendHierListChild(list, parent, P("10..20").data(), 0);
  AppendHierListChild(list, parent, P(k32).data(), 0);
  AppendHierListTopItem(list, P("Rome").data(), 0);
}

class ChoiceLists : public PseudoResFixture {};

TEST_F(ChoiceLists, AListSavedInTheStructureComesBackWithItsTree) {
  ASSERT_NE(NewFile("base.q9s"), nullptr);
  HierList list;
  InitHierList(&list, false, 255);
  FillSample(&list);
  ASSERT_EQ(StoreListResource(5, &list), 0);
  // The first list is gone before the second is read, so everything checked below has to come from
  // the stored resource.
  DisposeHierList(&list);

  HierList back;
  InitHierList(&back, false, 255);
  ASSERT_EQ(LoadHierListFromResource(5, &back, true), 0);
  ASSERT_NE(back.firstItem, nullptr);
  EXPECT_EQ(TextOf(back.firstItem), "Paris");
  HierItem second = Next(back.firstItem);
  EXPECT_EQ(TextOf(second), k31);
  HierItem child = GetHierListItemChildren(second);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(TextOf(child), "10..20");
  EXPECT_EQ(TextOf(Next(child)), k32) << "a long text follows its record";
  EXPECT_EQ(TextOf(Next(second)), "Rome");
  EXPECT_EQ(back.selectedLine, 1) << "line 1 is selected";
  DisposeHierList(&back);

  std::vector<std::string> texts;
  ASSERT_TRUE(LoadChoiceListTexts(5, &texts));
  // Only the top level is returned: "10..20" and the 32-character text, both children of the
  // second item, are left out.
  EXPECT_EQ(texts, (std::vector<std::string>{"Paris", k31, "Rome"}));
  const auto equals = [](const std::string& wanted) {
    // The wanted text is captured by value because the predicate is called after the expression
    // equals(...) has returned, and the parameter is gone by then.
    return [wanted](const unsigned char* t) { return std::string(reinterpret_cast<const char*>(t + 1), t[0]) == wanted; };
  };
  EXPECT_TRUE(ChoiceListMatches(5, equals(k32))) << "sublists are searched";
  EXPECT_FALSE(ChoiceListMatches(5, equals("Oslo")));
  // Starts as true, so the call has to write false. ChoiceListMatches answers false both for a
  // list without a match and for a list that is not there; this flag tells the two apart.
  bool loaded = true;
  EXPECT_FALSE(ChoiceListMatches(6, equals("Paris"), &loaded));
  EXPECT_FALSE(loaded) << "no list 6";
  EXPECT_FALSE(LoadChoiceListTexts(0, &texts)) << "0 names no list";
}

TEST_F(ChoiceLists, AnEmptyListSelectsNoLine) {
  HierList list;
  InitHierList(&list, false, 255);
  const std::vector<uint8_t> bytes = WriteHierListBytes(&list, ChoiceListHead{});
  EXPECT_EQ(bytes.size(), 46u) << "the head and the end marker";
  ChoiceListHead head;
  EXPECT_EQ(ReadHierListBytes(bytes.data(), int64_t(bytes.size()), &list, &head), 0);
  EXPECT_EQ(list.firstItem, nullptr);
  EXPECT_EQ(list.selectedLine, 0);
  DisposeHierList(&list);
}

// Every cut of a list is read up to the damage and keeps the items read before it.
TEST_F(ChoiceLists, EveryCutIsReadUpToTheDamage) {
  HierList list;
  InitHierList(&list, false, 255);
  FillSample(&list);
  ChoiceListHead head;
  // The three low bytes are 1, 2 and 3, all different, so bytes read back in the wrong order would
  // change the value.
  head.nodeIcon = 0x10203;
  head.minimumLineHeight = 18;
  const std::vector<uint8_t> bytes = WriteHierListBytes(&list, head);
  DisposeHierList(&list);
  int32_t previous = 0;
  // Stops one short of the full length: even a list that lacks only its last byte has to be
  // reported as damaged. The complete bytes are read after the loop.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + int64_t(cut));
    HierList read;
    InitHierList(&read, false, 255);
    ChoiceListHead got;
    EXPECT_EQ(ReadHierListBytes(part.data(), int64_t(part.size()), &read, &got), kChoiceListDamaged) << cut;
    const int32_t count = CountHierListItems(&read);
    // A longer piece may never give fewer items than a shorter one. If the reader threw away what
    // it had read when it met the damage, the count would fall back.
    EXPECT_GE(count, previous) << "cut at " << cut;
    previous = count;
    DisposeHierList(&read);
  }
  HierList whole;
  InitHierList(&whole, false, 255);
  ChoiceListHead got;
  EXPECT_EQ(ReadHierListBytes(bytes.data(), int64_t(bytes.size()), &whole, &got), 0);
  EXPECT_EQ(got.nodeIcon, 0x10203);
  EXPECT_EQ(got.minimumLineHeight, 18);
  DisposeHierList(&whole);
}

}  // namespace

namespace {

std::vector<unsigned char> Name(const std::string& s) { return P(s); }

// Gives the stored form of a flat list in a handle, which is what AddChoiceList takes; the tests
// pass it on and do not use it afterwards.
TbHandle ListData(const std::vector<std::string>& items) {
  HierList list;
  InitHierList(&list, false, 255);
  for (const std::string& item : items) AppendHierListTopItem(&list, Name(item).data(), 0);
  const std::vector<uint8_t> bytes = WriteHierListBytes(&list, ChoiceListHead{});
  DisposeHierList(&list);
  TbHandle data = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*data, bytes.data(), bytes.size());
  return data;
}

TEST_F(ChoiceLists, TheIndexNamesListsThatCanBeAddedRenamedAndDeleted) {
  ASSERT_NE(NewFile("base.q9s"), nullptr);
  int16_t cities = 0, entry = 0;
  ASSERT_TRUE(AddChoiceList(ListData({"Paris", "Rome"}), Name("Cities").data(), &cities, &entry));
  EXPECT_GT(cities, 0) << "number 0 takes a new one";
  EXPECT_EQ(entry, 1);
  // Passes in the number that Cities already has, so the call has to choose another one and write
  // it back.
  int16_t colours = cities, second = 0;
  ASSERT_TRUE(AddChoiceList(ListData({"Red"}), Name("Colours").data(), &colours, &second));
  EXPECT_NE(colours, cities) << "a number taken is replaced";
  EXPECT_EQ(second, 2);
  // This search answers the position in the index, 2, while FindChoiceListIdByName answers the
  // list's number.
  EXPECT_EQ(FindChoiceListByName(Name("colours").data()), 2) << "names compare without regard to case";
  EXPECT_EQ(FindChoiceListIdByName(Name("Cities").data()), cities);
  EXPECT_EQ(FindChoiceListIdByName(Name("Towns").data()), kNoChoiceList);
  std::vector<std::string> texts;
  ASSERT_TRUE(LoadChoiceListTexts(colours, &texts));
  EXPECT_EQ(texts, std::vector<std::string>{"Red"});

  ASSERT_TRUE(RenameChoiceList(Name(std::string(40, 'x')).data(), cities));
  unsigned char name[256];
  GetChoiceListNameById(cities, name);
  EXPECT_EQ(name[0], 30) << "a new name is cut to 30 characters";

  ASSERT_TRUE(DeleteChoiceList(cities));
  EXPECT_EQ(FindChoiceListById(cities), 0);
  EXPECT_FALSE(LoadChoiceListTexts(cities, &texts)) << "the list went with its entry";
  // Colours moves from position 2 to 1 but keeps its number, so positions must not be held across
  // a delete, whereas numbers may be.
  EXPECT_EQ(FindChoiceListById(colours), 1) << "later entries move up";
  EXPECT_EQ(TbGetHandleSize(GetPseudoResource(TbFourCC("LEQ9"), 0, false)), 10 + 34);
  EXPECT_FALSE(DeleteChoiceList(cities));
}

TEST_F(ChoiceLists, AListsResourceIsFoundByItsNameOrByItsNumber) {
  ASSERT_NE(NewFile("base.q9s"), nullptr);
  int16_t cities = 0, entry = 0;
  ASSERT_TRUE(AddChoiceList(ListData({"Paris"}), Name("Cities").data(), &cities, &entry));
  struct Case {
    const char* name;
    int16_t number;
    bool found;
    const char* nameAfter;
    int16_t numberAfter;
  };
  // A name that is not empty decides alone: "Towns" is not found although the number given with it
  // exists, and the number becomes kNoChoiceList. With an empty name the number decides, and a
  // list found that way fills in the name.
  const Case kCases[] = {
      {"cities", 0, true, "cities", cities},    // by name, whatever the case
      {"", cities, true, "Cities", cities},     // by number, the name from the index
      {"Towns", cities, false, "Towns", kNoChoiceList},
      {"", int16_t(cities + 50), false, "", int16_t(cities + 50)},
  };
  for (const Case& c : kCases) {
    // The name is given in a buffer the index's name may fill.
    unsigned char name[256] = {0}, again[256] = {0};
    const std::vector<unsigned char> given = Name(c.name);
    std::copy(given.begin(), given.end(), name);
    // The first lookup may change the name buffer, so the fetch gets its own copy of the original
    // input.
    std::copy(given.begin(), given.end(), again);
    int16_t number = c.number;
    TbHandle got = GetChoiceListResource(name, &number);
    EXPECT_EQ(got != nullptr, c.found) << c.name << " " << c.number;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), c.nameAfter) << c.name;
    EXPECT_EQ(number, c.numberAfter) << c.name;
    int16_t fetchedNumber = c.number;
    bool locked = true;
    TbHandle fetched = FetchChoiceListResource(again, &fetchedNumber, &locked);
    EXPECT_EQ(fetched, got) << "the fetch finds the same resource: " << c.name;
    EXPECT_FALSE(locked) << c.name;
    // Only a successful fetch is paired with a release. It uses fetchedNumber and not c.number,
    // which is 0 in the row that searches by name.
    if (fetched) ReleaseChoiceList(fetchedNumber);
  }
}

}  // namespace

namespace {

class GridColumnLists : public PseudoResFixture {
 protected:
  // A structure whose list 5 is the sample list, its top items numbered from `reference` when given.
  void SaveSampleList(int32_t reference = 0) {
    InstallDialogsHooks();
    // A failed ASSERT_ in here ends only this helper; the test that called it goes on.
    ASSERT_NE(NewFile("base.q9s"), nullptr);
    HierList list;
    InitHierList(&list, false, 255);
    FillSample(&list);
    // Numbers the top items in order: from 10 on, "Paris" gets 10, the 31-character item 11 and
    // "Rome" 12. The children are passed over and use up no number.
    if (reference != 0)
      for (HierItem item = list.firstItem; item; item = Next(item))
        reinterpret_cast<HierListItem*>(*item)->reference = reference++;
    ASSERT_EQ(StoreListResource(5, &list), 0);
    DisposeHierList(&list);
  }
};

}  // namespace

TEST_F(GridColumnLists, AGridColumnReadsTheStructuresListsByItemNumber) {
  SaveSampleList(10);

  std::vector<std::string> items;
  VGridColumn::LoadListItems(5, items);
  EXPECT_EQ(items, (std::vector<std::string>{"Paris", k31, "Rome"})) << "the top level only";
  VStr<255> text, rome;
  rome.FromCString("Rome", kCharSetMac);
  struct Case {
    int16_t list;
    int32_t number;
    bool found;
    const char* text;
  } cases[] = {{5, 12, true, "Rome"}, {5, 10, true, "Paris"}, {5, 13, false, ""}, {6, 10, false, ""}, {-1, 10, false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(VGridColumn::GetListItemText(c.list, c.number, text), c.found) << c.list << " " << c.number;
    std::string got;
    for (int32_t i = 1; i <= text.GetLength(); ++i) got += char(text.GetUniChar(i));
    // The text is compared for the rows without a match as well: it still held "Paris" from the
    // row before, so a failed lookup has to empty it.
    EXPECT_EQ(got, c.text);
  }
  int32_t number = 0;
  EXPECT_TRUE(VGridColumn::FindListItemNumber(5, rome, &number));
  EXPECT_EQ(number, 12);
  // A column whose numbers show as the required list's texts.
  VGridColumn column;
  column.SetRequiredList(5);
  EXPECT_TRUE(column.GetNumberListText(10, text));
  column.SetRequiredList(-1);
  column.SetChoiceList(5);
  EXPECT_TRUE(column.GetNumberListText(12, text)) << "without a required list the choice list";
  // The sum is 21.5, which is not a whole number and also lies beyond the item numbers 10 to 12.
  EXPECT_FALSE(column.GetNumberListText(11.5 + 10, text));
}

// What is typed into a cell is checked against the column's lists: an excluded list's item is refused, and
// so is a text that a required list lacks; the element keeps its value.
TEST_F(GridColumnLists, ACellsTypedTextIsRefusedWhereTheColumnsListsForbidIt) {
  SaveSampleList();
  GridTestEngine engine;
  engine.Array("towns", kLangTextArray, 2);
  const VRect place(0, 0, 300, 200);
  VGridView grid(nullptr, &place);
  VStr<255> name, text;
  name.FromCString("towns", kCharSetMac);
  grid.AppendBoundColumn(name, name);
  // The grid takes its row count from the bound array, so this follows the binding and comes
  // before the entry in row 1.
  grid.SyncRowCount();
  struct Case {
    int16_t excluded;
    const char* typed;
    bool stored;
  } const kCases[] = {{5, "Rome", false}, {5, "Oslo", true}, {-1, "Rome", true}};
  for (const Case& c : kCases) {
    grid.GetColumn(1)->SetExcludedList(c.excluded);
    ASSERT_TRUE(grid.BeginCellEntry(1, 1));
    text.FromCString(c.typed, kCharSetMac);
    grid.GetCellEditor()->SetEditText(text);
    // The text was set by code and not by keys, so the editor is marked as changed before the
    // entry is ended.
    grid.GetCellEditor()->SetModified(true);
    bool stored = false;
    grid.EndCellEntry(true, &stored);
    EXPECT_EQ(stored, c.stored) << c.typed << " with excluded list " << c.excluded;
    VGridFormat plain;
    grid.GetColumn(1)->GetData()->GetElementText(1, plain, text);
    EXPECT_EQ(text.GetLength(), c.stored ? int32_t(std::strlen(c.typed)) : 0) << "the element keeps its value when refused";
    // Empties the element again, so that the next row starts from nothing and a refused text can
    // be recognised by the length 0.
    grid.GetColumn(1)->GetData()->SetElementText(1, VStr<255>());
  }
  // A required list lacking the text refuses it too.
  VGridInputTextBox box(nullptr, &grid, true, true);
  // Here the list stands in the required place: "Oslo", which it lacks, is refused and "Paris"
  // accepted, the reverse of what an excluded list does.
  box.SetLists(-1, 5, -1);
  text.FromCString("Oslo", kCharSetMac);
  box.SetEditText(text);
  EXPECT_FALSE(box.GetValue(text));
  text.FromCString("Paris", kCharSetMac);
  box.SetEditText(text);
  EXPECT_TRUE(box.GetValue(text));
}
