// The layout objects' family: kinds, defaults, clones and the walks over their lists.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "design/formobjects/LayoutObjectIterator.h"
#include "design/formobjects/LayoutObjects.h"

namespace {

// The fixture is the chain A, G, B, with M1 and M2 inside G. The chain owns the objects and the
// destructor frees them through first, so the named pointers are only views that a test must not
// delete.
struct List {
  LayoutObject* first = nullptr;
  LayoutObject* last = nullptr;
  RectObject *a, *b;
  GroupObject* g;
  OvalObject *m1, *m2;
  List() {
    a = new RectObject;
    a->name = "A";
    g = new GroupObject;
    g->name = "G";
    m1 = new OvalObject;
    m1->name = "M1";
    m2 = new OvalObject;
    m2->name = "M2";
    b = new RectObject;
    b->name = "B";
    // The last argument is the owning group, and null marks an object of the top level. G's
    // members go on its own list, so the outer chain holds three objects and not five.
    AppendToChain(g->firstMember, g->lastMember, m1, g);
    AppendToChain(g->firstMember, g->lastMember, m2, g);
    AppendToChain(first, last, a, nullptr);
    AppendToChain(first, last, g, nullptr);
    AppendToChain(first, last, b, nullptr);
  }
  ~List() { DeleteChain(first); }
};

// Each step takes the object the iterator had already worked out and lets Advance find the one
// after it. Every name is followed by a space, so expected strings end with one and an empty walk
// gives "". The iterator is used up afterwards.
std::string Walk(LayoutObjectIterator& it) {
  std::string names;
  for (; it.current; it.current = it.following, it.Advance()) names += it.current->name + " ";
  return names;
}

}  // namespace

TEST(LayoutObjects, ANewObjectWithoutAnEditorHasTheDefaults) {
  TextObject t;
  EXPECT_EQ(t.layer, 0);
  EXPECT_EQ(t.foreColor, 0);
  EXPECT_EQ(t.backColor, 0xFFFFFF);
  EXPECT_EQ(t.font.font, 1);
  EXPECT_EQ(t.font.size, 9);
  EXPECT_EQ(t.font.styleSheet, kNoStyleSheet);
  // A layer of 10 is refused, not clamped: the value stays 0, where clamping would have made it 9.
  t.SetLayer(10);
  EXPECT_EQ(t.layer, 0);
  t.SetLayer(9);
  EXPECT_EQ(t.layer, 9);
}

TEST(LayoutObjects, VariableKindsFollowTheirObjectTypes) {
  struct Case {
    uint32_t type;
    int16_t kind;
  };
  // Types 2 and 28 both give kind 14, so a type cannot be recovered from its kind. Types 15, 31
  // and 40 give 0.
  for (const Case& c : {Case{0, 13}, Case{2, 14}, Case{28, 14}, Case{11, 100}, Case{15, 0}, Case{31, 0}, Case{40, 0}}) {
    VarObject v;
    v.objectType = c.type;
    EXPECT_EQ(v.GetKind(), c.kind) << c.type;
  }
}

TEST(LayoutObjects, AGroupsCloneOwnsCopiesOfItsMembers) {
  List l;
  std::unique_ptr<LayoutObject> copy = l.g->Clone();
  int members = 0;
  // Each copied member must point at the copy. A group pointer merely carried over would still
  // name l.g.
  for (LayoutObject* m = copy->firstMember; m; m = m->next, ++members) EXPECT_EQ(m->group, copy.get());
  EXPECT_EQ(members, 2);
  EXPECT_NE(copy->firstMember, l.m1);
}

TEST(LayoutObjects, MovingAMemberMovesItsGroupsBounds) {
  List l;
  l.m1->bounds = {0, 0, 10, 10};
  l.m2->bounds = {20, 20, 30, 30};
  // The members' bounds were set directly, which the group does not notice, so its own must be
  // computed once before the moves. They become {0, 0, 30, 30}.
  l.g->ComputeBounds();
  // The horizontal distance comes first: the right edge goes from 30 to 35 and the bottom from 30
  // to 40.
  l.m2->MoveBy(5, 10);
  EXPECT_EQ(l.g->bounds.bottom, 40);
  EXPECT_EQ(l.g->bounds.right, 35);
  // Moving the group carries its members along, and its own bounds must shift once only: top goes
  // from 0 to 1 for both M1 and the group.
  l.g->MoveBy(1, 1);
  EXPECT_EQ(l.m1->bounds.top, 1);
  EXPECT_EQ(l.g->bounds.top, 1);
}

