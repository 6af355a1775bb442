// The structure window on the headless screen: relations routed around or between boxes by their
// distance, a self-relation's oval, the hit bands of a line, a box moved by a drag of its title and a
// relation drawn by dragging from one field to a field of the same type, both stored in the
// descriptors; a press that moves less than 5 pixels changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "design/formeditor/LayoutWindow.h"
#include "design/structure/FieldProperties.h"
#include "design/structure/RelationLines.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureMenus.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableNaming.h"
#include "design/structure/tests/StructureWindowDrags.h"
#include "design/structure/tests/StructureFixture.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "tests/StoredTableForms.h"

namespace {

// Two tables side by side in an open window: Key and Link are long integers and can be related,
// while Label and Note have types that serve for the refusals.
class StructureWindowScreen : public StructureFixture {
 protected:
  // The tables are made before the window opens, so that it has a box for each of them from the
  // start.
  void SetUp() override {
    StructureFixture::SetUp();
    one = Table("One", 20, 20);
    many = Table("Many", 300, 20);
    key = Field(one, "Key", kFieldLong);
    Field(one, "Label", kFieldAlpha);
    link = Field(many, "Link", kFieldLong);
    note = Field(many, "Note", kFieldText);
    // Input left in the queue would be taken by TbGetNextEvent in place of the press a test
    // injects.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    static const unsigned char kTitle[] = "\x09" "Structure";
    ASSERT_TRUE(OpenStructureWindow(TbRect{60, 20, 560, 820}, kTitle));
    DrawStructure();
  }
  void TearDown() override {
    // The window goes before the base forgets the descriptors its boxes are drawn from.
    CloseStructureWindow();
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    StructureFixture::TearDown();
  }
  // A point of the window's content in screen coordinates.
  static void Drag(TbPoint from, TbPoint to) { DragInStructure(from, to); }
  // Writes the relation straight into the two words of a field of Many. Neither the index of the
  // source nor the mark of the target is set this way, so tests that look at those have to make
  // the relation or set the flags themselves.
  void Relate(int16_t from, int16_t to) {
    SetFieldWord(GetTableDescriptor(many), from, kFieldEntryRelatedTable, one);
    SetFieldWord(GetTableDescriptor(many), from, kFieldEntryRelatedField, to);
  }
  // The table must have a box in the window. The tests ask for the box anew at each use, so none
  // is kept across RebuildTableBoxes.
  TableBox& Box(int16_t table) { return *BoxOfTable(table); }

