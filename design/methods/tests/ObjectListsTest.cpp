// The design-object lists over a real structure (people with a subtable of children, cities, a log):
// built on the first use and disposed of at the last release, shared by views that keep their own
// expanded items and selection through a renamed field, renamed tables and forms given their new names
// in place, the forms of a table with their marks and without those in the trash, methods by their
// flags, menu bars, choice lists, constants and the command catalogue, and the text an item inserts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <string>
#include <vector>

#include "design/methods/DesignMethodsState.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/VObjectsLists.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/MenuDefinitionFormat.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedConstants.h"
#include "language/callback/PluginCommands.h"
#include "toolbox/system/PluginTable.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Builds the design-object lists over a small structure and checks their order, icons, references,
// sharing and the text an item inserts. A test first stores the resources a list is made from,
// then acquires the list from ObjectsLists(), walks its items through their next and sub-list
// links and releases it; use counts decide when a list is disposed of. Later changes reach a built
// list only through a notification, such as TableChanged or MethodChanged. Views made by the
// fixture attach to a shared list but keep their own expansion and selection.
HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

std::string Text(HierItem item) {
  unsigned char t[256];
  // The text is a Pascal string: t[0] holds the length and the characters start at t[1], with no
  // reliance on a closing zero.
  GetHierListItemText(item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

// The texts of a chain of items.
std::vector<std::string> Texts(HierItem first) {
  std::vector<std::string> out;
  for (HierItem item = first; item; item = P(item)->next) out.push_back(Text(item));
  return out;
}

// Unlike Texts, which follows one chain, this gives what a view shows: the children of an expanded
// item come right after it. The lines have to be updated first, since the count and the lookup by
// line both rest on them. Lines count from 1.
std::vector<std::string> Lines(HierList* list) {
  UpdateHierListLines(list);
  std::vector<std::string> out;
  for (int32_t line = 1; line <= list->lineCount; ++line) out.push_back(Text(GetHierListLineItem(list, line)));
  return out;
}

// Looks along one level only and gives the first match, so of two items with the same text the
// earlier one is found. The result is null when there is none, and P must not be given that.
HierItem Named(HierItem first, const std::string& text) {
  for (HierItem item = first; item; item = P(item)->next)
    if (Text(item) == text) return item;
  return nullptr;
}

std::string Utf8(const std::u16string& text) { return TbUtf16ToUtf8(text); }

class ObjectListsTest : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    SetAlertsAllowed(false);
    // TearDown drops the lists object together with its use counts, so each test starts from a
    // renewed one.
    RenewObjectsLists();
  }
  void TearDown() override {
    // The views go first, while the lists they are attached to still exist, then the lists, then
    // the structure beneath them. A slot that no test turned into a view is not valid and is
    // passed over.
    for (HierList& view : fViews)
      if (IsValidHierList(&view)) DisposeHierList(&view);
    TheDesignMethodsState().objectsLists.reset();
    TokeniserFixture::TearDown();
  }

  // A view over the list, as a window's panel makes one.
  HierList* View(HierList* source, size_t n) {
    // The caller picks the slot, from 0 to 2. Two views alive at once need different slots, or the
    // second would initialise the first one's memory again.
    HierList* view = &fViews[n];
    InitHierList(view, false, 255);
    view->displayMode = 1;
    AppendHierListTopItem(view, reinterpret_cast<const unsigned char*>("\x00"), 0);
    AttachHierListView(source, view);
    return view;
  }

  // The form list of a table: entries of name, number, and the trash flag; the input and output forms.
  void FormList(int16_t table, int16_t listNumber, const std::vector<std::tuple<std::string, int16_t, bool>>& forms,
                int16_t input, int16_t output) {
    // Six bytes of head (count, input form, output form), then 270 bytes a form with the name at
    // 0, the number at 32 and the trash flag at 207. Two forms take 546 bytes, the second starting
    // at 276.
    std::vector<uint8_t> bytes(6 + 270 * forms.size(), 0);
    const int16_t count = int16_t(forms.size());
    std::memcpy(bytes.data(), &count, 2);
    std::memcpy(bytes.data() + 2, &input, 2);
    std::memcpy(bytes.data() + 4, &output, 2);
    for (size_t i = 0; i < forms.size(); ++i) {
      uint8_t* at = bytes.data() + 6 + 270 * i;
      const auto& [name, number, trashed] = forms[i];
      // A name may have at most 31 characters: with its length byte it fills the 32 bytes before
      // the number.
      at[0] = uint8_t(name.size());
      std::memcpy(at + 1, name.data(), name.size());
      std::memcpy(at + 32, &number, 2);
      at[207] = trashed ? 1 : 0;
    }
    Replace(kFieldListType, listNumber, bytes);
    // The table's descriptor names its form list by number, so without this the stored list would
    // belong to no table. Tables count from 1, the descriptors from 0.
    std::memcpy(*fDescriptors[size_t(table - 1)] + kDescriptorFieldListNumber, &listNumber, 2);
  }

  void MethodList(const std::vector<std::tuple<std::string, int16_t, uint8_t>>& methods) {
    std::vector<uint8_t> list;
    for (const auto& [name, number, flags] : methods) {
      // The name starts at 0 with its length byte, the number lies at 32 and the flags at 34; the
      // rest of the entry stays zero.
      std::vector<uint8_t> entry(kMethodEntrySize, 0);
      entry[0] = uint8_t(name.size());
      std::memcpy(entry.data() + 1, name.data(), name.size());
      std::memcpy(entry.data() + 32, &number, 2);
      entry[34] = flags;
      list.insert(list.end(), entry.begin(), entry.end());
    }
    Replace(kMethodListType, 0, list);
    // Replacing the resource does not by itself renew the names already loaded, so they are read
    // again here.
    LoadMethodNameList();
  }

  void RenameField(int16_t table, int16_t field, const std::string& name) {
    // Only the descriptor in memory changes, and no list hears of it; the test has to call
    // TableChanged itself. Fields count from 1, so field 1 sits directly after the head.
    char* entry = *fDescriptors[size_t(table - 1)] + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1);
    // The whole name area is cleared, so a shorter name leaves no tail of the longer one behind.
    std::memset(entry, 0, 32);
    entry[0] = char(name.size());
    std::memcpy(entry + 1, name.data(), name.size());
  }

  // A fixed array keeps each view at one address for the fixture's life, which the pointers handed
  // out by View depend on.
  std::array<HierList, 3> fViews{};
};

