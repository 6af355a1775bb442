// The explorer's item model over a structure in a temporary file: names in the trash, the sorted
// lists, the groups' resources as written and as older structures hold them, the default groups,
// and methods that go into the trash, come out under their names and are deleted when it is emptied.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerCommands.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/tests/ExplorerItemTexts.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbMemory.h"
#include "tests/ComponentBlocks.h"
#include "tests/StoredTableForms.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Checks the explorer's model from both ends: through its items and through the resources it
// leaves in the structure. The fixture supplies one table and no model, so a test first adds its
// forms, methods, groups or component and then calls BuildGroupMgr, which reads what is stored at
// that moment. Later steps go through the model or the trash commands, and the results are read
// back from the kind lists, the method list, the form list and the group words. Items are mostly
// looked up again by number after a step, since a rebuild or an emptied trash can take them away.
// Some tests change the structure behind the model's back and then send a notice or call
// SyncWithStructure to let it catch up.
std::vector<std::string> Names(const std::vector<ObjectQ9*>& items) {
  std::vector<std::string> names;
  for (ObjectQ9* item : items) names.push_back(Name(item));
  return names;
}

// FindMethodPosition counts from 1 and gives 0 for a method that has no entry, so position 2 reads
// byte 34 of the second entry. 0xFF is the answer when the entry or the whole list is missing.
uint8_t MethodAttributes(int16_t number) {
  const int16_t position = FindMethodPosition(number);
  TbHandle list = Get1PseudoResource(kMethodListType, 0);
  return position > 0 && list ? uint8_t((*list)[(position - 1) * kMethodEntrySize + 34]) : 0xFF;
}

class ExplorerModel : public StructureFixture {
 protected:
  // No model is built here, because several tests must first store forms, groups or a component
  // for it to read.
  void SetUp() override {
    StructureFixture::SetUp();
    customers = Table("Customers");
    Field(customers, "Name", 0);
  }
  // The model is released while the structure it was built from is still there.
  void TearDown() override {
    ReleaseGroupMgr();
    StructureFixture::TearDown();
  }
  GroupMgr& Model() { return *TheGroupMgr(); }
  // Gives null once the method has no item, which the tests of deletion rely on; looking up anew
  // also avoids keeping a pointer across a rebuild.
  ObjectQ9* Method(int16_t number) { return Model().FindByKindAndId(kItemMethod, number); }

  int16_t customers = 0;
};

// Counter 0 adds no suffix. For the 31-character name, counter 3 gives 26 letters, the "_" that
// marks the cut and "_3": 29 characters, 31 with the parentheses. The suffix therefore takes its
// room from the head of the name and never from the limit.
TEST(TrashNames, TakeParenthesesACounterAndStayWithinThirtyOneCharacters) {
  struct Case {
    const char* name;
    int32_t counter;
    const char* expected;
  };
  const Case kCases[] = {
      {"Customers", 0, "(Customers)"},
      {"Customers", 1, "(Customers_1)"},
      {"Customers", 12, "(Customers_12)"},
      // 31 characters: a 28-character head, "_" and the parentheses.
      {"abcdefghijklmnopqrstuvwxyz12345", 0, "(abcdefghijklmnopqrstuvwxyz12_)"},
      {"abcdefghijklmnopqrstuvwxyz12345", 3, "(abcdefghijklmnopqrstuvwxyz__3)"},
  };
  for (const Case& c : kCases) {
    // Length-prefixed strings: byte 0 is the length and the text starts at byte 1 without a
    // terminator, so 256 bytes hold the longest one.
    unsigned char name[256], out[256];
    name[0] = uint8_t(std::strlen(c.name));
    std::memcpy(name + 1, c.name, name[0]);
    MakeTrashName(name, out, c.counter);
    const std::string made(reinterpret_cast<const char*>(out + 1), out[0]);
    EXPECT_EQ(made, c.expected) << c.name << " with " << c.counter;
    EXPECT_LE(made.size(), 31u);
  }
}

// The table part keeps both of its brackets, and the form part may be empty. In
// "[Customers]Entry]2" the cut falls after the 11th character, so the second bracket stays in the
// form's name.
TEST(FormReferences, SplitAfterTheFirstClosingBracket) {
  struct Case {
    const char* text;
    bool split;
    const char* table;
    const char* form;
  };
  const Case kCases[] = {
      {"[Customers]Entry", true, "[Customers]", "Entry"},
      {"[Customers]Entry]2", true, "[Customers]", "Entry]2"},
      {"[Customers]", true, "[Customers]", ""},
      {"Entry", false, "", ""},
  };
  for (const Case& c : kCases) {
    unsigned char text[256], table[256] = {0}, form[256] = {0};
    text[0] = uint8_t(std::strlen(c.text));
    std::memcpy(text + 1, c.text, text[0]);
    ASSERT_EQ(SplitFormReference(text, table, form), c.split) << c.text;
    // The two output buffers are compared only after a successful split.
    if (!c.split) continue;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table + 1), table[0]), c.table) << c.text;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(form + 1), form[0]), c.form) << c.text;
  }
}

