// The forms of a subtable in the explorer's item model: reached through the subtable field of their
// table, named after both, kept in groups under the subtable's descriptor, into and out of the trash
// within the subtable's own form list, renamed there, and told to the other designers apart from
// the table's own forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "design/structure/ExplorerCommands.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/tests/ExplorerItemTexts.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/core/MethodLookup.h"
#include "tests/StoredTableForms.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Reads the 16-bit number stored inside the descriptor itself, through the handle's current
// pointer. memcpy is used because the field is a byte offset into raw memory, with no promise of
// int16_t alignment.
int16_t FormListNumber(TbHandle descriptor) {
  int16_t number = 0;
  std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
  return number;
}

// Names come in stored order, not sorted as the model lists them, so the tests can tell that a
// renamed or trashed entry kept its place.
std::vector<std::string> FormNames(TbHandle descriptor) {
  std::vector<std::string> names;
  for (const TableFormEntry& entry : DescriptorForms(descriptor)) names.push_back(entry.name);
  return names;
}

// Two form lists under one table, each holding a form called "Line" (78 in the table's, 90 in the
// subtable's). An operation that picked the wrong list would therefore still find a match there,
// and the comparisons of both lists would show it. Each test builds the model itself, after its
// own changes to the stored forms.
class ExplorerSubForms : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    customers = Table("Customers");
    Field(customers, "Name", 0);
    lines = Field(customers, "Lines", kFieldSubtable);
    subtable = DescriptorSubtable(GetTableDescriptor(customers), lines);
    // Store reads through this handle, so a null one must end the setup here; gtest then skips the
    // test body but still runs TearDown.
    ASSERT_NE(subtable, nullptr);
    Store(GetTableDescriptor(customers), {FormEntry("Entry", 77), FormEntry("Line", 78)});
    Store(subtable, {FormEntry("Line", 90), FormEntry("Detail", 91)});
  }
  void TearDown() override {
    // The model is released first, while the structure its items point into still exists.
    ReleaseGroupMgr();
    StructureFixture::TearDown();
  }
  // Writes the list under the number the descriptor already carries, then points the descriptor at
  // the stored resource, so that later reads through the descriptor see the new forms. It replaces
  // the whole list: callers must pass the old entries along with any new one.
  static void Store(TbHandle descriptor, const std::vector<TableFormEntry>& forms) {
    const int16_t list = FormListNumber(descriptor);
    ASSERT_TRUE(StoreTableFormList(list, forms));
    SetDescriptorFieldList(descriptor, GetPseudoResource(kTableFormListType, list, false));
  }
  GroupMgr& Model() { return *TheGroupMgr(); }
  // Asking for kItemForm finds subforms too: 90 is found this way although its own kind is
  // kItemSubForm. The result is null while the model does not list the number.
  ObjectQ9* Form(int16_t number) { return Model().FindByKindAndId(kItemForm, number); }

  int16_t customers = 0, lines = 0;
  TbHandle subtable = nullptr;
};

TEST_F(ExplorerSubForms, ASubtablesFormsAreItemsNamedAfterTheirTableAndField) {
  BuildGroupMgr(true);
  ObjectQ9* sub = Form(90);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetKind(), kItemSubForm);
  EXPECT_EQ(Name(sub), "[Customers]Lines'Line");
  EXPECT_EQ(Form(77)->GetKind(), kItemForm);
  EXPECT_EQ(Name(Form(78)), "[Customers]Line") << "the table's form of the same name stays apart";
  auto* form = static_cast<ObjectQ9SubForm*>(sub);
  // Field numbers count from 1 and the item's index from 0.
  EXPECT_EQ(form->FieldIndex(), lines - 1);
  EXPECT_EQ(form->GetTableDescriptor(), subtable);
  unsigned char reference[256];
  form->GetTableReference(reference);
  // The reference is a Pascal string, its length in byte 0 and the text from byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reference + 1), reference[0]), "[Customers]Lines");
  EXPECT_EQ(sub->DrawPreview(), "Form : [Customers]Lines'Line");
  // The forms' list holds all four, by name.
  std::vector<std::string> names;
  for (ObjectQ9* item : *Model().GetKindList(kItemSubForm)) names.push_back(Name(item));
  EXPECT_EQ(names, (std::vector<std::string>{"[Customers]Entry", "[Customers]Line", "[Customers]Lines'Detail",
                                             "[Customers]Lines'Line"}));
}