  int16_t one = 0, many = 0, key = 0, link = 0, note = 0;
};

// A row counts as 5 pixels wider on either side. With One placed at sourceRight + 10 + gap, the
// space between the widened rows is the gap itself. At 40 the leg lies at sourceRight + 5 + 20; at
// 39 it lies 25 beyond the right side of the target's row.
TEST_F(StructureWindowScreen, TheLegLiesHalfwayFromFortyPixelsApartElseBeyondTheFarSide) {
  Relate(link, key);
  const int16_t sourceRight = BoxRect(Box(many)).right;
  struct Case {
    int16_t gap;  // between the widened rows
    bool halfway;
  };
  for (const Case c : {Case{39, false}, Case{40, true}}) {
    // One is moved to the right of Many with its width and height kept, so only the gap differs
    // between the cases.
    TbRect r = DescriptorBox(GetTableDescriptor(one));
    const int16_t width = int16_t(r.right - r.left);
    r.left = int16_t(sourceRight + 10 + c.gap);
    r.right = int16_t(r.left + width);
    SetDescriptorBox(GetTableDescriptor(one), r);
    // The boxes are not rebuilt after the move, so the route has to follow the box now stored in
    // the descriptor.
    const RelationRoute route = RouteRelation(Box(many), link);
    ASSERT_TRUE(route.hasTarget) << c.gap;
    const TbRect target = FieldRowRect(Box(one), key);
    if (c.halfway) {
      // D stands 2 pixels outside the widened row, which makes 7 from the row itself.
      EXPECT_EQ(route.d.h, target.left - 5 - 2) << "D at the target's near side";
      EXPECT_EQ(route.b.h, (sourceRight + 5) + (target.left - 5 - (sourceRight + 5)) / 2);
    } else {
      EXPECT_EQ(route.d.h, target.right + 5 + 2) << "D at the target's far side";
      EXPECT_EQ(route.b.h, target.right + 5 + 20) << "the leg 20 beyond it";
    }
    EXPECT_EQ(route.b.h, route.c.h) << "a vertical leg";
  }
}

TEST_F(StructureWindowScreen, ASelfRelationIsAnOvalAndALineIsHitWithinItsBand) {
  SetFieldWord(GetTableDescriptor(one), key, kFieldEntryRelatedTable, one);
  SetFieldWord(GetTableDescriptor(one), key, kFieldEntryRelatedField, key);
  // Key is related to itself here. The oval has a fixed size, 30 wide and 32 high, whatever the
  // size of the box.
  const RelationRoute self = RouteRelation(Box(one), key);
  EXPECT_TRUE(self.self);
  EXPECT_EQ(self.bounds.right - self.bounds.left, 30);
  EXPECT_EQ(self.bounds.bottom - self.bounds.top, 32);

  Relate(link, key);
  const RelationRoute route = RouteRelation(Box(many), link);
  // Halfway along the first stretch of the line, from A to B, so that only the height decides
  // whether the point hits.
  const int16_t along = int16_t((route.a.h + route.b.h) / 2);
  struct Case {
    int16_t below;
    bool hit;
  };
  // The band runs from 1 pixel above the line to 4 below it, both included; 2 above and 5 below
  // miss.
  for (const Case c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{-1, true}, Case{-2, false}}) {
    TableBox* box = nullptr;
    int16_t field = 0;
    const bool hit = RelationAt(TbPoint{int16_t(route.a.v + c.below), along}, &box, &field);
    EXPECT_EQ(hit, c.hit) << c.below << " below";
    // Field numbers count within a table and One has a line of its own in this test, so the field
    // is compared only when the box found is that of Many.
    if (c.hit && hit && box == &Box(many)) EXPECT_EQ(field, link);
  }
}

TEST_F(StructureWindowScreen, ADragOfTheTitleMovesTheBoxAndAShortOneDoesNot) {
  const TbRect before = DescriptorBox(GetTableDescriptor(many));
  // Row 0 is the title; the fields follow from row 1.
  const TbRect title = FieldRowRect(Box(many), 0);
  // The move is 3 down and 2 right, both under the 5 pixels from which a press becomes a drag.
  Drag(Centre(title), TbPoint{int16_t(Centre(title).v + 3), int16_t(Centre(title).h + 2)});
  EXPECT_EQ(DescriptorBox(GetTableDescriptor(many)).left, before.left) << "3 pixels is a click";
  // A point holds its vertical part first, so this is 30 down and 40 right, and the box moves by
  // exactly that.
  Drag(Centre(title), TbPoint{int16_t(Centre(title).v + 30), int16_t(Centre(title).h + 40)});
  const TbRect after = DescriptorBox(GetTableDescriptor(many));
  EXPECT_EQ(after.left, before.left + 40);
  EXPECT_EQ(after.top, before.top + 30);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(StructureWindowScreen, DraggingFromAFieldToAFieldOfItsTypeMakesTheRelation) {
  TbHandle d = GetTableDescriptor(many);
  // Onto a field of another type: no relation.
  Drag(Centre(FieldRowRect(Box(many), link)), Centre(FieldRowRect(Box(one), 2)));
  // Row 2 of One is Label, an alphanumeric field. Nothing may be stored on a refused drop, or the
  // successful drag below would prove nothing.
  EXPECT_EQ(FieldWord(d, link, kFieldEntryRelatedTable), 0) << "an alphanumeric field takes no long integer relation";
  // From a text field nothing starts.
  Drag(Centre(FieldRowRect(Box(many), note)), Centre(FieldRowRect(Box(one), key)));
  EXPECT_EQ(FieldWord(d, note, kFieldEntryRelatedTable), 0);
  Drag(Centre(FieldRowRect(Box(many), link)), Centre(FieldRowRect(Box(one), key)));
  EXPECT_EQ(FieldWord(d, link, kFieldEntryRelatedTable), one);
  EXPECT_EQ(FieldWord(d, link, kFieldEntryRelatedField), key);
  EXPECT_EQ(FieldWord(d, link, kFieldEntryPathLength), 0);
  // The drag does more than store the two words: it marks the target field too, which Relate
  // leaves out.
  EXPECT_TRUE(FieldFlagsOf(GetTableDescriptor(one), key) & kFlagRelationTarget);
  // The new relation is left selected, and the Delete key below acts on the selection.
  EXPECT_EQ(TheStructureView().selection, SelectionKind::kRelation);
  // Delete removes the selected relation.
  DisplayInjectKeyDown(kKeyDelete, 0x33);
  // No event loop runs in the test, so the key has to be taken from the queue and handed to the
  // window by hand.
  TbEventRecord event{};
  ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &event));
  StructureWindowEvent(event);
  EXPECT_EQ(FieldWord(d, link, kFieldEntryRelatedTable), 0);
}

}  // namespace