// A form renamed from the groups page keeps its table: a text naming another table renames nothing, and
// a name another form of the table has is refused; its own table's bracket renames it.
TEST_F(ExplorerModel, AFormIsRenamedOnlyWithinItsOwnTableAndUnderANameNoOtherFormHas) {
  // The form list's number lies inside the descriptor's raw bytes, so it is copied out with
  // memcpy, which needs no alignment at that offset.
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(customers) + kDescriptorFieldListNumber, 2);
  ASSERT_NE(listNumber, 0);
  ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("Entry", 77), FormEntry("Listing", 78)}));
  // The descriptor is given the handle of the list just stored, so that reading the forms through
  // the descriptor finds the new entries. This comes before the build, which makes the form items.
  SetDescriptorFieldList(GetTableDescriptor(customers), GetPseudoResource(kTableFormListType, listNumber, false));
  BuildGroupMgr(true);
  ObjectQ9* form = Model().FindByKindAndId(kItemForm, 77);
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* text;
    bool renamed;
    const char* name;
  };
  // The rows run in order on one form. Both refused names must leave "[Customers]Entry" in place,
  // and the last row then changes it, so a row added after it starts from "[Customers]Input".
  const Case kCases[] = {
      {"[Orders]Input", false, "[Customers]Entry"},
      {"[Customers]Listing", false, "[Customers]Entry"},
      {"[Customers]Input", true, "[Customers]Input"},
  };
  for (const Case& c : kCases) {
    const std::string p = Pascal(c.text);
    EXPECT_EQ(Model().RenameItem(form, P(p), true), c.renamed) << c.text;
    EXPECT_EQ(Name(form), c.name) << c.text;
  }
  // TableFormAt counts from 1, so this is the entry stored first, form 77. The list holds the bare
  // form name; the item's name puts the table in brackets before it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TableFormAt(TableFormList(GetTableDescriptor(customers)), 1).name + 1),
                        TableFormAt(TableFormList(GetTableDescriptor(customers)), 1).name[0]),
            "Input")
      << "in the table's form list";
}

TEST_F(ExplorerModel, ItemsAreSortedByNameAndARenamedTableMovesToItsNewPlace) {
  Table("Orders");
  Table("Bills");
  BuildGroupMgr(true);
  // A reference to the model's own list, not a copy: the new order after the rename is seen
  // through it without asking again.
  std::vector<ObjectQ9*>& tables = *Model().GetKindList(kItemTable);
  ASSERT_EQ(Names(tables), (std::vector<std::string>{"Bills", "Customers", "Orders"}));
  ObjectQ9* bills = tables.front();
  bills->Rename(P(Pascal("Zones")));
  EXPECT_EQ(Names(tables), (std::vector<std::string>{"Customers", "Orders", "Zones"}));
  EXPECT_EQ(tables.back(), bills) << "the same item at its new place";
  unsigned char stored[32];
  // Bills is the third table made, after Customers and Orders, so its number is 3 although it
  // sorted first. The rename has to reach the structure as well as the item.
  TableNameOf(3, stored);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored + 1), stored[0]), "Zones");
}

TEST_F(ExplorerModel, TheLastTableOutsideTheTrashStaysOutOfIt) {
  BuildGroupMgr(true);
  ObjectQ9* only = Model().FindByKindAndId(kItemTable, customers);
  ASSERT_NE(only, nullptr);
  EXPECT_FALSE(only->CanMoveToTrash());
  // MoveToGroup answers 0 for a refused move and 1 for one item moved, so the refusal holds in the
  // move itself and not just in the question before it.
  EXPECT_EQ(Model().MoveToGroup(only, Model().Trash(), false, false), 0);
  const int16_t orders = Table("Orders");
  // Table() writes to the structure without telling the model, so the new table is handed over
  // here; AddTable takes the table number less one.
  Model().AddTable(int16_t(orders - 1), false);
  EXPECT_TRUE(only->CanMoveToTrash());
  ASSERT_EQ(Model().MoveToGroup(only, Model().Trash(), false, false), 1);
  EXPECT_EQ(Name(only), "(Customers)");
  // Tables already in the trash do not count, so the limit passes from Customers to Orders as soon
  // as Customers has moved.
  EXPECT_FALSE(Model().FindByKindAndId(kItemTable, orders)->CanMoveToTrash()) << "now the last one outside";
}