// The default forms group keeps the subforms; its entries name the subtable's descriptor, and the
// model built again finds them in the group.
TEST_F(ExplorerSubForms, AGroupKeepsItsSubformsUnderTheSubtablesDescriptor) {
  BuildGroupMgr(false);
  auto* forms = static_cast<ObjectQ9Group*>(Model().FindByName(kItemGroup, P(Pascal("Forms"))));
  ASSERT_NE(forms, nullptr);
  ASSERT_EQ(forms->GetKindList(kItemForm)->size(), 4u);
  // The first word is skipped; after it each form entry takes three words: the kind, the number of
  // the descriptor that owns the form, and the form number. The loop ends at the first entry of
  // another kind or when fewer than three words are left.
  const std::vector<int16_t> words = GroupWords(int16_t(forms->Number()));
  const int16_t subtableNumber = DescriptorSubtableNumber(GetTableDescriptor(customers), lines);
  const int16_t tableNumber = TableEntryWord(customers, kEntryDescriptorId);
  std::vector<std::vector<int16_t>> entries;
  for (size_t at = 1; at + 2 < words.size() && words[at] == kItemForm; at += 3)
    entries.push_back({words[at + 1], words[at + 2]});
  // The entries follow the names, not the stored lists: Lines'Detail (91) comes before Lines'Line
  // (90), although the subtable stores Line first.
  EXPECT_EQ(entries, (std::vector<std::vector<int16_t>>{
                         {tableNumber, 77}, {tableNumber, 78}, {subtableNumber, 91}, {subtableNumber, 90}}));
  // The number is copied before the release because the group is looked up by it in the new model;
  // the old pointer is not used again.
  const int32_t number = forms->Number();
  ReleaseGroupMgr();
  BuildGroupMgr(false);
  auto* again = static_cast<ObjectQ9Group*>(Model().FindByKindAndId(kItemGroup, number));
  ASSERT_NE(again, nullptr);
  ASSERT_NE(Form(90), nullptr);
  EXPECT_EQ(Form(90)->parent, again);
  EXPECT_EQ(Form(91)->parent, again);
}

// Into the trash and out of it in the subtable's form list; the table's own form of the same name is
// left as it was.
TEST_F(ExplorerSubForms, ASubformGoesIntoTheTrashWithinItsSubtablesForms) {
  BuildGroupMgr(true);
  ObjectQ9* sub = Form(90);
  ASSERT_NE(sub, nullptr);
  TbHandle list = TableFormList(subtable);
  ASSERT_NE(list, nullptr);
  // The input position counts from 1 and is written straight into the subtable's list. With 1 it
  // names Line, which then cannot be trashed; with 2 it names Detail, and Line is free to go.
  int16_t input = 1;
  std::memcpy(*list + kFormListInputPosition, &input, 2);
  EXPECT_FALSE(sub->CanMoveToTrash()) << "the subtable's input form stays";
  input = 2;
  std::memcpy(*list + kFormListInputPosition, &input, 2);
  ASSERT_TRUE(sub->CanMoveToTrash());
  MoveItemsToTrash({sub});
  EXPECT_TRUE(sub->InTrash());
  // Being in the trash shows in the stored name, put in parentheses, while the entry keeps its
  // position. Restoring takes the parentheses off again.
  EXPECT_EQ(FormNames(subtable), (std::vector<std::string>{"(Line)", "Detail"}));
  EXPECT_TRUE(DescriptorForms(subtable)[0].InTrash());
  EXPECT_EQ(FormNames(GetTableDescriptor(customers)), (std::vector<std::string>{"Entry", "Line"}));
  EXPECT_EQ(Name(sub), "[Customers]Lines'(Line)");
  RestoreItems({sub});
  EXPECT_FALSE(sub->InTrash());
  EXPECT_EQ(FormNames(subtable), (std::vector<std::string>{"Line", "Detail"}));
  EXPECT_FALSE(DescriptorForms(subtable)[0].InTrash());
}

TEST_F(ExplorerSubForms, ASubformIsRenamedOnlyUnderItsOwnTableAndField) {
  BuildGroupMgr(true);
  ObjectQ9* sub = Form(90);
  ASSERT_NE(sub, nullptr);
  struct Case {
    const char* text;
    bool renamed;
    const char* subtableForms;
  };
  // The cases run in order on the same item, each starting from the names the one before left. A
  // refused name must leave the list untouched, so "Rows Detail" stands through three refusals.
  // The last case shows that the table and field are matched without regard to case.
  const Case kCases[] = {
      {"[Customers]Lines'Rows", true, "Rows Detail"},
      {"[Customers]Rows", false, "Rows Detail"},
      {"[Customers]Lines'Detail", false, "Rows Detail"},  // the other subform has it
      {"[Customers]Lines'", false, "Rows Detail"},
      {"[customers]lines'Items", true, "Items Detail"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Model().RenameItem(sub, P(Pascal(c.text)), false), c.renamed) << c.text;
    std::string names;
    for (const std::string& n : FormNames(subtable)) names += (names.empty() ? "" : " ") + n;
    EXPECT_EQ(names, c.subtableForms) << c.text;
  }
  // The prefix keeps the spelling of the table and field, not the lower case that was typed.
  EXPECT_EQ(Name(sub), "[Customers]Lines'Items");
  EXPECT_EQ(FormNames(GetTableDescriptor(customers)), (std::vector<std::string>{"Entry", "Line"}));
}