namespace {

void ContextPress(TbPoint local, int16_t rows) { ContextPressInStructure(local, rows); }

// The table menu's new field opens the field dialog, which the design process runs (the client tests).
TEST_F(StructureWindowScreen, TheContextMenusMakeAFieldIndexedAndInvisible) {
  TbHandle d = GetTableDescriptor(one);
  // The menu opens with its first item at the press and the items count from 1, so item n is
  // reached n - 1 rows further down.
  ContextPress(Centre(FieldRowRect(Box(one), key)), kFieldMenuIndexed - 1);
  EXPECT_TRUE(FieldFlagsOf(d, key) & kFlagIndexed);
  ContextPress(Centre(FieldRowRect(Box(one), key)), kFieldMenuInvisible - 1);
  EXPECT_TRUE(FieldFlagsOf(d, key) & kFlagInvisible);
  ContextPress(Centre(FieldRowRect(Box(one), key)), kFieldMenuIndexed - 1);
  EXPECT_FALSE(FieldFlagsOf(d, key) & kFlagIndexed) << "chosen again, the index goes";
  // A press on the title opens the table's menu instead. Its invisibility is a byte of the table's
  // entry, not a field flag.
  ContextPress(Centre(FieldRowRect(Box(one), 0)), kTableMenuInvisible - 1);
  EXPECT_EQ(TableEntryByte(one, kEntryInvisible), 1);
}

}  // namespace

namespace {

TEST_F(StructureWindowScreen, TheBottomBandResizesABoxNoLowerThan55AndTabCyclesBackwards) {
  const TbRect box = BoxRect(Box(one));
  // 2 pixels above the bottom edge, inside the band that resizes the box.
  const TbPoint band{int16_t(box.bottom - 2), int16_t((box.left + box.right) / 2)};
  // 300 pixels up would put the bottom above the top of this box, so the lower limit has to stop
  // it.
  Drag(band, TbPoint{int16_t(band.v - 300), band.h});
  const TbRect small = DescriptorBox(GetTableDescriptor(one));
  EXPECT_GE(small.bottom - small.top, 55) << "never lower than 55 pixels";
  // Without this the test would also pass if the drag had done nothing.
  EXPECT_LT(small.bottom - small.top, box.bottom - box.top);

  // Tab makes the table drawn before the current one current, wrapping from the first to the last.
  SelectTable(&Box(one));
  auto tab = [] {
    DisplayInjectKeyDown(kKeyTab, 0x30);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &event));
    StructureWindowEvent(event);
  };
  // The back of the order is the table drawn last, in front, which is One after its selection.
  const int16_t front = TheStructureView().order.back();
  tab();
  ASSERT_NE(TheStructureView().current, nullptr);
  // With two tables one step back can only reach the other one, and the second step returns.
  EXPECT_NE(TheStructureView().current->table, front) << "another table";
  tab();
  EXPECT_EQ(TheStructureView().current->table, front) << "two tables: back to the first after two steps";
}