// A component decides what of its objects the explorer may show and put into the trash: an object it
// keeps read-only is viewable but stays out of the trash, one it keeps unreadable is neither (and a
// method's icon is its closed one); an object outside the component is open.
TEST_F(ExplorerModel, AComponentsLevelsDecideWhatItsObjectsShowAndWhatGoesIntoTheTrash) {
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(customers) + kDescriptorFieldListNumber, 2);
  ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("Entry", 77), FormEntry("Listing", 78), FormEntry("Open", 79)}));
  const int16_t orders = Table("Orders");
  const int16_t open = NewProjectMethodNamed("Open", false);
  const int16_t readOnly = NewProjectMethodNamed("ReadOnly", false);
  const int16_t closed = NewProjectMethodNamed("Closed", false);
  Component component;
  // A row holds an object's number, its level and a third word left at 0. "Open" is listed
  // nowhere, which puts it outside the component.
  component.lists[kModuleMethodList] = {{readOnly, kModuleLevelReadOnly, 0}, {closed, kModuleLevelUnreadable, 0}};
  component.lists[kModuleFormList] = {{78, kModuleLevelReadOnly, 0}, {77, kModuleLevelUnreadable, 0}};
  // List 2 is the one for tables, here keyed by table number and not by descriptor id.
  component.lists[2] = {{orders, kModuleLevelUnreadable, 0}};
  // The order matters: the description is stored in the structure, the structure's file is set,
  // and only then are the modules opened, which reads the description.
  ASSERT_TRUE(AddPseudoResource(DescriptionBlock(component), kTypeModuleDescription, 1));
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure.File()));
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  BuildGroupMgr(true);
  struct Case {
    ObjectQ9* item;
    bool viewable;
    bool toTrash;
    const char* what;
  };
  // Levels hold methods and forms back from the trash but not tables: Orders is unreadable and may
  // still go. Customers may go because Orders remains outside the trash, so neither is the last
  // table.
  const Case kCases[] = {
      {Method(open), true, true, "a method outside the component"},
      {Method(readOnly), true, false, "a read-only method"},
      {Method(closed), false, false, "an unreadable method"},
      {Model().FindByKindAndId(kItemForm, 79), true, true, "a form outside the component"},
      {Model().FindByKindAndId(kItemForm, 78), true, false, "a read-only form"},
      {Model().FindByKindAndId(kItemForm, 77), false, false, "an unreadable form"},
      {Model().FindByKindAndId(kItemTable, customers), true, true, "a table outside the component"},
      {Model().FindByKindAndId(kItemTable, orders), false, true, "an unreadable table"},
  };
  for (const Case& c : kCases) {
    // Stops at a missing item before the checks below dereference it.
    ASSERT_NE(c.item, nullptr) << c.what;
    EXPECT_EQ(c.item->IsViewable(), c.viewable) << c.what;
    EXPECT_EQ(c.item->CanMoveToTrash(), c.toTrash) << c.what;
  }
  EXPECT_EQ(Method(open)->GetIcon(), 602);
  EXPECT_EQ(Method(closed)->GetIcon(), 625) << "the closed icon of a method nobody may read";
  EXPECT_EQ(Model().FindByKindAndId(kItemForm, 77)->GetIcon(), kIconFormProtected);
  // The loaded modules and the file pointer outlive the fixture's model, so both are undone here,
  // lest a later test see this component's levels.
  CloseDatabaseModules();
  SetStructurePseudoResFile(nullptr);
}

// What a component keeps private (its level 3) gets no item: neither the table nor the form is listed.
TEST_F(ExplorerModel, AComponentsPrivateTablesAndFormsHaveNoItems) {
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(customers) + kDescriptorFieldListNumber, 2);
  ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("Entry", 77), FormEntry("Private", 78)}));
  SetDescriptorFieldList(GetTableDescriptor(customers), GetPseudoResource(kTableFormListType, listNumber, false));
  const int16_t orders = Table("Orders");
  Component component;
  // Form 78 and the table Orders are hidden while Customers and form 77 are not listed, so each
  // kind has one object that must vanish and one that must stay.
  component.lists[kModuleFormList] = {{78, kModuleLevelHidden, 0}};
  component.lists[2] = {{orders, kModuleLevelHidden, 0}};
  ASSERT_TRUE(AddPseudoResource(DescriptionBlock(component), kTypeModuleDescription, 1));
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure.File()));
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  // The modules have to be open by now, since the build decides from their levels which tables and
  // forms get an item.
  BuildGroupMgr(true);
  EXPECT_NE(Model().FindByKindAndId(kItemTable, customers), nullptr);
  EXPECT_EQ(Model().FindByKindAndId(kItemTable, orders), nullptr);
  EXPECT_NE(Model().FindByKindAndId(kItemForm, 77), nullptr);
  EXPECT_EQ(Model().FindByKindAndId(kItemForm, 78), nullptr);
  // Orders is in the structure without an item, just like a table made elsewhere; the comparison
  // has to know the level, or it would report a change on every call.
  EXPECT_FALSE(Model().SyncWithStructure()) << "the private table is not taken for a new one";
  // A group that holds only what the component keeps private is hidden; one that also holds a listed
  // table after them is not.
  ReleaseGroupMgr();
  const int16_t ordersDescriptor = TableEntryWord(orders, kEntryDescriptorId);
  const int16_t customersDescriptor = TableEntryWord(customers, kEntryDescriptorId);
  // Entries differ in length: a table takes two words, its kind and descriptor id, while a form
  // takes three, its kind, the descriptor id of its table and the form's number.
  const std::vector<int16_t> privateOnly = {252, kItemTable, ordersDescriptor, kItemForm, customersDescriptor, 78, -1};
  // The private form comes first on purpose. Its three words must be passed over whole; stepping
  // over two would read 78 as a kind and lose the table behind it.
  const std::vector<int16_t> mixed = {252, kItemForm, customersDescriptor, 78, kItemTable, customersDescriptor, -1};
  ASSERT_TRUE(WriteNewPseudoResource(privateOnly.data(), int32_t(privateOnly.size() * 2), kGroupType, 240, 0));
  SetPseudoResourceName(kGroupType, 240, P(Pascal("Private")));
  ASSERT_TRUE(WriteNewPseudoResource(mixed.data(), int32_t(mixed.size() * 2), kGroupType, 241, 0));
  SetPseudoResourceName(kGroupType, 241, P(Pascal("Mixed")));
  BuildGroupMgr(true);
  EXPECT_TRUE(Model().FindByKindAndId(kItemGroup, 240)->IsHiddenFromLists());
  EXPECT_FALSE(Model().FindByKindAndId(kItemGroup, 241)->IsHiddenFromLists());
  std::vector<std::string> popup;
  int16_t selected = 0;
  Model().FillGroupArray(&popup, kItemTable, &selected);
  // "Private" is missing because none of its members has an item, while "Mixed" stays on account
  // of Customers.
  EXPECT_EQ(popup, (std::vector<std::string>{"No group", "Mixed"}));
  CloseDatabaseModules();
  SetStructurePseudoResFile(nullptr);
}