// A trash notice of a subform names its field, so that another designer's model marks the subform and
// not the table's form at the same place.
TEST_F(ExplorerSubForms, AnotherDesignersTrashNoticeMarksTheSubformItNames) {
  BuildGroupMgr(true);
  auto* sub = static_cast<ObjectQ9Form*>(Form(90));
  auto* tableForm = static_cast<ObjectQ9Form*>(Form(77));
  // Both forms are first in their own lists, so the index alone cannot tell them apart; the place
  // sent in the notice has to.
  ASSERT_EQ(sub->FormIndex(), tableForm->FormIndex());
  EXPECT_NE(FormNoticePlace(sub), FormNoticePlace(tableForm));
  EXPECT_EQ(FormNoticePlace(tableForm), 0);
  // The notice is filled by byte offset: the kind at 0, the notice code at 2, the trash flag at 4,
  // the table counted from 0 at 42, and the place at 46, which ends exactly at byte 50.
  uint8_t notice[50] = {};
  const int16_t kind = 6, inTrash = 1;
  const int32_t table = customers - 1, place = FormNoticePlace(sub);
  std::memcpy(notice, &kind, 2);
  notice[2] = kNoticeFormTrash;
  std::memcpy(notice + 4, &inTrash, 2);
  std::memcpy(notice + 42, &table, 4);
  std::memcpy(notice + 46, &place, 4);
  Model().HandleDesignNotice(notice);
  EXPECT_TRUE(Form(90)->InTrash());
  EXPECT_FALSE(Form(77)->InTrash());
}

// Another designer's new subform comes by its subtable's number.
TEST_F(ExplorerSubForms, ANoticeOfANewSubformAddsTheSubtablesForms) {
  BuildGroupMgr(true);
  // Stored after the model was built, so the model does not know form 92 until the notice arrives.
  Store(subtable, {FormEntry("Line", 90), FormEntry("Detail", 91), FormEntry("Extra", 92)});
  ASSERT_EQ(Form(92), nullptr);
  uint8_t notice[50] = {};
  // In this notice offset 4 holds a group, here -1 for none, and offset 42 the number of the
  // subtable's descriptor instead of a table index.
  const int16_t kind = 6, noGroup = -1;
  const int32_t number = DescriptorSubtableNumber(GetTableDescriptor(customers), lines);
  std::memcpy(notice, &kind, 2);
  notice[2] = kNoticeSubFormAdded;
  std::memcpy(notice + 4, &noGroup, 2);
  std::memcpy(notice + 42, &number, 4);
  Model().HandleDesignNotice(notice);
  ASSERT_NE(Form(92), nullptr);
  EXPECT_EQ(Name(Form(92)), "[Customers]Lines'Extra");
  // Four forms and the new one make 5; adding all three of the subtable's entries again would give
  // 7.
  EXPECT_EQ(Model().GetKindList(kItemForm)->size(), 5u) << "the subtable's other forms are listed once";
}

// The groups page draws a subform as the forms page draws a form: its objects outlined under its name.
TEST_F(ExplorerSubForms, ASubformsPreviewOutlinesItsObjectsUnderItsName) {
  TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
  ASSERT_NE(demo, nullptr);
  // Form 90 gets a copy of a stored layout, while 91 is left without one for comparison.
  ASSERT_TRUE(StoreForm(90, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
  BuildGroupMgr(true);
  const TbRect frame{0, 0, 240, 400};
  // Counts the pixels that are not white from row 20 down, leaving out the strip with the name;
  // the mask ignores each pixel's top byte. A missing or undecodable picture counts as 0. The
  // lambda disposes of the picture, so each call needs a fresh one.
  const auto drawnBelowName = [](TbHandle picture) {
    DecodedImage image;
    int32_t drawn = 0;
    if (picture && PicturePixels(picture, &image))
      for (int32_t y = 20; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
          drawn += (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFF) != 0xFFFFFF;
    if (picture) TbDisposeHandle(picture);
    return drawn;
  };
  EXPECT_GT(drawnBelowName(Form(90)->MakePreview(frame)), 600) << "the subform's objects";
  EXPECT_LT(drawnBelowName(Form(91)->MakePreview(frame)), 50) << "a form without layout keeps its line";
}

}  // namespace