TEST_F(ObjectListsTest, TablesCarryTheirFieldsSortedWithTheSubtablesFieldsBeneathAndAFieldIconByType) {
  VObjectsLists& lists = ObjectsLists();
  HierList* tables = lists.AcquireTableFields();
  ASSERT_NE(tables, nullptr);
  // Sorted by name and not by number: People is the structure's first table and still comes last.
  EXPECT_EQ(Texts(tables->firstItem), (std::vector<std::string>{"Cities", "Log", "People"}));
  HierItem people = Named(tables->firstItem, "People");
  EXPECT_EQ(P(people)->icon, kIconListTable);
  EXPECT_EQ(P(people)->data, People());
  // This lookup takes a use of its own. With the acquire above it makes the count of 2 checked
  // below, and so two releases are needed.
  HierList* fields = lists.GetTableFieldList(kPeople);
  ASSERT_NE(fields, nullptr) << "the People's field sub-list by its number";
  EXPECT_EQ(P(people)->subList, fields);
  EXPECT_EQ(Texts(fields->firstItem), (std::vector<std::string>{"Active", "Age", "Born", "City", "Code", "Kids", "Name",
                                                                 "Notes", "Salary", "Start"}));
  struct Case {
    const char* field;
    int32_t reference, icon;
  } const cases[] = {{"Age", kAge, kIconListFieldBase + int32_t(kFieldLong)}, {"Notes", kNotes, kIconListFieldBase + int32_t(kFieldText)},
                     {"Kids", 0, kIconListFieldBase + int32_t(kFieldSubtable)}};
  // An ordinary field carries its number as the reference, while the subtable field Kids carries
  // 0. The icon is the base plus the field's type in both cases.
  for (const Case& c : cases) {
    HierItem item = Named(fields->firstItem, c.field);
    ASSERT_NE(item, nullptr) << c.field;
    EXPECT_EQ(P(item)->reference, c.reference) << c.field;
    EXPECT_EQ(P(item)->icon, c.icon) << c.field;
  }
  HierItem kids = Named(fields->firstItem, "Kids");
  EXPECT_EQ(Texts(GetHierListItemChildren(kids)), (std::vector<std::string>{"KidAge", "KidName"}));
  EXPECT_EQ(lists.UseCount(kSlotTableFields), 2);
  lists.ReleaseTableFields();
  lists.ReleaseTableFields();
  EXPECT_FALSE(lists.IsTableFieldsInUse());
}

TEST_F(ObjectListsTest, TheListLivesWhileAnyUserHoldsItAndItsSubListsGoWithIt) {
  VObjectsLists& lists = ObjectsLists();
  HierList* first = lists.AcquireTableFields();
  HierList* second = lists.AcquireTableFields();
  EXPECT_EQ(first, second) << "one list for every user";
  lists.ReleaseTableFields();
  EXPECT_TRUE(lists.IsTableFieldsInUse());
  EXPECT_TRUE(IsValidHierList(first));
  // The sub-lists are kept by table number less one, so entry 0 belongs to People. The entry has
  // to become null with the last release, or it would point at a disposed list.
  EXPECT_NE(lists.TableFieldLists[0], nullptr);
  lists.ReleaseTableFields();
  EXPECT_FALSE(lists.IsTableFieldsInUse());
  EXPECT_FALSE(IsValidHierList(first)) << "disposed of at the last release";
  EXPECT_EQ(lists.TableFieldLists[0], nullptr);
  lists.ReleaseTableFields();  // one release too many changes nothing
  EXPECT_EQ(lists.UseCount(kSlotTableFields), 0);
}