TEST(LayoutObjects, DeleteMemberTakesOnlyDirectMembers) {
  List l;
  // A is in the same chain as G but not in G, so the call must leave everything as it is, as must
  // a null member.
  DeleteMember(l.g, l.a);
  DeleteMember(l.g, nullptr);
  EXPECT_EQ(l.g->firstMember, l.m1);
  // From here on only the group's own pointers are looked at, since l.m1 and l.m2 are given up by
  // these calls.
  DeleteMember(l.g, l.m1);
  DeleteMember(l.g, l.m2);
  EXPECT_EQ(l.g->firstMember, nullptr);
  EXPECT_EQ(l.g->lastMember, nullptr);
}

TEST(LayoutObjects, KnobsAreFoundClockwiseFromTheTopLeft) {
  RectObject r;
  // Bounds run top, left, bottom, right and points are vertical first. So {30, 90} is the middle
  // of the right edge, knob 4, after top left, top middle and top right. The centre touches no
  // knob and gives 0.
  r.bounds = {10, 10, 50, 90};
  EXPECT_EQ(r.FindKnobAt(TbPoint{10, 10}), 1);
  EXPECT_EQ(r.FindKnobAt(TbPoint{50, 90}), 5);
  EXPECT_EQ(r.FindKnobAt(TbPoint{30, 90}), 4);
  EXPECT_EQ(r.FindKnobAt(TbPoint{30, 50}), 0);
}

TEST(LayoutObjectIterator, WalksGroupsDepthFirst) {
  List l;
  // The second argument limits the walk to selected objects and the third lets it enter groups. A
  // group comes before its members.
  LayoutObjectIterator into(l.first, false, true, false);
  EXPECT_EQ(Walk(into), "A G M1 M2 B ");
  LayoutObjectIterator over(l.first, false, false, false);
  EXPECT_EQ(Walk(over), "A G B ");
  // The first walk ran to the end, so the iterator has to go back to its first object before it
  // can be used again.
  into.Restart();
  EXPECT_EQ(Walk(into), "A G M1 M2 B ");
  // This iterator starts with the group's members and does not give the group itself.
  LayoutGroupIterator members(l.g, true);
  EXPECT_EQ(Walk(members), "M1 M2 ");
  LayoutObjectIterator none(nullptr, false, true, false);
  EXPECT_EQ(Walk(none), "");
}

TEST(LayoutObjectIterator, SelectedObjectsInSelectionOrder) {
  List l;
  l.m2->selected = l.b->selected = true;
  LayoutObjectIterator selected(l.first, true, true, false);
  EXPECT_EQ(Walk(selected), "M2 B ");
  // G is not selected, yet the search goes into it and finds M2. From M2 it climbs out again to
  // reach B.
  EXPECT_EQ(NextSelected(l.a), l.m2);
  EXPECT_EQ(NextSelected(l.m2), l.b);
  l.g->selected = true;
  EXPECT_EQ(NextSelected(l.a), l.g);
  // M2 is still selected here, but the members of a selected group are passed over, so B follows
  // G.
  EXPECT_EQ(NextSelected(l.g), l.b);
  DeselectChainExcept(l.first, l.b);
  EXPECT_FALSE(l.m2->selected);
  EXPECT_FALSE(l.g->selected);
  EXPECT_TRUE(l.b->selected);
}

