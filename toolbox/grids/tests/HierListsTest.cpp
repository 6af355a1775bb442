// The hierarchical lists against a plain tree model over random operation sequences, and the chain of live
// lists refusing disposed and forged references.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/grids/HierLists.h"

namespace {

std::string Text(HierItem item) {
  unsigned char t[256];
  GetHierListItemText(item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

// Turns a text into the counted form the list calls take: the length in the first byte, then the
// characters. It must not exceed 255 characters; the longest used here has 200.
struct PString {
  unsigned char bytes[256];
  explicit PString(const std::string& s) {
    bytes[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), bytes + 1);
  }
};

// The model: each node its text, its children and its expanded state.
struct Node {
  std::string text;
  bool expanded = false;
  std::vector<Node> children;
  // The handle of the matching item in the real list. It ties the two trees together and moves
  // along with the node when a vector grows or is sorted, so nodes are found again by it and not
  // by address.
  HierItem item = nullptr;
};

// Gives the lines a list should show: a node before its children, and the children only if it is
// expanded. An expanded node under a collapsed one adds nothing, but keeps its state for when the
// parent opens.
void ModelLines(const std::vector<Node>& nodes, std::vector<std::string>& out) {
  for (const Node& n : nodes) {
    out.push_back(n.text);
    if (n.expanded) ModelLines(n.children, out);
  }
}

std::vector<std::string> ListLines(HierList* list) {
  UpdateHierListLines(list);
  std::vector<std::string> out;
  for (int32_t line = 1; line <= list->lineCount; ++line) out.push_back(Text(GetHierListLineItem(list, line)));
  return out;
}

// Collects the hidden nodes too, so that operations also reach items without a line. The pointers
// lead into the vectors and hold only until the tree next changes, which is why they are collected
// afresh.
void CollectNodes(std::vector<Node>& nodes, std::vector<Node*>& all) {
  for (Node& n : nodes) {
    all.push_back(&n);
    CollectNodes(n.children, all);
  }
}

TEST(HierLists, RandomOperationsShowTheLinesOfTheModelTree) {
  // The fixed seed gives the same sequence in each run, so the round and step in a failure message
  // can be reached again.
  std::mt19937 random(36);
  for (int round = 0; round < 20; ++round) {
    HierList list;
    InitHierList(&list, false, 31);
    std::vector<Node> model;
    int counter = 0;
    for (int step = 0; step < 60; ++step) {
      std::vector<Node*> all;
      CollectNodes(model, all);
      const int op = int(random() % 5);
      // The counter makes each text unique within a round, as in "t7_12", so sorting meets no
      // equal texts and a wrong line can be traced to one item.
      const std::string text = "t" + std::to_string(random() % 50) + "_" + std::to_string(counter++);
      // An empty tree forces an append, because the other choices take a random number modulo the
      // node count, which would divide by zero.
      if (op == 0 || all.empty()) {
        model.push_back(Node{text});
        model.back().item = AppendHierListTopItem(&list, PString(text).bytes, 0);
      } else if (op == 1) {
        Node* parent = all[random() % all.size()];
        HierItem item = AppendHierListChild(&list, parent->item, PString(text).bytes, 0);
        parent->children.push_back(Node{text, false, {}, item});
      } else if (op == 2) {
        Node* n = all[random() % all.size()];
        // A node without children is toggled as well. The list must remember the state, as
        // children added later show at once if it was expanded.
        n->expanded = !n->expanded;
        SetHierListItemExpanded(n->item, &list, n->expanded);
      } else if (op == 3) {
        // Delete a random node from the model and the list.
        Node* victim = all[random() % all.size()];
        // Copied out before erasing, since the victim pointer leads into the vector whose elements
        // the erase destroys or shifts.
        HierItem item = victim->item;
        // Searches depth first for the handle and returns right after the erase, so no loop goes
        // on with an index that has shifted. The node takes its whole subtree with it.
        std::function<bool(std::vector<Node>&)> erase = [&](std::vector<Node>& nodes) {
          for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].item == item) {
              nodes.erase(nodes.begin() + long(i));
              return true;
            }
            if (erase(nodes[i].children)) return true;
          }
          return false;
        };
        erase(model);
        RemoveHierListItem(&list, item, true);
      } else {
        // Sorts by bytes on each level, collapsed ones included. "t10_3" comes before "t1_5",
        // because the third characters are compared and '0' is less than '_'. The list's own order
        // must agree with this.
        std::function<void(std::vector<Node>&)> sort = [&](std::vector<Node>& nodes) {
          std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return a.text < b.text; });
          for (Node& n : nodes) sort(n.children);
        };
        sort(model);
        SortHierListStable(&list, true);
      }
      std::vector<std::string> expected;
      ModelLines(model, expected);
      ASSERT_EQ(ListLines(&list), expected) << "round " << round << " step " << step << " op " << op;
      // Collected again because the operation may have moved or destroyed the nodes the first
      // collection points to. The count covers hidden items, which the comparison of lines can't
      // see.
      std::vector<Node*> after;
      CollectNodes(model, after);
      ASSERT_EQ(CountHierListItems(&list), int32_t(after.size()));
    }
    DisposeHierList(&list);
  }
}