TEST_F(ObjectListsTest, ARenamedFieldShowsInEveryViewWhichKeepsItsExpandedTablesAndSelection) {
  VObjectsLists& lists = ObjectsLists();
  HierList* tables = lists.AcquireTableFields();
  HierList* one = View(tables, 0);
  HierList* two = View(tables, 1);
  SetHierListItemExpanded(Named(tables->firstItem, "People"), one, true);
  SetHierListItemExpanded(Named(tables->firstItem, "Cities"), two, true);
  // The result is dropped; the call is made for its side effect, which brings the lines up to date
  // with the People's fields now shown.
  Lines(one);
  ASSERT_TRUE(SelectHierListItem(one, Named(lists.TableFieldLists[0]->firstItem, "Age"), false, nullptr));
  // The new name alone changes no list. TableChanged carries it over, and the field moves from
  // second place, after Active, to the last, after Start.
  RenameField(kPeople, kAge, "Years");
  lists.TableChanged(kPeople, kAge, true);
  const std::vector<std::string> shown = Lines(one);
  EXPECT_EQ(shown, (std::vector<std::string>{"Cities", "Log", "People", "Active", "Born", "City", "Code", "Kids", "Name",
                                             "Notes", "Salary", "Start", "Years"}));
  // This view had only Cities open. People stays closed here although the other view shows its
  // fields, so expansion belongs to the view and not to the shared item.
  EXPECT_EQ(Lines(two), (std::vector<std::string>{"Cities", "CityName", "Population", "Log", "People"}));
  HierItem selected = GetHierListSelectedItem(one);
  ASSERT_NE(selected, nullptr) << "the selection came back";
  EXPECT_EQ(Text(selected), "Years");
  // The name has changed, so the field's number is what shows that the selection came back to the
  // same field.
  EXPECT_EQ(P(selected)->reference, kAge);
  lists.ReleaseTableFields();
}

TEST_F(ObjectListsTest, ARenamedTableKeepsItsFormItemsWhileAFieldAddedToASubtableRebuildsBothFormLists) {
  FormList(kPeople, 50, {{"Entry", 5, false}}, 1, 1);
  VObjectsLists& lists = ObjectsLists();
  HierList* forms = lists.AcquireTableForms();
  HierList* methods = lists.AcquireFormMethods();
  HierList* view = View(forms, 0);
  SetHierListItemExpanded(Named(forms->firstItem, "People"), view, true);
  // The handles are kept to compare identity afterwards: a new item with the right text would not
  // pass.
  HierItem before = Named(forms->firstItem, "People");
  HierItem beforeInMethods = Named(methods->firstItem, "People");
  WriteStructureResources({"Persons", "Cities", "Log"});
  ReloadStructureProperties();
  // Field 0 means the table itself. Only its name differs, so its item can be kept and put in its
  // new place.
  lists.TableChanged(kPeople, 0, true);
  EXPECT_EQ(Named(forms->firstItem, "Persons"), before) << "renamed in place";
  EXPECT_EQ(Named(methods->firstItem, "Persons"), beforeInMethods);
  EXPECT_EQ(Texts(forms->firstItem), (std::vector<std::string>{"Cities", "Log", "Persons"})) << "sorted again";
  // Now the change names a subtable field. Subtables have items of their own in the form lists, so
  // these are rebuilt, and the handles taken before may no longer be valid; the item is looked up
  // again by name.
  lists.TableChanged(kPeople, kKids, true);
  HierItem after = Named(forms->firstItem, "Persons");
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(IsHierListItemExpanded(after, view)) << "the view's expanded table kept through the rebuild";
  EXPECT_EQ(Lines(view), (std::vector<std::string>{"Cities", "Log", "Persons", "\tKids", "Entry"}));
  lists.ReleaseTableForms();
  lists.ReleaseFormMethods();
}