// Tab passes the tables in the trash, whichever place of the order they hold.
TEST_F(StructureWindowScreen, TabPassesTheTablesInTheTrash) {
  const int16_t third = Table("Third", 560, 20);
  ASSERT_GT(third, 0);
  // Third was added while the window was open; the rebuild gives it its box, without which Box and
  // Tab could not reach it.
  RebuildTableBoxes();
  auto tab = [] {
    DisplayInjectKeyDown(kKeyTab, 0x30);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &event));
    StructureWindowEvent(event);
  };
  // The parentheses around the stored name are what put the table in the trash.
  ASSERT_TRUE(StoreTableName(many, reinterpret_cast<const unsigned char*>("\x06" "(Many)")));
  std::vector<int16_t> seen;
  SelectTable(&Box(one));
  // Two tables are left to visit, so four steps give Third, One, Third, One: each of them twice.
  for (int i = 0; i < 4; ++i) {
    tab();
    ASSERT_NE(TheStructureView().current, nullptr);
    seen.push_back(TheStructureView().current->table);
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), many), 0) << "never the trashed table";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), one), 2) << "the two others in turn";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), third), 2);
  // With every other table in the trash, Tab stays on the one left.
  ASSERT_TRUE(StoreTableName(third, reinterpret_cast<const unsigned char*>("\x07" "(Third)")));
  SelectTable(&Box(one));
  tab();
  // With nowhere else to go, the search has to come round to the table it started from and neither
  // lose the current table nor run on.
  ASSERT_NE(TheStructureView().current, nullptr);
  EXPECT_EQ(TheStructureView().current->table, one);
}

}  // namespace

namespace {

// Each Colour item opens the colour palette where the menu was: the cell under the mouse at the release
// is the colour stored, the palette's entry counted from 1 past 255.
TEST_F(StructureWindowScreen, TheColourItemsStoreTheColourChosenInThePalette) {
  Relate(link, key);
  TbHandle d = GetTableDescriptor(one);
  // The release lies 16 pixels a row below the press and 4 to its right: column 1 of the palette, row
  // (16 x rows - 4) / 10 + 1.
  auto stored = [](int16_t rows) { return int16_t(255 + 1 + 16 * ((16 * rows - 4) / 10)); };
  ContextPress(Centre(FieldRowRect(Box(one), key)), kFieldMenuColour - 1);
  EXPECT_EQ(FieldWord(d, key, kFieldEntryColour), stored(kFieldMenuColour - 1));
  ContextPress(Centre(FieldRowRect(Box(one), 0)), kTableMenuColour - 1);
  // The table's own colour lies in the descriptor's head, so it is copied from its offset; the
  // colours of a field and of its relation are two separate words of the field's entry.
  int16_t tableColour = 0;
  std::memcpy(&tableColour, *d + kDescriptorColour, 2);
  EXPECT_EQ(tableColour, stored(kTableMenuColour - 1));
  TbHandle m = GetTableDescriptor(many);
  const RelationRoute route = RouteRelation(Box(many), link);
  // The press is on the stretch from A to B, away from the rows of both boxes, so that the
  // relation's menu opens and not a field's.
  ContextPress(TbPoint{route.a.v, int16_t((route.a.h + route.b.h) / 2)}, kRelationMenuColour - 1);
  EXPECT_EQ(FieldWord(m, link, kFieldEntryRelationColour), stored(kRelationMenuColour - 1));
  EXPECT_EQ(FieldWord(m, link, kFieldEntryRelatedTable), one) << "the relation stays";
}

TEST_F(StructureWindowScreen, TheRelationsMenuTogglesItsAutomaticWaysAndGoesToItsTables) {
  Relate(link, key);
  TbHandle d = GetTableDescriptor(many);
  // The three flags are cleared so that each choice below starts from off, whatever a new field
  // comes with.
  SetFieldFlags(d, link, uint16_t(FieldFlagsOf(d, link) & ~(kFlagAutoOneToMany | kFlagAutoManyToOne | kFlagIndexed)));
  const RelationRoute route = RouteRelation(Box(many), link);
  // One point serves for all the presses, because none of these choices moves a box and with it
  // the line.
  const TbPoint on{route.a.v, int16_t((route.a.h + route.b.h) / 2)};
  ContextPress(on, kRelationMenuManyToOne - 1);
  EXPECT_TRUE(FieldFlagsOf(d, link) & kFlagAutoManyToOne);
  ContextPress(on, kRelationMenuOneToMany - 1);
  EXPECT_TRUE(FieldFlagsOf(d, link) & kFlagAutoOneToMany);
  // The index was cleared above and no item chosen here names it, so it can only have come with
  // the one-to-many way.
  EXPECT_TRUE(FieldFlagsOf(d, link) & kFlagIndexed) << "the one-to-many way indexes the source";
  ContextPress(on, kRelationMenuManyToOne - 1);
  EXPECT_FALSE(FieldFlagsOf(d, link) & kFlagAutoManyToOne) << "chosen again, the way goes";
  ContextPress(on, kRelationMenuRelatedTable - 1);
  ASSERT_NE(TheStructureView().current, nullptr);
  EXPECT_EQ(TheStructureView().current->table, one) << "the related table is current";
}

}  // namespace