TEST(HierLists, CollapsingTakesTheSubtreeAndExpandingOnlyTheItem) {
  HierList list;
  InitHierList(&list, false, 31);
  HierItem a = AppendHierListTopItem(&list, PString("a").bytes, 0);
  HierItem b = AppendHierListChild(&list, a, PString("b").bytes, 0);
  AppendHierListChild(&list, b, PString("c").bytes, 0);
  // Selects c while a and b are both collapsed, so both must open before it has a line, the third.
  ASSERT_TRUE(SelectHierListItem(&list, GetHierListItemChildren(b), false, nullptr));
  EXPECT_EQ(ListLines(&list), (std::vector<std::string>{"a", "b", "c"})) << "selecting opens the ancestors";
  EXPECT_EQ(list.selectedLine, 3);
  // Closes a, and b inside it closes too. That is why opening a again below gives two lines and
  // not three.
  ToggleHierListLine(&list, 1);
  EXPECT_EQ(ListLines(&list), (std::vector<std::string>{"a"}));
  EXPECT_EQ(list.collapsedEvent, 1);
  ToggleHierListLine(&list, 1);
  EXPECT_EQ(ListLines(&list), (std::vector<std::string>{"a", "b"})) << "its children stay collapsed";
  list.displayMode = 0;
  // The mode is written straight into the field, so the change has to be announced for the lines
  // to be built again.
  MarkHierListChanged(&list);
  EXPECT_EQ(ListLines(&list), (std::vector<std::string>{"a", "b", "c"})) << "a pop-up shows every item";
  DisposeHierList(&list);
}

TEST(HierLists, TextsAreCutToTheLimitAndShortOnesKeepRoom) {
  HierList list;
  InitHierList(&list, false, 31);
  HierItem shortItem = AppendHierListTopItem(&list, PString("ab").bytes, 0);
  HierItem longItem = AppendHierListTopItem(&list, PString(std::string(200, 'x')).bytes, 0);
  // The third argument of InitHierList is the greatest text length: of 200 characters 31 are kept.
  EXPECT_EQ(Text(longItem), std::string(31, 'x'));
  HierList wide;
  InitHierList(&wide, false, 255);
  HierItem at35 = AppendHierListTopItem(&wide, PString(std::string(35, 'y')).bytes, 0);
  // A two-character text takes a block as large as one of 35, so a short item has room for a
  // longer text.
  EXPECT_EQ(TbGetHandleSize(shortItem), TbGetHandleSize(at35));
  EXPECT_EQ(GetHierListItemByRef(&list, 0, false), longItem) << "reference 0 is the item appended last";
  SetHierListItemReference(shortItem, 7);
  EXPECT_EQ(GetHierListItemByRef(&list, 7, true), shortItem);
  DisposeHierList(&list);
  DisposeHierList(&wide);
}