TEST_F(ObjectListsTest, FormsShowTheirMarksLeaveTheTrashOutAndEndWithEachSubtablesForms) {
  // The last two arguments are places in the list counted from 1, with the trash included: 1 is
  // Entry and 3 is Listing, although Old at place 2 is not shown. The form called Both is neither
  // of them.
  FormList(kPeople, 50, {{"Entry", 5, false}, {"Old", 6, true}, {"Listing", 7, false}, {"Both", 8, false}}, 1, 3);
  // Place 1 is given twice, so Town is the input and the output form at once and takes the third
  // mark.
  FormList(kCities, 51, {{"Town", 9, false}}, 1, 1);
  HierList* forms = ObjectsLists().AcquireTableForms();
  HierItem people = Named(forms->firstItem, "People");
  ASSERT_NE(people, nullptr);
  HierItem first = GetHierListItemChildren(people);
  // The subtable's item starts with a tab, which sorts before letters, so it stands ahead of the
  // forms.
  EXPECT_EQ(Texts(first), (std::vector<std::string>{"\tKids", "Both", "Entry", "Listing"})) << "sorted; the one in the trash left out";
  // Each mark is the first character of a program text, and an item stores its code negated. The
  // step through uint8_t keeps codes above 127 right: a char of -56 becomes 200 and is stored as
  // -200, not as 56.
  const char input = TbIndText(19, 2)[0], output = TbIndText(19, 1)[0], both = TbIndText(19, 17)[0];
  EXPECT_EQ(P(Named(first, "Entry"))->annotation, -int16_t(uint8_t(input)));
  EXPECT_EQ(P(Named(first, "Listing"))->annotation, -int16_t(uint8_t(output)));
  EXPECT_EQ(P(Named(first, "Entry"))->reference, 5);
  EXPECT_EQ(P(Named(first, "Entry"))->icon, kIconListForm);
  HierItem kids = Named(first, "\tKids");
  // The subtable's number is negated, which keeps it apart from the form numbers in the same
  // chain, such as Entry's 5.
  EXPECT_EQ(P(kids)->reference, -kKids);
  EXPECT_EQ(P(kids)->icon, kIconListSubtableForms);
  HierItem town = GetHierListItemChildren(Named(forms->firstItem, "Cities"));
  EXPECT_EQ(P(town)->annotation, -int16_t(uint8_t(both))) << "the input and the output form";
  ObjectsLists().ReleaseTableForms();
}

TEST_F(ObjectListsTest, MethodsTakeTheirIconFromTheirFlagsAndHiddenOnesStayOut) {
  // Of the flags used here only 16 keeps a method out of the list, as Gone shows. Flag 1 beside 8
  // leaves the method in and merely changes its icon from 602 to 618, and 4 beside 2 changes it
  // from 611 to 613.
  MethodList({{"Published", 1, 2 | 4}, {"Offered", 2, 2}, {"Plain", 3, 0}, {"NoActionHidden", 4, 8 | 1},
              {"NoAction", 5, 8}, {"Gone", 6, 16}});
  HierList* methods = ObjectsLists().AcquireProjectMethods();
  EXPECT_EQ(Texts(methods->firstItem),
            (std::vector<std::string>{"NoAction", "NoActionHidden", "Offered", "Plain", "Published"}));
  struct Case {
    const char* name;
    int32_t icon, reference;
  } const cases[] = {{"Published", 613, 1}, {"Offered", 611, 2}, {"Plain", 612, 3}, {"NoActionHidden", 618, 4},
                     {"NoAction", 602, 5}};
  for (const Case& c : cases) {
    HierItem item = Named(methods->firstItem, c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(P(item)->icon, c.icon) << c.name;
    EXPECT_EQ(P(item)->reference, c.reference) << c.name;
  }
  // A renamed method keeps its item.
  HierItem plain = Named(methods->firstItem, "Plain");
  // The stored list is replaced as a whole, so the unchanged methods are written again too. Only
  // number 3 has a new name, and that number is what MethodChanged is given.
  MethodList({{"Published", 1, 2 | 4}, {"Offered", 2, 2}, {"Apex", 3, 0}, {"NoActionHidden", 4, 8 | 1},
              {"NoAction", 5, 8}, {"Gone", 6, 16}});
  ObjectsLists().MethodChanged(3, true, false);
  // The same handle under the new name shows that the item was renamed and moved, not made anew;
  // Apex now sorts to the front.
  EXPECT_EQ(Named(methods->firstItem, "Apex"), plain);
  EXPECT_EQ(Text(methods->firstItem), "Apex");
  ObjectsLists().ReleaseProjectMethods();
}

TEST_F(ObjectListsTest, AnUnnamedMenuBarTakesItsNumberedNameAndARebuildNumbersTheItemsAgain) {
  // These are 16-bit words with the low byte first: a count of 3, then the bars 1, 2 and 3.
  Replace(kMenuBarIndexType, 0, {3, 0, 1, 0, 2, 0, 3, 0});
  // All three bars get a definition, but only the first two are named below; bar 3 is the unnamed
  // one.
  for (int16_t id : {1, 2, 3}) Replace(kBarDefinitionType, id, std::vector<uint8_t>(12, 0));
  SetPseudoResourceName(kBarDefinitionType, 1, reinterpret_cast<const unsigned char*>("\x04Main"));
  SetPseudoResourceName(kBarDefinitionType, 2, reinterpret_cast<const unsigned char*>("\x05Tools"));
  VObjectsLists& lists = ObjectsLists();
  HierList* bars = lists.AcquireMenuBars();
  // The made-up name is a program text followed by the bar's number, here 3.
  const std::string numbered = TbIndText(71, 1) + "3";
  EXPECT_EQ(Texts(bars->firstItem), (std::vector<std::string>{"Main", numbered, "Tools"}));
  unsigned char kept[256];
  ASSERT_TRUE(GetPseudoResourceName(kBarDefinitionType, 3, kept));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(kept + 1), kept[0]), numbered) << "the name stays the bar's";
  std::vector<int32_t> numbers;
  for (HierItem item = bars->firstItem; item; item = P(item)->next) numbers.push_back(P(item)->itemNumber);
  // A second use is taken so that the rebuild happens under two users; both must still be counted
  // afterwards, and two releases follow.
  lists.AcquireMenuBars();
  lists.MenuBarsChanged();
  std::vector<int32_t> again;
  // The chain is read afresh from the list, since the items seen before the rebuild may be gone.
  // Numbers that ran on from the old items would differ from the first set.
  for (HierItem item = bars->firstItem; item; item = P(item)->next) again.push_back(P(item)->itemNumber);
  EXPECT_EQ(again, numbers) << "numbered from 1 again";
  EXPECT_EQ(lists.UseCount(kSlotMenuBars), 2) << "the users keep the list";

  lists.ReleaseMenuBars();
  lists.ReleaseMenuBars();
}