// The form entry's flag bit follows the trash, so that the form's users (the input form, the table
// chooser, the search) pass over a form in the trash.
TEST_F(ExplorerModel, AFormInTheTrashIsMarkedInItsEntryAndNoLongerTheTablesInputForm) {
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(customers) + kDescriptorFieldListNumber, 2);
  ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("Entry", 77), FormEntry("Listing", 78)}));
  SetDescriptorFieldList(GetTableDescriptor(customers), GetPseudoResource(kTableFormListType, listNumber, false));
  BuildGroupMgr(true);
  TableFormEntry input;
  // With no form in the trash the first entry, 77, is the input form, which gives the later answer
  // of 78 its meaning.
  ASSERT_TRUE(TableInputForm(customers, &input));
  ASSERT_EQ(input.formNumber, 77);
  MoveItemsToTrash({Model().FindByKindAndId(kItemForm, 77)});
  // The entry keeps its place in the list, so index 0 is still form 77 under its new name.
  std::vector<TableFormEntry> forms = TableForms(customers);
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].name, "(Entry)");
  EXPECT_TRUE(forms[0].InTrash());
  EXPECT_FALSE(forms[1].InTrash());
  ASSERT_TRUE(TableInputForm(customers, &input));
  EXPECT_EQ(input.formNumber, 78) << "the form in the trash is passed over";
  RestoreItems({Model().FindByKindAndId(kItemForm, 77)});
  // TableForms returns a vector of its own, so the entries are fetched again to see what the
  // restore wrote.
  forms = TableForms(customers);
  EXPECT_EQ(forms[0].name, "Entry");
  EXPECT_FALSE(forms[0].InTrash());
}

// Works on the stored list alone, without a model. The name decides and the bit follows: "Stale"
// comes in with the bit set and loses it, "(Gone)" gains it, and "Kept" stays as it was.
TEST_F(ExplorerModel, TheFormsTrashBitsFollowTheirNames) {
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(customers) + kDescriptorFieldListNumber, 2);
  TableFormEntry kept = FormEntry("Kept", 80), stale = FormEntry("Stale", 81), trashed = FormEntry("(Gone)", 82);
  stale.flags = kFormEntryInTrash;
  ASSERT_TRUE(StoreTableFormList(listNumber, {kept, stale, trashed}));
  SetDescriptorFieldList(GetTableDescriptor(customers), GetPseudoResource(kTableFormListType, listNumber, false));
  SyncFormTrashBits();
  const std::vector<TableFormEntry> forms = TableForms(customers);
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_FALSE(forms[0].InTrash());
  EXPECT_FALSE(forms[1].InTrash()) << "a name outside parentheses is no trash name";
  EXPECT_TRUE(forms[2].InTrash());
}

TEST_F(ExplorerModel, AMethodGoesIntoTheTrashUnderItsNameInParenthesesAndComesBackAfterAReopening) {
  BuildGroupMgr(true);
  // The model exists by now, so a method made here gets its item at once, without a rebuild.
  const int16_t alpha = NewProjectMethodNamed("Alpha", false);
  const int16_t beta = NewProjectMethodNamed("Beta", false);
  ASSERT_GT(alpha, 0);
  ASSERT_GT(beta, 0);
  EXPECT_EQ(Names(*Model().GetKindList(kItemMethod)), (std::vector<std::string>{"Alpha", "Beta"}));
  MoveItemsToTrash({Method(alpha)});
  EXPECT_EQ(Name(Method(alpha)), "(Alpha)");
  EXPECT_TRUE(Method(alpha)->InTrash());
  // Both bits of the mask 0x11 are set while the method is in the trash, and both are cleared by
  // the restore further down.
  EXPECT_EQ(MethodAttributes(alpha) & 0x11, 0x11);
  // The trash is stored as group number 0, in the same form as other groups: version word, one
  // kind and id, end mark.
  EXPECT_EQ(GroupWords(0), (std::vector<int16_t>{252, kItemMethod, alpha, -1})) << "the trash's members";

  BuildGroupMgr(true);  // the model as the next design session builds it
  ASSERT_NE(Method(alpha), nullptr);
  EXPECT_TRUE(Method(alpha)->InTrash());
  EXPECT_EQ(Method(alpha)->parent, Model().Trash());
  EXPECT_FALSE(Method(beta)->InTrash());

  // The restore takes back every trace of the move: the parentheses, the attribute bits and the
  // entry in group 0, which stays as an empty group of two words.
  RestoreItems({Method(alpha)});
  EXPECT_EQ(Name(Method(alpha)), "Alpha");
  EXPECT_FALSE(Method(alpha)->InTrash());
  EXPECT_EQ(MethodAttributes(alpha) & 0x11, 0);
  EXPECT_EQ(GroupWords(0), (std::vector<int16_t>{252, -1}));
}