TEST(HierLists, DisposedAndForgedReferencesAreRefused) {
  auto* list = new HierList;
  InitHierList(list, false, 31);
  // The attached list must come from the heap, since keepSubLists is not set and disposing the
  // parent's list deletes it.
  auto* attached = new HierList;
  InitHierList(attached, false, 31);
  AppendHierListTopItem(attached, PString("child").bytes, 0);
  HierItem parent = AppendHierListTopItem(list, PString("parent").bytes, 0);
  AttachHierListToItem(parent, attached);
  // Both references are taken while the lists are live, so that the same numbers can be looked up
  // after the lists are gone.
  const uint32_t reference = HierListReference(list);
  const uint32_t attachedReference = HierListReference(attached);
  EXPECT_EQ(HierListFromReference(reference), list);
  EXPECT_EQ(HierListFromReference(reference + 1000), nullptr) << "a reference never issued";
  HierList forged{};
  // The signature alone is right. Validity also needs a place in the chain of live lists, which
  // only the exact record has.
  forged.signature = kHierListSignature;
  EXPECT_FALSE(IsValidHierList(&forged)) << "a record outside the chain";
  EXPECT_EQ(AppendHierListTopItem(&forged, PString("x").bytes, 0), nullptr);
  // Counts through the attachment: "parent" and, in the attached list, "child".
  EXPECT_EQ(CountHierListItems(list), 2);
  DisposeHierList(list);
  EXPECT_EQ(HierListFromReference(reference), nullptr);
  EXPECT_EQ(HierListFromReference(attachedReference), nullptr) << "disposed with the item that carried it";
  EXPECT_FALSE(IsValidHierList(list));
  EXPECT_EQ(CountHierListItems(list), 0);
  delete list;  // the attached list was deleted with its item
}

// A list that keeps its attached lists, with one item "parent" that carries a list of one item "child".
HierItem ParentOfAttached(HierList& list, HierList& attached) {
  InitHierList(&list, false, 31);
  list.keepSubLists = 1;
  InitHierList(&attached, false, 31);
  AppendHierListTopItem(&attached, PString("child").bytes, 0);
  HierItem parent = AppendHierListTopItem(&list, PString("parent").bytes, 0);
  AttachHierListToItem(parent, &attached);
  return parent;
}

TEST(HierLists, AListKeptAfterItsParentIsGoneAndAGoneAttachedListIsDropped) {
  HierList list, attached;
  HierItem parent = ParentOfAttached(list, attached);
  SetHierListItemExpanded(parent, &list, true);
  EXPECT_EQ(ListLines(&list), (std::vector<std::string>{"parent", "child"}));
  DisposeHierList(&attached);
  // The rebuild is asked for here, and during it the item is found to carry a list that is no
  // longer live.
  MarkHierListChanged(&list);
  EXPECT_EQ(ListLines(&list), (std::vector<std::string>{"parent"})) << "a gone attached list counts as absent";
  EXPECT_EQ(GetHierListItemChildren(parent), nullptr);
  HierList kept;
  InitHierList(&kept, false, 31);
  // Once the attachment has been dropped, the same item can take another list.
  AttachHierListToItem(parent, &kept);
  DisposeHierList(&list);
  EXPECT_TRUE(IsValidHierList(&kept)) << "keepSubLists leaves it alive";
  DisposeHierList(&kept);
}

// The items of an attached list disposed elsewhere are not disposed again with the item that carried
// it, even before a rebuild dropped the attachment.
TEST(HierLists, DisposingAfterTheAttachedListWentFreesNothingTwice) {
  HierList list, attached;
  ParentOfAttached(list, attached);
  DisposeHierList(&attached);
  // Nothing rebuilt the lines in between, so the count itself has to notice that the attached list
  // is gone; otherwise it would go on into that list's disposed items.
  EXPECT_EQ(CountHierListItems(&list), 1);
  DisposeHierList(&list);
  EXPECT_FALSE(IsValidHierList(&list));
}