TEST_F(ObjectListsTest, ABarRenamedElsewhereReachesTheListThroughItsListenerWhileTheListIsBuilt) {
  Replace(kMenuBarIndexType, 0, {1, 0, 1, 0});
  Replace(kBarDefinitionType, 1, std::vector<uint8_t>(12, 0));
  SetPseudoResourceName(kBarDefinitionType, 1, reinterpret_cast<const unsigned char*>("\x04Main"));
  std::vector<std::string> heard, afterRelease;
  // Acquire, rename, delivery and release all run in the same process. The findings are carried
  // out in the two vectors and checked once it has ended.
  RunInProcess([&](LanguageTask*) {
    HierList* bars = ObjectsLists().AcquireMenuBars();
    // The literal is split because F is a hexadecimal digit: written in one piece, the escape
    // would take it in and no longer mean the length 5.
    SetPseudoResourceName(kBarDefinitionType, 1, reinterpret_cast<const unsigned char*>("\x05" "First"));
    NotifyResourceListeners(kBarDefinitionType, 1, 0);
    // The notification only queues a message. The list takes the new name when the messages are
    // delivered, so this has to come before its texts are read.
    DeliverResourceMessages();
    heard = Texts(bars->firstItem);
    ObjectsLists().ReleaseMenuBars();
    afterRelease.push_back(std::to_string(CountResourceListeners()));
  });
  EXPECT_EQ(heard, (std::vector<std::string>{"First"}));
  EXPECT_EQ(afterRelease, (std::vector<std::string>{"0"})) << "the listener goes with the list";
}