TEST(LayoutObjects, SizesAreConstrainedByKind) {
  struct Case {
    std::unique_ptr<LayoutObject> object;
    int16_t width, height, wantWidth, wantHeight;
  };
  auto box = std::make_unique<GroupBoxObj>();
  box->text = "";
  std::vector<Case> cases;
  cases.push_back({std::make_unique<RectObject>(), 0, -3, 1, 1});
  cases.push_back({std::make_unique<RectObject>(), 30, 40, 30, 40});
  // A line may be flat in one direction but not in both: 0 by 0 gets a height of 1, while 50 by 0
  // and 0 by 50 stay.
  cases.push_back({std::make_unique<LineObject>(), 0, 0, 0, 1});
  cases.push_back({std::make_unique<LineObject>(), 50, 0, 50, 0});
  cases.push_back({std::make_unique<LineObject>(), 0, 50, 0, 50});
  // A subform is at least 25 wide and 20 high, and each side is raised on its own.
  cases.push_back({std::make_unique<SubFormObject>(), 10, 10, 25, 20});
  cases.push_back({std::make_unique<SubFormObject>(), 200, 100, 200, 100});
  cases.push_back({std::make_unique<FieldObject>(), 0, 0, 1, 1});
  // Without a port to measure in, the title has no width and a line one pixel.
  cases.push_back({std::move(box), 3, 3, 14, 6});
  for (Case& c : cases) {
    int16_t w = c.width, h = c.height;
    c.object->ConstrainSize(&w, &h, false);
    EXPECT_EQ(w, c.wantWidth) << c.object->GetKind() << " " << c.width << "x" << c.height;
    EXPECT_EQ(h, c.wantHeight) << c.object->GetKind() << " " << c.width << "x" << c.height;
  }
}

TEST(LayoutObjects, FitToContentKeepsTheWidth) {
  SubFormObject subform;
  // The object is 5 high and 2 wide. Fitting raises the height to 20, so the bottom becomes 30,
  // while the width stays 2 although ConstrainSize would ask for 25.
  subform.bounds = TbRect{10, 20, 15, 22};
  subform.FitToContent();
  EXPECT_EQ(subform.bounds.top, 10);
  EXPECT_EQ(subform.bounds.left, 20);
  EXPECT_EQ(subform.bounds.bottom, 30);
  EXPECT_EQ(subform.bounds.right, 22);
}

TEST(LayoutObjects, ConvertibleKindsFollowTheObjectsKind) {
  auto kinds = [](const LayoutObject& o) {
    std::vector<int16_t> out;
    // The lists end with -1. A null list also comes out empty here, which is why the kinds without
    // any list are compared with nullptr directly below.
    for (const int16_t* k = o.GetConvertibleKinds(); k && *k != -1; ++k) out.push_back(*k);
    return out;
  };
  VarObject variable;
  struct Case {
    uint32_t objectType;
    std::vector<int16_t> kinds;
  };
  for (const Case& c : std::vector<Case>{{0, {12, 13}},
                                         {2, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
                                         {6, {25, 26, 37}},
                                         {24, {27, 28, 29, 30}},
                                         {14, {32, 33, 34}},
                                         // The plug-in areas' list: no plug-in declares an area here.
                                         {10, {35, 100}},
                                         {11, {35, 100}},
                                         {15, {}}}) {
    // One variable serves all cases, so the list has to follow objectType at the time of the call
    // and not at construction.
    variable.objectType = c.objectType;
    EXPECT_EQ(kinds(variable), c.kinds) << c.objectType;
  }
  EXPECT_EQ(kinds(OvalObject()), (std::vector<int16_t>{1, 2, 3, 9}));
  EXPECT_EQ(kinds(MatrixObject()), (std::vector<int16_t>{1, 2, 3, 9}));
  EXPECT_EQ(kinds(LibraryImageObject()), (std::vector<int16_t>{5, 6}));
  EXPECT_EQ(kinds(GroupBoxObj()), (std::vector<int16_t>{7, 8}));
  EXPECT_EQ(kinds(FieldObject()), (std::vector<int16_t>{12, 13}));
  EXPECT_EQ(LineObject().GetConvertibleKinds(), nullptr);
  EXPECT_EQ(GroupObject().GetConvertibleKinds(), nullptr);
  EXPECT_EQ(SubFormObject().GetConvertibleKinds(), nullptr);
}