// Three methods in turn use the name "Alpha". Trashing the first frees it for the second; trashing
// the second finds "(Alpha)" taken and makes "(Alpha_1)". The third then holds the plain name, so
// restoring the first meets a conflict.
TEST_F(ExplorerModel, ASecondMethodOfATrashedNameTakesTheCounterAndItsRestoreWaitsForAnAnswer) {
  BuildGroupMgr(true);
  const int16_t first = NewProjectMethodNamed("Alpha", false);
  MoveItemsToTrash({Method(first)});
  const int16_t second = NewProjectMethodNamed("Alpha", false);
  ASSERT_GT(second, 0) << "the name is free while the first is in the trash";
  MoveItemsToTrash({Method(second)});
  EXPECT_EQ(Name(Method(second)), "(Alpha_1)");
  const int16_t third = NewProjectMethodNamed("Alpha", false);
  RestoreItems({Method(first)});
  EXPECT_EQ(Name(Method(first)), "(Alpha)") << "nobody answered the question: it stays";
  EXPECT_TRUE(Method(first)->InTrash());
  // The holder of the name must not be renamed or replaced by the restore that was given up.
  EXPECT_EQ(Name(Method(third)), "Alpha");
}

TEST_F(ExplorerModel, EmptyingTheTrashDeletesItsMethodsForGoodAndLeavesItsTables) {
  const int16_t orders = Table("Orders");
  BuildGroupMgr(true);
  const int16_t alpha = NewProjectMethodNamed("Alpha", false);
  // One method and one table go in together, so the same emptying shows both outcomes.
  MoveItemsToTrash({Method(alpha), Model().FindByKindAndId(kItemTable, orders)});
  EmptyTrash();
  EXPECT_EQ(Method(alpha), nullptr);
  // Position 0 means that the method list has no entry left, so the deletion reached the structure
  // and not merely the model.
  EXPECT_EQ(FindMethodPosition(alpha), 0);
  EXPECT_EQ(Get1PseudoResource(kMethodCodeType, alpha), nullptr) << "its code went too";
  ObjectQ9* table = Model().FindByKindAndId(kItemTable, orders);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->InTrash());
  EXPECT_EQ(Name(table), "(Orders)");
}

TEST_F(ExplorerModel, AStructureWithoutGroupsGetsTheTrashAndFourDefaultGroupsHoldingEverything) {
  NewProjectMethodNamed("Alpha", false);
  // The argument is false here and true in the other tests; this is the build that makes the
  // default groups.
  BuildGroupMgr(false);
  ASSERT_NE(Model().Trash(), nullptr);
  EXPECT_EQ(Name(Model().Trash()), "Trash");
  std::vector<ObjectQ9*>& groups = *Model().GetKindList(kItemGroup);
  // The trash is not counted: the four are "All Objects" and the three groups inside it.
  ASSERT_EQ(groups.size(), 4u);
  auto* all = static_cast<ObjectQ9Group*>(Model().FindByName(kItemGroup, P(Pascal("All Objects"))));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetKindList(kItemGroup)->size(), 3u);
  auto* tables = static_cast<ObjectQ9Group*>(Model().FindByName(kItemGroup, P(Pascal("Tables"))));
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(Names(*tables->GetKindList(kItemTable)), std::vector<std::string>{"Customers"});
  EXPECT_EQ(tables->parent, all);
  auto* methods = static_cast<ObjectQ9Group*>(Model().FindByName(kItemGroup, P(Pascal("Project Methods"))));
  ASSERT_NE(methods, nullptr);
  EXPECT_EQ(Names(*methods->GetKindList(kItemMethod)), std::vector<std::string>{"Alpha"});
  std::vector<std::string> popup;
  int16_t selected = 0;
  Model().FillGroupArray(&popup, kItemMethod, &selected);
  // A nested group is indented by three spaces beneath its parent, and the groups inside "All
  // Objects" come in order of name.
  EXPECT_EQ(popup, (std::vector<std::string>{"No group", "All Objects", "   Forms", "   Project Methods", "   Tables"}));
  EXPECT_EQ(selected, 1);
}