TEST_F(ObjectListsTest, ChoiceListsComeFromTheIndexAndConstantsFromEachListWithTheIconOfTheirType) {
  // The index has a head of 10 bytes starting with the count, then 34 bytes a list: the name at 0
  // and the id at 32. Colours starts at 10 and Sizes at 44, 78 bytes in all.
  std::vector<uint8_t> index(10 + 34 * 2, 0);
  index[0] = 2;
  const char* names[] = {"Colours", "Sizes"};
  const int16_t ids[] = {12, 11};
  for (int i = 0; i < 2; ++i) {
    uint8_t* at = index.data() + 10 + 34 * i;
    at[0] = uint8_t(std::strlen(names[i]));
    std::memcpy(at + 1, names[i], at[0]);
    std::memcpy(at + 32, &ids[i], 2);
  }
  Replace(TbFourCC("LEQ9"), 0, index);
  HierList* choices = ObjectsLists().AcquireChoiceLists();
  EXPECT_EQ(Texts(choices->firstItem), (std::vector<std::string>{"Colours", "Sizes"}));
  EXPECT_EQ(P(choices->firstItem)->reference, 12);
  EXPECT_EQ(P(choices->firstItem)->icon, kIconListChoiceList);
  ObjectsLists().ReleaseChoiceLists();

  // Constant lists of the resource chain: one of the program's ids, taken once, and its strings.
  TbHandle list = TbNewHandle(0);
  // An item reads name:value:type. The type R or r gives the real icon, s the text one and t the
  // time one; without a type the constant is a long, even with no value at all, as in Bare.
  const std::vector<std::string> items = {"Pi:3.14:R", "Small:0.1:r", "One:1", "Bare", "Word:x:s", "Noon:43200:t"};
  std::string bytes(2, '\0');
  const int16_t count = int16_t(items.size());
  std::memcpy(bytes.data(), &count, 2);
  for (const std::string& item : items) bytes += char(item.size()) + item;
  TbSetHandleSize(list, int32_t(bytes.size()));
  std::memcpy(*list, bytes.data(), bytes.size());
  TbFileSpec spec{};
  TbPathToFileSpec((fFolder / "Constants.rsr").c_str(), &spec);
  TbCreateResFileSpec(&spec, 0, 0, 0);
  // Opening a file changes which one is current, so the earlier one is noted here and set again at
  // the end.
  const int16_t kept = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_NE(file, -1);
  TbAddResource(list, kConstantListType, 200, reinterpret_cast<const unsigned char*>("\x0ATest Theme"));
  HierList* constants = ObjectsLists().AcquireConstants();
  HierItem theme = Named(constants->firstItem, "Test Theme");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(P(theme)->icon, kIconListConstantTheme);
  HierItem first = GetHierListItemChildren(theme);
  EXPECT_EQ(Texts(first), (std::vector<std::string>{"Bare", "Noon", "One", "Pi", "Small", "Word"}));
  struct Case {
    const char* name;
    int32_t icon;
  } const cases[] = {{"Pi", kIconConstantReal}, {"Small", kIconConstantReal}, {"One", kIconConstantLong},
                     {"Bare", kIconConstantLong}, {"Word", kIconConstantText}, {"Noon", kIconConstantTime}};
  for (const Case& c : cases) EXPECT_EQ(P(Named(first, c.name))->icon, c.icon) << c.name;
  ObjectsLists().ReleaseConstants();
  TbCloseResFile(file);
  TbUseResFile(kept);
}

TEST_F(ObjectListsTest, AConstantListOfTheProgramsIdsIsTakenOnceAndOneFrom15000InEveryFile) {
  const int16_t kept = TbCurResFile();
  std::vector<int16_t> files;
  for (const char* name : {"First.rsr", "Second.rsr"}) {
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / name).c_str(), &spec);
    TbCreateResFileSpec(&spec, 0, 0, 0);
    const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
    ASSERT_NE(file, -1);
    files.push_back(file);
    // Both files hold both ids, one on each side of 15000, so the two rules are seen side by side.
    // The titles carry the file's name to tell which copy was taken.
    for (int16_t id : {200, 15200}) {
      TbHandle list = TbNewHandle(2);
      // Two zero bytes are a list with a count of 0; its theme appears even without constants.
      std::memset(*list, 0, 2);
      const std::string title = std::string(id == 200 ? "Shared " : "Own ") + name;
      unsigned char pascal[256];
      pascal[0] = uint8_t(title.size());
      std::memcpy(pascal + 1, title.data(), title.size());
      TbAddResource(list, kConstantListType, id, pascal);
    }
  }
  HierList* constants = ObjectsLists().AcquireConstants();
  std::vector<std::string> ours;
  // Other files of the chain may bring constant lists as well, so only titles with this test's
  // file ending are compared.
  for (const std::string& t : Texts(constants->firstItem))
    if (t.find(".rsr") != std::string::npos) ours.push_back(t);
  EXPECT_EQ(ours, (std::vector<std::string>{"Own First.rsr", "Own Second.rsr", "Shared Second.rsr"}))
      << "id 200 from the file opened last only, which the chain reaches first";
  ObjectsLists().ReleaseConstants();
  for (auto f = files.rbegin(); f != files.rend(); ++f) TbCloseResFile(*f);
  TbUseResFile(kept);
}