// A disposed list shows no form object any more; a null object detaches, and -1 detaches whichever shows it.
TEST(HierLists, AttachingRecordsOneObjectAndDetachingAnswersIt) {
  HierList list;
  InitHierList(&list, false, 80);
  // Only the addresses matter: they stand for two different form objects.
  int a = 0, b = 0;
  EXPECT_TRUE(AttachHierListToFormObject(&list, &a));
  EXPECT_TRUE(AttachHierListToFormObject(&list, &a)) << "again by the same object";
  EXPECT_FALSE(AttachHierListToFormObject(&list, &b)) << "shown by another";
  // The answer is the object recorded, not the one passed in. Detaching takes effect only for that
  // object or for kAnyFormObject.
  EXPECT_EQ(DetachHierListFromFormObject(&list, &b), &a) << "answers the object and keeps it";
  EXPECT_EQ(list.formObject, &a);
  EXPECT_EQ(DetachHierListFromFormObject(&list, kAnyFormObject), &a);
  EXPECT_EQ(list.formObject, nullptr);
  EXPECT_TRUE(AttachHierListToFormObject(&list, &b));
  EXPECT_TRUE(AttachHierListToFormObject(&list, nullptr)) << "a null object detaches";
  EXPECT_EQ(list.formObject, nullptr);
  EXPECT_TRUE(AttachHierListToFormObject(&list, &a));
  DisposeHierList(&list);
  EXPECT_EQ(list.formObject, nullptr);
  EXPECT_FALSE(AttachHierListToFormObject(&list, &a)) << "a list that is no longer live";
  EXPECT_EQ(DetachHierListFromFormObject(&list, kAnyFormObject), nullptr);
}

}  // namespace

namespace {

TEST(HierLists, AnItemIsDrawnInItsOwnColourElseInTheListsAndALineNamesItsItem) {
  HierList list;
  InitHierList(&list, false, 31);
  list.foreColour = 0x112233;
  HierItem plain = AppendHierListTopItem(&list, PString("plain").bytes, 1);
  HierItem red = AppendHierListTopItem(&list, PString("red").bytes, 1);
  SetHierListItemColour(red, &list, 0xFF0000);
  UpdateHierListLines(&list);
  struct Case { HierItem item; int32_t line; int32_t expected; };
  const Case kCases[] = {
      {plain, 0, 0x112233}, {red, 0, 0xFF0000}, {nullptr, 1, 0x112233}, {nullptr, 2, 0xFF0000}, {nullptr, 9, 0x112233},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(GetHierListItemEffectiveColour(c.item, &list, c.line), c.expected) << "line " << c.line;
  DisposeHierList(&list);
}

}  // namespace

namespace {

TEST(HierLists, ThePredecessorOfAnItemIsFoundDepthFirstWithItsChainsOwner) {
  HierList list;
  InitHierList(&list, false, 31);
  HierItem a = AppendHierListTopItem(&list, PString("a").bytes, 1);
  HierItem b = AppendHierListTopItem(&list, PString("b").bytes, 1);
  HierItem b1 = AppendHierListChild(&list, b, PString("b1").bytes, 1);
  HierItem b2 = AppendHierListChild(&list, b, PString("b2").bytes, 1);
  // Made for the list but put into no chain, so the search must go through the whole tree and
  // report it as not found.
  HierItem stranger = NewHierListItem(&list, PString("x").bytes, 1, 0, nullptr, nullptr, false, false, 0);
  struct Case { HierItem item; HierItem before; HierItem parent; bool found; };
  const Case kCases[] = {
      {a, nullptr, nullptr, true}, {b, a, nullptr, true}, {b1, nullptr, b, true}, {b2, b1, b, true},
      {stranger, nullptr, nullptr, false}, {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : kCases) {
    // Both outputs start with a wrong value, so a call that leaves one unwritten fails. The found
    // flag is needed because a null predecessor has two meanings: b1 is first in its chain, the
    // stranger is in none.
    HierItem parent = stranger;
    bool found = !c.found;
    EXPECT_EQ(FindHierListItemPredecessor(list.firstItem, c.item, &parent, &found), c.before);
    EXPECT_EQ(parent, c.parent);
    EXPECT_EQ(found, c.found);
  }
  // Disposing the list reaches only the items in its chains, so the test frees this one itself.
  TbDisposeHandle(stranger);
  DisposeHierList(&list);
}

}  // namespace