TEST_F(ExplorerModel, GroupResourcesOfOlderStructuresAreReadEntryByEntry) {
  const int16_t number = NewProjectMethodNamed("Alpha", false);
  BuildGroupMgr(true);
  const int16_t descriptor = TableEntryWord(customers, kEntryDescriptorId);
  struct Case {
    const char* why;
    std::vector<int16_t> words;
  };
  // The same two members must come out of each form. In the last row kind 25 has three words after
  // it; taken as an ordinary pair, it would leave 2 to be read as the next kind and throw the rest
  // out of step.
  const Case kCases[] = {
      {"no version word", {kItemTable, descriptor, kItemMethod, number, -1}},
      {"version 253 skipped", {253, kItemTable, descriptor, kItemMethod, number, -1}},
      {"a kind-25 entry is four words", {252, 25, 1, 2, 3, kItemTable, descriptor, kItemMethod, number, -1}},
  };
  int16_t id = 200;
  for (const Case& c : kCases) {
    // The model is released before the resource is written, so the build that follows reads the
    // group from the structure.
    ReleaseGroupMgr();
    ++id;
    ASSERT_TRUE(WriteNewPseudoResource(c.words.data(), int32_t(c.words.size() * 2), kGroupType, id, 0));
    SetPseudoResourceName(kGroupType, id, P(Pascal("Old " + std::to_string(id))));
    BuildGroupMgr(true);
    auto* group = static_cast<ObjectQ9Group*>(Model().FindByKindAndId(kItemGroup, id));
    ASSERT_NE(group, nullptr) << c.why;
    EXPECT_EQ(Names(*group->GetKindList(kItemTable)), std::vector<std::string>{"Customers"}) << c.why;
    EXPECT_EQ(Names(*group->GetKindList(kItemMethod)), std::vector<std::string>{"Alpha"}) << c.why;
    // Removed before the next round, so that one group at a time claims the table and the method;
    // the numbers run from 201 to 203.
    RemovePseudoResourceById(kGroupType, id, true);
  }
}

TEST_F(ExplorerModel, AGroupMovesIntoNoneOfItsOwnDescendants) {
  BuildGroupMgr(true);
  unsigned char a[32], b[32];
  // The escape is the length byte 5, so 6 bytes are copied: the length and five letters.
  std::memcpy(a, "\x05Outer", 6);
  std::memcpy(b, "\x05Outer", 6);
  ObjectQ9Group* outer = Model().CreateGroup(a, false, -1);
  ObjectQ9Group* inner = Model().CreateGroup(b, false, -1);
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(Name(inner), "Outer_1") << "a name taken gets a counter";
  ASSERT_EQ(Model().MoveToGroup(inner, outer, false, false), 1);
  // Allowing this would make a ring of the two groups, each inside the other and neither reachable
  // from the top.
  EXPECT_FALSE(outer->CanMoveInto(inner)) << "its descendant";
  EXPECT_FALSE(inner->CanMoveInto(outer)) << "its parent";
  EXPECT_FALSE(outer->CanMoveInto(outer)) << "itself";
  ObjectQ9* table = Model().FindByKindAndId(kItemTable, customers);
  EXPECT_TRUE(table->CanMoveInto(inner));
  ASSERT_EQ(Model().MoveToGroup(table, inner, false, false), 1);
  // Moving the table also rewrites the receiving group's resource, where the table stands under
  // its descriptor id.
  EXPECT_EQ(GroupWords(int16_t(inner->Number())),
            (std::vector<int16_t>{252, kItemTable, TableEntryWord(customers, kEntryDescriptorId), -1}));
}

// Another designer's changes come as notices of kind 6: the method they added (its entry already in
// the structure), then its move into the trash, which its new name in the structure shows too.
TEST_F(ExplorerModel, AnotherDesignersNoticesAddAMethodAndPutItIntoTheTrash) {
  BuildGroupMgr(true);
  ReleaseGroupMgr();
  const int16_t theirs = NewProjectMethodNamed("Theirs", false);  // as the other client wrote it
  BuildGroupMgr(true);
  // Drops the item alone; the method's entry stays in the structure, which is where the notice's
  // handler has to find it.
  Model().RemoveMethod(theirs);  // this client had not seen it yet
  ASSERT_EQ(Method(theirs), nullptr);
  // Lays out a 50-byte notice: the kind at 0, the code at 2, a word at 4 and two 32-bit values at
  // 42 and 46, the last ending at byte 50. Other bytes are zero. Both calls below pass the method
  // number as the second value.
  auto notice = [](uint8_t code, int16_t word, int32_t first, int32_t second) {
    std::vector<uint8_t> n(50, 0);
    const int16_t kind = 6;
    std::memcpy(n.data(), &kind, 2);
    n[2] = code;
    std::memcpy(n.data() + 4, &word, 2);
    std::memcpy(n.data() + 42, &first, 4);
    std::memcpy(n.data() + 46, &second, 4);
    return n;
  };
  Model().HandleDesignNotice(notice(kNoticeMethodAdded, -1, 0, theirs).data());
  ASSERT_NE(Method(theirs), nullptr);
  EXPECT_EQ(Name(Method(theirs)), "Theirs");
  EXPECT_FALSE(Method(theirs)->InTrash());
  // The other client renamed it into the trash in the structure, then told.
  TbHandle list = Get1PseudoResource(kMethodListType, 0);
  ASSERT_NE(list, nullptr);
  // Overwrites the name at the start of the list, which is this method's because it is the only
  // one: the length 8 and eight characters, 9 bytes.
  std::memcpy(*list, "\x08(Theirs)", 9);
  ChangedPseudoResource(list);
  Model().HandleDesignNotice(notice(kNoticeMethodTrash, 1, 0, theirs).data());
  EXPECT_TRUE(Method(theirs)->InTrash());
  // The existing item was renamed; a second one for the same method would show up here as another
  // name.
  EXPECT_EQ(Names(*Model().GetKindList(kItemMethod)), std::vector<std::string>{"(Theirs)"});
}