TEST_F(ObjectListsTest, CommandsComeInTheirThemesInTheThemesOrderAndAllOfThemInNameOrder) {
  // A catalogue of the chain's first file: two themes, the second one listed first.
  TbFileSpec spec{};
  TbPathToFileSpec((fFolder / "Catalogue.rsr").c_str(), &spec);
  TbCreateResFileSpec(&spec, 0, 0, 0);
  const int16_t kept = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_NE(file, -1);
  const auto add = [](TbTypeCode type, int16_t id, const std::vector<int16_t>& words) {
    TbHandle h = TbNewHandle(int32_t(2 * words.size()));
    std::memcpy(*h, words.data(), 2 * words.size());
    TbAddResource(h, type, id, nullptr);
  };
  // A count, then 51 words a theme: the number of its commands and room for 50 of them. The second
  // theme therefore starts at word 1 + 51 = 52.
  std::vector<int16_t> table(1 + 51 * 2, 0);
  table[0] = 2;
  table[1] = 2, table[2] = 1, table[3] = 2;            // theme 1: commands 1 and 2
  table[52] = 3, table[53] = 12, table[54] = 13, table[55] = 14;  // theme 2: commands 12 to 14
  add(TbFourCC("TR2#"), 4, table);
  // The order of the themes: a count of 2, then theme 2 before theme 1. This is why Second is
  // expected ahead of First.
  add(TbFourCC("TR2#"), 5, {2, 2, 1});
  TbHandle names = TbNewHandle(0);
  const std::string bytes = std::string("\x02\x00", 2) + "\x05" "First" + "\x06" "Second";
  TbSetHandleSize(names, int32_t(bytes.size()));
  std::memcpy(*names, bytes.data(), bytes.size());
  TbAddResource(names, TbFourCC("STR#"), 4, nullptr);
  HierList* themes = ObjectsLists().AcquireCommandThemes();
  EXPECT_EQ(Texts(themes->firstItem), (std::vector<std::string>{"Second", "First"})) << "in the themes' order";
  // A theme's reference is its number negated, while a command carries its own number, so the sign
  // tells the two apart.
  EXPECT_EQ(P(themes->firstItem)->reference, -2);
  EXPECT_EQ(P(themes->firstItem)->icon, kIconListTheme);
  std::vector<std::string> expected;
  unsigned char name[256];
  // The expected names are asked from the program by number, so the test does not depend on how
  // the commands are called.
  for (int16_t c : {12, 13, 14}) {
    CommandName(c, name);
    expected.emplace_back(reinterpret_cast<char*>(name + 1), name[0]);
  }
  EXPECT_EQ(Texts(GetHierListItemChildren(themes->firstItem)), expected);
  EXPECT_EQ(P(GetHierListItemChildren(themes->firstItem))->reference, 12);
  EXPECT_EQ(P(GetHierListItemChildren(themes->firstItem))->icon, kIconListCommand);
  ObjectsLists().ReleaseCommandThemes();
  // The test's small catalogue is closed before the full list is built, which then comes from what
  // the program itself has loaded.
  TbCloseResFile(file);
  TbUseResFile(kept);
  HierList* commands = ObjectsLists().AcquireCommands();
  const std::vector<std::string> all = Texts(commands->firstItem);
  ASSERT_GT(all.size(), 100u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  ObjectsLists().ReleaseCommands();
}

TEST_F(ObjectListsTest, PlugInsListTheirThemesWithTheirCommandsAndOneOfTheSameNameSharesTheFirstsThemes) {
  // Theme names of the chain ('THM#' 900), two plug-ins named alike and one of its own.
  TbFileSpec spec{};
  TbPathToFileSpec((fFolder / "Themes.rsr").c_str(), &spec);
  TbCreateResFileSpec(&spec, 0, 0, 0);
  const int16_t kept = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_NE(file, -1);
  TbHandle names = TbNewHandle(0);
  const std::string bytes = std::string("\x02\x00", 2) + "\x06" "Charts" + "\x05" "Lines";
  TbSetHandleSize(names, int32_t(bytes.size()));
  std::memcpy(*names, bytes.data(), bytes.size());
  TbAddResource(names, TbFourCC("THM#"), 900, nullptr);
  // Only the name, the number and the theme list differ between the entries; a theme list of 0
  // means the plug-in has none of its own.
  const auto entry = [](const char* name, int16_t number, int16_t themeList) {
    PluginEntry e{};
    e.name[0] = uint8_t(std::strlen(name));
    std::memcpy(e.name + 1, name, e.name[0]);
    e.resFile = -1;
    e.themeList = themeList;
    e.active = 1;
    e.number = number;
    return e;
  };
  // The result is the entry's place in the table, counted from 1. The first Graph has the theme
  // list 900, the later one has none.
  ASSERT_EQ(AddPluginEntry(entry("Graph", 3000, 900)), 1);
  ASSERT_EQ(AddPluginEntry(entry("Alpha", 3001, 0)), 2);
  ASSERT_EQ(AddPluginEntry(entry("Graph", 3002, 0)), 3);
  ASSERT_TRUE(AddPluginCommand(0, 1, 1, reinterpret_cast<const unsigned char*>("\x09" "PIE CHART")));
  ASSERT_TRUE(AddPluginCommand(0, 1, 2, reinterpret_cast<const unsigned char*>("\x08" "BAR PLOT")));
  TbHandle themes = TbNewHandle(int32_t(2 * sizeof(TbHandle)));
  // Each row is a count followed by command numbers: the first theme holds commands 1 and 2, the
  // second holds command 2 alone.
  const std::vector<std::vector<int16_t>> members = {{2, 1, 2}, {1, 2}};
  for (size_t t = 0; t < members.size(); ++t) {
    TbHandle theme = TbNewHandle(int32_t(2 * members[t].size()));
    std::memcpy(*theme, members[t].data(), 2 * members[t].size());
    // The outer block is an array of handles, so what is copied in is the handle itself, not the
    // numbers it leads to.
    std::memcpy(*themes + t * sizeof(TbHandle), &theme, sizeof theme);
  }
  SetPluginThemes(1, 2, themes);
  VObjectsLists& lists = ObjectsLists();
  HierList* plugins = lists.AcquirePlugInCommands();
  EXPECT_EQ(Texts(plugins->firstItem), (std::vector<std::string>{"Alpha", "Graph", "Graph"}));
  unsigned char name[256];
  // Positions count from 1 in the list's sorted order, not in the order of adding: Alpha was added
  // second and is found at 1, so the two Graphs are at 2 and 3.
  lists.GetPlugInName(3, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Graph");
  lists.GetPlugInName(4, name);
  EXPECT_EQ(name[0], 0) << "past the end";
  EXPECT_EQ(lists.FindPlugInPosition(reinterpret_cast<const unsigned char*>("\x05" "Alpha")), 1);
  EXPECT_EQ(lists.FindPlugInPosition(reinterpret_cast<const unsigned char*>("\x04" "None")), 0);
  // This takes a further use of the plug-in list, which is why two releases are needed at the end.
  HierList* graph = lists.AcquirePlugInThemes(2);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(Texts(graph->firstItem), (std::vector<std::string>{"Charts", "Lines"}));
  // Within a theme the commands are sorted by name: BAR PLOT comes first although it is number 2.
  EXPECT_EQ(Texts(GetHierListItemChildren(graph->firstItem)), (std::vector<std::string>{"BAR PLOT", "PIE CHART"}));
  EXPECT_EQ(P(graph->firstItem)->icon, kIconListPlugInTheme);
  EXPECT_EQ(P(GetHierListItemChildren(graph->firstItem))->icon, kIconListPlugInCommand);
  HierItem second = P(Named(plugins->firstItem, "Graph"))->next;
  EXPECT_EQ(Texts(GetHierListItemChildren(second)), (std::vector<std::string>{"Charts", "Lines"}))
      << "the second Graph shows the first one's themes";
  lists.ReleasePlugInCommands();
  lists.ReleasePlugInCommands();
  EXPECT_FALSE(lists.InUse(kSlotPlugInCommands));
  EXPECT_TRUE(lists.PlugInNames[0].empty()) << "the names go with the list";
  // The plug-in commands and the table belong to the whole program, so they are emptied here,
  // after the lists made from them are gone.
  ClearPluginCommands();
  ClearPluginTable();
  TbCloseResFile(file);
  TbUseResFile(kept);
}

TEST_F(ObjectListsTest, AnItemInsertsTheNameAMethodWritesForIt) {
  FormList(kPeople, 50, {{"Entry", 5, false}}, 1, 1);
  VObjectsLists& lists = ObjectsLists();
  HierList* tables = lists.AcquireTableFields();
  HierList* forms = lists.AcquireTableForms();
  HierList* commands = lists.AcquireCommands();
  HierItem people = Named(tables->firstItem, "People");
  HierItem fields = GetHierListItemChildren(people);
  HierItem kids = Named(fields, "Kids");
  // The last case below expects this very name, so a different first command stops the test here
  // with a clear reason.
  ASSERT_EQ(Text(commands->firstItem), "ABSOLUTE") << "the first command by name";
  // The cases hold items of three lists, so the lists may be released only after the loop.
  struct Case {
    HierItem item;
    const char* inserted;
  } const cases[] = {
      {people, "[People]"},
      {Named(fields, "Age"), "[People]Age"},
      {kids, "[People]Kids"},
      {Named(GetHierListItemChildren(kids), "KidName"), "[People]Kids'KidName"},
      {Named(GetHierListItemChildren(Named(forms->firstItem, "People")), "Entry"), "\"Entry\""},
      {Named(forms->firstItem, "People"), "[People]"},
      {commands->firstItem, "ABSOLUTE"},
  };
  // A table is written in brackets, a field after its table, and a subtable's field after the
  // subtable with an apostrophe between them. A form becomes a quoted text, and a command is just
  // its name.
  for (const Case& c : cases) {
    ASSERT_NE(c.item, nullptr) << c.inserted;
    EXPECT_EQ(Utf8(ObjectItemInsertion(c.item)), c.inserted);
  }
  lists.ReleaseTableFields();
  lists.ReleaseTableForms();
  lists.ReleaseCommands();
}

}  // namespace
