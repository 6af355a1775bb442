// The components in the explorer's item model: read from their own resources ('#MOD', '#GMO'), kept
// apart from the groups of the same numbers, their members neither renamed nor moved, left out of the
// groups page and its menus, and listed on the components page with their groups beneath.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/tests/ExplorerItemTexts.h"
#include "design/structure/tests/StructureFixture.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Builds a structure in which a component's group and an ordinary group share the number 7, then
// checks how the explorer's model and its pages tell them apart. The fixture writes the group
// resources before a model exists, and a test calls BuildGroupMgr to read them. One test asks the
// items themselves about parents, icons, renaming and moving; the other fills lists from the model
// and walks them with the helpers here, which turn length-prefixed texts into strings. A list line
// can point back at its model item, so the lists are disposed of before TearDown releases the
// model.
std::string Text(HierItem item) {
  unsigned char text[256] = {0};
  GetHierListItemText(item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

HierListItem* Line(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// Follows next from the first item, so lines nested beneath another stay out; an empty list gives
// an empty vector.
std::vector<std::string> TopTexts(HierList* list) {
  std::vector<std::string> texts;
  for (HierItem item = list->firstItem; item; item = Line(item)->next) texts.push_back(Text(item));
  return texts;
}

// Goes down one level; to read the members of a component's group the caller passes that group's
// own line.
std::vector<std::string> ChildTexts(HierItem parent) {
  std::vector<std::string> texts;
  for (HierItem item = Line(parent)->firstChild; item; item = Line(item)->next) texts.push_back(Text(item));
  return texts;
}

class ExplorerComponents : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    customers = Table("Customers");
    Field(customers, "Name", 0);
    Table("Orders");
    alpha = NewProjectMethodNamed("Alpha", false);
    beta = NewProjectMethodNamed("Beta", false);
    // A group resource names a table by its descriptor id, not by its table number, so the id is
    // looked up in the table's entry.
    const int16_t descriptor = TableEntryWord(customers, kEntryDescriptorId);
    // Component 5 holds the table and its group 7, which holds Alpha; the ordinary group 7 holds Beta.
    Write(kModuleType, 5, "Billing", {252, kItemTable, descriptor, kItemGroup, 7, -1});
    // The same number as the ordinary group below, under another resource type. The words are the
    // version word 252, one member as kind and id, and the end mark -1.
    Write(kModuleGroupType, 7, "Invoices", {252, kItemMethod, alpha, -1});
    Write(kGroupType, 7, "Plain", {252, kItemMethod, beta, -1});
  }
  // The model goes first, while the structure it was built from is still there.
  void TearDown() override {
    ReleaseGroupMgr();
    StructureFixture::TearDown();
  }
  // A failed write ends this helper before the naming; as SetUp is the caller, the fatal failure
  // also keeps the test body from running.
  void Write(TbTypeCode type, int16_t id, const std::string& name, const std::vector<int16_t>& words) {
    ASSERT_TRUE(WriteNewPseudoResource(words.data(), int32_t(words.size() * 2), type, id, 0));
    SetPseudoResourceName(type, id, P(Pascal(name)));
  }
  GroupMgr& Model() { return *TheGroupMgr(); }

  int16_t customers = 0, alpha = 0, beta = 0;
};

TEST_F(ExplorerComponents, AComponentAndItsGroupAreReadFromTheirOwnResources) {
  BuildGroupMgr(true);
  ObjectQ9Group* component = Model().FindGroup(5, kModuleType);
  ObjectQ9Group* componentGroup = Model().FindGroup(7, kModuleGroupType);
  ObjectQ9Group* plain = Model().FindGroup(7, kGroupType);
  ASSERT_NE(component, nullptr);
  ASSERT_NE(componentGroup, nullptr);
  ASSERT_NE(plain, nullptr);
  // A kind and a number cannot tell the two groups 7 apart; the component's one is reached through
  // FindGroup with its resource type.
  EXPECT_EQ(Model().FindByKindAndId(kItemGroup, 7), plain) << "a group's number is a '#GRP' number";
  EXPECT_EQ(Name(component), "Billing");
  EXPECT_EQ(component->GetIcon(), kIconComponent);
  EXPECT_EQ(componentGroup->GetIcon(), kIconGroup);
  EXPECT_TRUE(component->LacksModuleResource()) << "no 'MODQ' 5";
  EXPECT_TRUE(componentGroup->IsHiddenFromLists());
  EXPECT_EQ(componentGroup->parent, component);
  // The 2 counts the direct members, the table and the group; Alpha, one level further down, is
  // not added.
  EXPECT_EQ(component->DrawPreview(), "Component : Billing : 2 Objects\rTable : 1\rGroup : 1");
  ObjectQ9* table = Model().FindByKindAndId(kItemTable, customers);
  ObjectQ9* inComponent = Model().FindByKindAndId(kItemMethod, alpha);
  ObjectQ9* outside = Model().FindByKindAndId(kItemMethod, beta);
  EXPECT_EQ(table->parent, component);
  EXPECT_EQ(inComponent->parent, componentGroup);
  EXPECT_EQ(outside->parent, plain);
  struct Case {
    ObjectQ9* item;
    bool inComponent;
    bool renamable;
    const char* what;
  };
  const Case kCases[] = {
      {component, true, false, "the component"},
      {componentGroup, true, false, "the component's group"},
      {table, true, false, "a table of the component"},
      {inComponent, true, false, "a method of the component's group"},
      {plain, false, true, "an ordinary group of the same number"},
      {outside, false, true, "a method of the ordinary group"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.item->IsInComponent(), c.inComponent) << c.what;
    EXPECT_EQ(c.item->IsRenamable(), c.renamable) << c.what;
    // The component takes nothing in: neither its own members, nor itself, nor objects from
    // outside.
    EXPECT_FALSE(c.item->CanMoveInto(component)) << c.what;
  }
  EXPECT_FALSE(inComponent->CanMoveInto(plain)) << "a component's objects stay in it";
  EXPECT_FALSE(component->CanMoveToTrash());
  component->Rename(P(Pascal("Other")), true);
  EXPECT_EQ(Name(component), "Billing") << "a component keeps its name";
  // The model is built again so that component 5 is read with its resource present. The earlier
  // item pointers belong to the released model, hence the new lookup at the end.
  ReleaseGroupMgr();
  const uint8_t data[4] = {1, 2, 3, 4};
  ASSERT_TRUE(WriteNewPseudoResource(data, sizeof data, kModuleDataType, 5, 0));
  BuildGroupMgr(true);
  EXPECT_FALSE(Model().FindGroup(5, kModuleType)->LacksModuleResource());
}

// The groups page and the groups' menus leave the components out; the components page lists each
// component with its groups beneath and their members beneath them.
TEST_F(ExplorerComponents, TheComponentsPageListsWhatTheGroupsPageLeavesOut) {
  BuildGroupMgr(true);
  HierList groups{};
  InitHierList(&groups, false, 255);
  Model().FillTopLevelList(&groups);
  // Orders has its own line because no group holds it; Customers, Alpha and Beta belong to a group
  // or the component and so are missing at the top.
  EXPECT_EQ(TopTexts(&groups), (std::vector<std::string>{"Orders", "Plain"}));
  std::vector<std::string> popup;
  int16_t selected = 0;
  Model().FillGroupArray(&popup, kItemMethod, &selected);
  EXPECT_EQ(popup, (std::vector<std::string>{"No group", "Plain"}));
  HierList components{};
  InitHierList(&components, false, 255);
  Model().FillComponentList(&components);
  ASSERT_EQ(TopTexts(&components), std::vector<std::string>{"Billing"});
  HierItem component = components.firstItem;
  EXPECT_EQ(Line(component)->icon, kIconComponent);
  EXPECT_EQ(Line(component)->enterable, 0);
  EXPECT_EQ(Line(component)->data, Model().FindGroup(5, kModuleType));
  // Customers is a direct member of Billing too, yet gets no line: the level below a component
  // shows its groups.
  ASSERT_EQ(ChildTexts(component), std::vector<std::string>{"Invoices"});
  EXPECT_EQ(ChildTexts(Line(component)->firstChild), std::vector<std::string>{"Alpha"});
  DisposeHierList(&groups);
  DisposeHierList(&components);
}

}  // namespace