// Another designer emptied the trash: its notice drops the items of the method and the form that are
// gone from the structure, and the form after the deleted one takes its new place in the list.
TEST_F(ExplorerModel, AnotherDesignersEmptiedTrashDropsTheItemsOfWhatIsGone) {
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(customers) + kDescriptorFieldListNumber, 2);
  ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("Entry", 77), FormEntry("Listing", 78)}));
  SetDescriptorFieldList(GetTableDescriptor(customers), GetPseudoResource(kTableFormListType, listNumber, false));
  const int16_t alpha = NewProjectMethodNamed("Alpha", false);
  const int16_t beta = NewProjectMethodNamed("Beta", false);
  BuildGroupMgr(true);
  MoveItemsToTrash({Method(alpha), Model().FindByKindAndId(kItemForm, 77)});
  // What the other client's emptying left in the structure: Alpha's entry and Entry's entry gone.
  TbHandle methods = Get1PseudoResource(kMethodListType, 0);
  // Turns the position, counted from 1, into an index from 0; a method without an entry would give
  // -1, which the next check stops.
  const int16_t at = int16_t(FindMethodPosition(alpha) - 1);
  ASSERT_GE(at, 0);
  const int32_t size = TbGetHandleSize(methods);
  // Closes the gap by moving the later entries down; source and target can overlap, hence memmove.
  // With Alpha first of two, one entry moves from index 1 to index 0.
  std::memmove(*methods + at * kMethodEntrySize, *methods + (at + 1) * kMethodEntrySize,
               size_t(size - (at + 1) * kMethodEntrySize));
  // Shrinks the list only after the move; the other way round, the last entry would be cut off
  // before it was copied.
  TbSetHandleSize(methods, size - kMethodEntrySize);
  ChangedPseudoResource(methods);
  ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("Listing", 78)}));
  SetDescriptorFieldList(GetTableDescriptor(customers), GetPseudoResource(kTableFormListType, listNumber, false));
  // The notice carries just its kind and code and names no object, so the model has to compare its
  // items with the structure to learn what is gone.
  std::vector<uint8_t> notice(50, 0);
  const int16_t kind = 6;
  std::memcpy(notice.data(), &kind, 2);
  notice[2] = kNoticeTrashEmptied;
  Model().HandleDesignNotice(notice.data());
  EXPECT_EQ(Method(alpha), nullptr);
  ASSERT_NE(Method(beta), nullptr);
  EXPECT_EQ(Model().FindByKindAndId(kItemForm, 77), nullptr);
  auto* listing = static_cast<ObjectQ9Form*>(Model().FindByKindAndId(kItemForm, 78));
  ASSERT_NE(listing, nullptr);
  // The index counts from 0: Listing was second, at 1, until Entry's entry went. An item keeping
  // the old index would point past the end of a list of one.
  EXPECT_EQ(listing->FormIndex(), 0) << "moved up";
  EXPECT_EQ(Name(listing), "[Customers]Listing");
  // The trash has lists of its own besides the model's, and the dropped items must leave those
  // too.
  EXPECT_TRUE(Model().Trash()->GetKindList(kItemMethod)->empty());
  EXPECT_TRUE(Model().Trash()->GetKindList(kItemForm)->empty());
}

TEST_F(ExplorerModel, TablesAndMethodsMadeElsewhereJoinTheModelOnce) {
  BuildGroupMgr(true);
  EXPECT_FALSE(Model().SyncWithStructure()) << "nothing new";
  // Orders is made and read in by a rebuild, so Bills is the one table the model does not know
  // when the comparison runs.
  Table("Orders");
  ReleaseGroupMgr();
  BuildGroupMgr(true);
  const int16_t bills = Table("Bills");
  const size_t methods = Model().GetKindList(kItemMethod)->size();
  // The structure window's table and the wizard's method, made without the model.
  GroupMgr* kept = CurrentExplorerState().groupMgr;
  // Takes the model out of sight without releasing it, so that the new method cannot announce
  // itself; the pointer must be back before Model() is used again.
  CurrentExplorerState().groupMgr = nullptr;
  const int16_t proxy = NewProjectMethodNamed("Proxy", false);
  CurrentExplorerState().groupMgr = kept;
  EXPECT_TRUE(Model().SyncWithStructure());
  EXPECT_NE(Model().FindByKindAndId(kItemTable, bills), nullptr);
  ASSERT_NE(Method(proxy), nullptr);
  // The method count grows by exactly one, so the methods already known were not added a second
  // time.
  EXPECT_EQ(Model().GetKindList(kItemMethod)->size(), methods + 1);
  EXPECT_FALSE(Model().SyncWithStructure()) << "each once";
}

}  // namespace