namespace {

TEST_F(StructureWindowScreen, TheDrawingOrderIsKeptWhenTheWindowClosesAndComesBackWithItsNewTables) {
  // The order was One, Many; selecting One takes it to the back and leaves Many, One. That differs
  // from the order of creation, so a list made afresh at opening would show.
  SelectTable(&Box(one));  // drawn last, in front
  ASSERT_EQ(TheStructureView().order.back(), one);
  CloseStructureWindow();
  // Added while the window is closed, so the window learns of it only when it opens again.
  const int16_t third = Table("Third", 600, 20);
  ASSERT_TRUE(OpenStructureWindow(TbRect{60, 20, 560, 820}, reinterpret_cast<const unsigned char*>("\x09" "Structure")));
  const std::vector<int16_t> expected = {many, one, third};
  EXPECT_EQ(TheStructureView().order, expected) << "the order as it was, the new table appended";
}

}  // namespace

namespace {

TEST_F(StructureWindowScreen, AFieldTakesANameThatBeginsWithALetterAndNoOtherVisibleFieldHas) {
  TbHandle d = GetTableDescriptor(one);
  struct Case {
    const char* typed;
    bool given;
    const char* shown;  // the name the field has afterwards
    const char* why;
  };
  // All cases act on the same field in turn, so the refused names come first and must leave Key
  // standing; after them it is Number. The length byte is a literal of its own, or its escape
  // would take in the 9 of 9Key.
  const Case cases[] = {
      {"\x05" "Label", false, "Key", "the name of the table's other field"},
      {"\x04" "9Key", false, "Key", "a digit first"},
      {"\x03" "   ", false, "Key", "nothing but spaces"},
      {"\x0B" "  Number   ", true, "Number", "trimmed"},
      {"\x28" "A name far longer than thirty-one chars", true, "A name far longer than thirty-o", "cut to 31"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyFieldName(&Box(one), key, reinterpret_cast<const unsigned char*>(c.typed)), c.given) << c.why;
    // One byte for the length and 31 for the characters, the longest name a field keeps.
    unsigned char name[32];
    // The name is read from the descriptor, so this checks what was stored and not what the window
    // shows.
    DescriptorFieldName(d, key, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.shown) << c.why;
  }
}

}  // namespace

namespace {

TEST_F(StructureWindowScreen, TheTableMenuListsTheTablesFormsAndOpensTheOneChosenInTheLayoutEditor) {
  // A form of the table, listed in its form list.
  LayoutEditor made(77);
  made.AddPage();
  made.AddPage();
  made.CreateObject(kToolRect, TbRect{10, 10, 50, 90});
  std::vector<uint8_t> form;
  ASSERT_TRUE(made.WriteForm(&form));
  // The form is stored under the same number as the list names below; the menu finds the name in
  // the list, and the editor finds the form by its number.
  ASSERT_TRUE(StoreForm(77, form));
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(one) + kDescriptorFieldListNumber, 2);
  // The list must be stored before the press, because the menu takes its form names from it. Seven
  // items and a separator put the first form in the ninth row, 8 rows below the press.
  ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("One Input", 77)}));

  // Behind the menu's seven items and a separator, the first form.
  ContextPress(Centre(FieldRowRect(Box(one), 0)), 8);
  ASSERT_NE(LayoutEditorWindow(), nullptr);
  ASSERT_NE(CurrentLayoutEditor(), nullptr);
  EXPECT_EQ(CurrentLayoutEditor()->ResourceNumber(), 77);
  // The one rectangle made above comes back, so the editor has read the stored form and did not
  // start an empty one.
  EXPECT_EQ(CurrentLayoutEditor()->CountAllObjects(), 1);
  // The fixture closes only the structure window, so the layout editor's window has to be closed
  // here.
  CloseLayoutWindow();
  EXPECT_EQ(LayoutEditorWindow(), nullptr);
}

}  // namespace