TEST_F(ExplorerModel, AGroupKeepsTheToolkitsObjectsItHoldsWhenItIsSavedAgain) {
  const int16_t number = NewProjectMethodNamed("Alpha", false);
  BuildGroupMgr(true);
  const int16_t descriptor = TableEntryWord(customers, kEntryDescriptorId);
  // A menu bar, a picture and a menu among its members, none of them listed by the explorer.
  const std::vector<int16_t> words = {252, 5, 1, kItemMethod, number, 6, 3, 18, 7, -1};
  // The words are pairs after the version word: 5 1, the method, 6 3 and 18 7. They are mixed with
  // the method on purpose, to show below that saving sorts them by kind.
  ASSERT_TRUE(WriteNewPseudoResource(words.data(), int32_t(words.size() * 2), kGroupType, 230, 0));
  SetPseudoResourceName(kGroupType, 230, P(Pascal("Kept")));
  ReleaseGroupMgr();
  BuildGroupMgr(true);
  auto* group = static_cast<ObjectQ9Group*>(Model().FindByKindAndId(kItemGroup, 230));
  ASSERT_NE(group, nullptr);
  ObjectQ9* table = Model().FindByKindAndId(kItemTable, customers);
  // The move is there to make the group save itself; the pairs it lists no item for must be
  // written back beside the new table.
  ASSERT_EQ(Model().MoveToGroup(table, group, false, false), 1);
  EXPECT_EQ(GroupWords(230), (std::vector<int16_t>{252, kItemTable, descriptor, 5, 1, 18, 7, kItemMethod, number, 6, 3, -1}))
      << "in the order a group lists its kinds";
}

// Every icon an item answers, and those of the methods page's lines, is one of the program's icons.
TEST_F(ExplorerModel, EveryKindsIconIsDrawnFromTheProgramsIcons) {
  const int16_t kIcons[] = {kIconTable, kIconForm, kIconFormProtected, kIconGroup, kIconTrash, kIconComponent,
                            kIconChoiceList, kIconMenuBar, kIconTips, kIconFilter, kIconPicture, kIconStyleSheet,
                            602, 611, 612, 613, 614, 615, 616, 617, 618, 619, 625, 626, 627, 608};
  for (int16_t icon : kIcons) {
    // Both start at 0, so an icon that is not found cannot pass with the size of the one before
    // it.
    int16_t height = 0, width = 0;
    GetHierListIconSize(icon, &height, &width);
    EXPECT_EQ(height, 16) << icon;
    EXPECT_EQ(width, 16) << icon;
  }
}

// Emptying the trash keeps a group that still holds a toolkit's object, and drops one that holds only a
// string list, which counts for nothing.
TEST_F(ExplorerModel, EmptyingTheTrashKeepsAGroupThatStillHoldsAToolkitsObject) {
  // Both groups hold one stored member and neither has an item to show for it, so the outcome
  // hangs on the member's kind alone.
  const std::vector<int16_t> choiceList = {252, kToolkitChoiceList, 1, -1};
  const std::vector<int16_t> stringList = {252, kToolkitStringList, 3, -1};
  ASSERT_TRUE(WriteNewPseudoResource(choiceList.data(), int32_t(choiceList.size() * 2), kGroupType, 231, 0));
  SetPseudoResourceName(kGroupType, 231, P(Pascal("Lists")));
  ASSERT_TRUE(WriteNewPseudoResource(stringList.data(), int32_t(stringList.size() * 2), kGroupType, 232, 0));
  SetPseudoResourceName(kGroupType, 232, P(Pascal("Strings")));
  BuildGroupMgr(true);
  auto* lists = static_cast<ObjectQ9Group*>(Model().FindByKindAndId(kItemGroup, 231));
  auto* strings = static_cast<ObjectQ9Group*>(Model().FindByKindAndId(kItemGroup, 232));
  ASSERT_NE(lists, nullptr);
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(lists->CountMembers(), 1);
  EXPECT_EQ(strings->CountMembers(), 0);
  // The cut is 25 characters and the expected text 24, so anything following "1 Object", such as a
  // plural ending, would fail the comparison.
  EXPECT_EQ(lists->DrawPreview().substr(0, 25), "Group : Lists : 1 Object") << "the choice list counts";
  ASSERT_EQ(Model().MoveToGroup(lists, Model().Trash(), false, false), 1);
  ASSERT_EQ(Model().MoveToGroup(strings, Model().Trash(), false, false), 1);
  EmptyTrash();
  EXPECT_NE(Get1PseudoResource(kGroupType, 231), nullptr) << "its choice list kept";
  // The very same item survives, not one made anew, and its choice list is still in its member
  // list.
  EXPECT_EQ(Model().FindByKindAndId(kItemGroup, 231), lists);
  EXPECT_EQ(lists->GetKindList(kToolkitChoiceList)->size(), 1u);
  // The string list does not count as a member, so this group is empty for the trash and loses
  // both its resource and its item.
  EXPECT_EQ(Get1PseudoResource(kGroupType, 232), nullptr) << "an empty group goes";
  EXPECT_EQ(Model().FindByKindAndId(kItemGroup, 232), nullptr);
}
