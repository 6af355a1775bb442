// What the form takes from drags: a tool of the palette, a field of the structure and a form of another
// table, each placed at the drop point as one step of the history, written into the stored form and
// read back by a new editor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

constexpr TbPoint kAt{25, 60};

class LayoutEditorDrops : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    for (int16_t table : {int16_t(1), int16_t(2)}) {
      TbHandle d = NewTableDescriptor(table, 2);
      SetFieldType(d, 1, kFieldLong);
      SetFieldType(d, 2, kFieldAlpha);
      SetTableDescriptor(table, d);
    }
  }
  void TearDown() override {
    for (int16_t table : {int16_t(1), int16_t(2)}) DisposeMemHandle(GetTableDescriptor(table));
    ForgetTableDescriptors();
    fStructure.reset();
  }
  // An editor of table 1 (or another) on an empty form, its page 1 shown.
  static std::unique_ptr<LayoutEditor> Empty(int16_t table = 1) {
    auto editor = std::make_unique<LayoutEditor>(1);
    editor->SetForm(table);
    const StoredFormBytes f(false);
    const std::string empty = f.Group("LAYO", f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) + f.Chunk("PAGE", f.W(1)));
    EXPECT_EQ(editor->LoadFormData(reinterpret_cast<const uint8_t*>(empty.data()), int32_t(empty.size())), 0);
    editor->SetCurrentPage(1);
    return editor;
  }
  // The objects of page 1 as a new editor reads the form written.
  static std::unique_ptr<LayoutEditor> ReadBack(LayoutEditor& editor) {
    std::vector<uint8_t> written;
    EXPECT_TRUE(editor.WriteForm(&written));
    auto read = std::make_unique<LayoutEditor>(1);
    read->SetForm(1);
    EXPECT_EQ(read->LoadFormData(written.data(), int32_t(written.size())), 0);
    read->SetCurrentPage(1);
    return read;
  }
  static int Count(const LayoutEditor& editor) {
    int n = 0;
    for (LayoutObject* o = editor.GetLayoutObjectAt(1); o; o = o->next) ++n;
    return n;
  }
  std::unique_ptr<TemporaryStructure> fStructure;
};

TEST_F(LayoutEditorDrops, AToolAndAFieldArePlacedAtTheDropPointAndUndoTakesThemBack) {
  auto editor = Empty();
  LayoutObject* rect = editor->PlaceDroppedTool(kToolRect, kAt);
  ASSERT_NE(rect, nullptr);
  EXPECT_TRUE(rect->selected);
  EXPECT_EQ(editor->PlaceDroppedTool(kToolArrow, kAt), nullptr) << "the arrow makes nothing";
  LayoutObject* field = editor->PlaceDroppedField(2, 2, TbPoint{80, 30});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(editor->PlaceDroppedField(2, 0, kAt), nullptr) << "no field";
  auto read = ReadBack(*editor);
  ASSERT_EQ(Count(*read), 2);
  LayoutObject* first = read->GetLayoutObjectAt(1);
  EXPECT_EQ(first->GetKind(), kKindRect);
  EXPECT_EQ(first->bounds.top, kAt.v);
  EXPECT_EQ(first->bounds.left, kAt.h);
  ASSERT_TRUE(first->next->IsField());
  const auto& placed = static_cast<const FieldObject&>(*first->next);
  EXPECT_EQ(placed.tableNumber, 2);
  EXPECT_EQ(placed.fieldNumber, 2);
  EXPECT_EQ(placed.bounds.top, 80);
  EXPECT_EQ(placed.bounds.left, 30);
  // One step each: the field goes first, then the rectangle, and redo brings the rectangle again.
  ASSERT_TRUE(editor->Undo(true));
  EXPECT_EQ(Count(*editor), 1);
  ASSERT_TRUE(editor->Undo(true));
  EXPECT_EQ(Count(*editor), 0);
  EXPECT_FALSE(editor->CanUndo()) << "the refused drops left no step";
  ASSERT_TRUE(editor->Undo(false));
  EXPECT_EQ(Count(*editor), 1);
}

TEST_F(LayoutEditorDrops, AFormOfAnotherTableBecomesASubformOrIsShownByTheSubformItIsDroppedOn) {
  struct Case {
    const char* why;
    std::function<void(LayoutEditor&)> before;  // what the form holds first
    int16_t table;
    const char* form;
    bool detail;
    bool placed;
    int objects;
    int16_t subformTable;
    const char *listForm, *detailForm;
  };
  // A subform of table 2 or 3 at the drop point, showing "Lines" as its list form and "Card" as its detail form.
  const auto subformOf = [](int16_t table) {
    return [table](LayoutEditor& e) {
      LayoutObject* s = e.PlaceDroppedForm(table, "Lines", false, kAt);
      ASSERT_NE(s, nullptr);
      static_cast<SubFormObject*>(s)->detailFormName = "Card";
    };
  };
  const auto nothing = [](LayoutEditor&) {};
  const Case cases[] = {
      {"a new subform showing it as its list form", nothing, 2, "Lines", false, true, 1, -2, "Lines", ""},
      {"with Shift as its detail form", nothing, 2, "Card", true, true, 1, -2, "", "Card"},
      {"a form of the form's own table", nothing, 1, "Entry", false, false, 0, 0, "", ""},
      {"no form", nothing, 2, "", false, false, 0, 0, "", ""},
      {"onto a subform of its table: its list form changes", subformOf(2), 2, "Other", false, true, 1, -2, "Other",
       "Card"},
      {"onto a subform of another table: the other form goes", subformOf(3), 2, "Other", true, true, 1, -2, "",
       "Other"},
  };
  for (const Case& c : cases) {
    auto editor = Empty();
    c.before(*editor);
    LayoutObject* placed = editor->PlaceDroppedForm(c.table, c.form, c.detail, TbPoint{int16_t(kAt.v + 10), int16_t(kAt.h + 10)});
    EXPECT_EQ(placed != nullptr, c.placed) << c.why;
    auto read = ReadBack(*editor);
    ASSERT_EQ(Count(*read), c.objects) << c.why;
    if (!c.objects) continue;
    ASSERT_TRUE(read->GetLayoutObjectAt(1)->IsSubForm()) << c.why;
    const auto& subform = static_cast<const SubFormObject&>(*read->GetLayoutObjectAt(1));
    EXPECT_EQ(subform.tableNumber, c.subformTable) << c.why;
    EXPECT_EQ(subform.listFormName, c.listForm) << c.why;
    EXPECT_EQ(subform.detailFormName, c.detailForm) << c.why;
    EXPECT_EQ(subform.bounds.bottom - subform.bounds.top, 100) << c.why;
  }
}

// An older flat form holds no record for a new subform: the drop makes nothing, the form keeps its
// objects and can still be written, and no step is left; a field it holds is placed.
TEST_F(LayoutEditorDrops, AnOlderFormTakesNoSubformAndStaysWritable) {
  TbHandle resource = TbGetResource(TbFourCC("FOQ9"), 1101);
  ASSERT_NE(resource, nullptr);
  const std::vector<uint8_t> original(*resource, *resource + TbGetHandleSize(resource));
  LayoutEditor editor(1101);
  editor.SetForm(1);
  ASSERT_EQ(editor.LoadFormData(original.data(), int32_t(original.size())), 0);
  ASSERT_TRUE(editor.ReadFromOlderForm());
  const int16_t objects = editor.CountAllObjects();
  EXPECT_EQ(editor.PlaceDroppedForm(2, "Lines", false, TbPoint{5, 5}), nullptr);
  EXPECT_EQ(editor.CountAllObjects(), objects);
  EXPECT_FALSE(editor.CanUndo());
  std::vector<uint8_t> written;
  EXPECT_TRUE(editor.WriteForm(&written));
  EXPECT_NE(editor.PlaceDroppedField(1, 2, TbPoint{5, 5}), nullptr);
  EXPECT_EQ(editor.CountAllObjects(), objects + 1);
  EXPECT_TRUE(editor.WriteForm(&written));
}

// The selection of another editor dropped on the form: copies of its objects, their top-left corner at
// the drop point and their places to each other kept, renamed where the form has their names, as one
// step; the source keeps its objects and has no step. A field bound to its form's own table keeps
// naming that table on a form of another.
TEST_F(LayoutEditorDrops, TheSelectionOfAnotherEditorIsCopiedAtTheDropPointAsOneStep) {
  struct Case {
    int16_t targetTable;
    int16_t fieldTable;  // the copy's
  };
  for (const Case c : {Case{1, 0}, Case{2, 1}}) {
    auto source = Empty();
    auto* field = static_cast<FieldObject*>(source->CreateObject(kToolField, TbRect{10, 10, 27, 90}));
    ASSERT_NE(field, nullptr);
    field->tableNumber = 0;
    field->fieldNumber = 2;
    LayoutObject* rect = source->CreateObject(kToolRect, TbRect{40, 100, 60, 160});
    LayoutObject* text = source->CreateObject(kToolText, TbRect{80, 10, 97, 90});
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(text, nullptr);
    source->SelectOnly(field);
    rect->selected = true;
    source->SetModified(false);
    const bool sourceCouldUndo = source->CanUndo();
    auto target = Empty(c.targetTable);
    LayoutObject* there = target->CreateObject(kToolRect, TbRect{5, 5, 15, 15});
    ASSERT_NE(there, nullptr);
    there->name = field->name;
    target->SetModified(false);
    const TbPoint drop{200, 300};
    ASSERT_TRUE(target->DropObjectsOf(*source, drop)) << c.targetTable;
    EXPECT_TRUE(target->Modified());
    EXPECT_EQ(Count(*source), 3);
    EXPECT_FALSE(source->Modified());
    EXPECT_EQ(source->CanUndo(), sourceCouldUndo);
    EXPECT_EQ(field->bounds.top, 10);
    auto read = ReadBack(*target);
    ASSERT_EQ(Count(*read), 3) << c.targetTable;
    LayoutObject* copy = read->GetLayoutObjectAt(1)->next;
    ASSERT_TRUE(copy->IsField());
    const auto& copied = static_cast<const FieldObject&>(*copy);
    EXPECT_EQ(copied.tableNumber, c.fieldTable) << c.targetTable;
    EXPECT_EQ(copied.fieldNumber, 2);
    EXPECT_EQ(copy->bounds.top, drop.v);
    EXPECT_EQ(copy->bounds.left, drop.h);
    EXPECT_NE(copy->name, read->GetLayoutObjectAt(1)->name) << "renamed where the form has the name";
    LayoutObject* rectCopy = copy->next;
    ASSERT_EQ(rectCopy->GetKind(), kKindRect);
    EXPECT_EQ(rectCopy->bounds.top, drop.v + 30);
    EXPECT_EQ(rectCopy->bounds.left, drop.h + 90);
    ASSERT_TRUE(target->CanUndo());
    ASSERT_TRUE(target->Undo(true));
    EXPECT_EQ(Count(*target), 1) << "one step takes both back";
  }
}

// What the form cannot hold is not dropped, and leaves no step: a subform of a subtable of another
// table's form, or a subform on an older flat form.
TEST_F(LayoutEditorDrops, ADropTheFormCannotHoldMakesNothing) {
  auto source = Empty();
  LayoutObject* subform = source->PlaceDroppedForm(2, "Lines", false, kAt);
  ASSERT_NE(subform, nullptr);
  static_cast<SubFormObject*>(subform)->tableNumber = 1;  // the subtable of the table's field 1
  auto other = Empty(2);
  EXPECT_FALSE(other->DropObjectsOf(*source, kAt));
  EXPECT_EQ(Count(*other), 0);
  EXPECT_FALSE(other->CanUndo());
  auto same = Empty();
  EXPECT_TRUE(same->DropObjectsOf(*source, kAt)) << "the same table reaches its subtable";
  static_cast<SubFormObject*>(subform)->tableNumber = -2;
  TbHandle resource = TbGetResource(TbFourCC("FOQ9"), 1101);
  ASSERT_NE(resource, nullptr);
  const std::vector<uint8_t> original(*resource, *resource + TbGetHandleSize(resource));
  LayoutEditor older(1101);
  older.SetForm(1);
  ASSERT_EQ(older.LoadFormData(original.data(), int32_t(original.size())), 0);
  ASSERT_TRUE(older.ReadFromOlderForm());
  const int16_t objects = older.CountAllObjects();
  EXPECT_FALSE(older.DropObjectsOf(*source, kAt));
  EXPECT_EQ(older.CountAllObjects(), objects);
  EXPECT_FALSE(older.CanUndo());
  std::vector<uint8_t> written;
  EXPECT_TRUE(older.WriteForm(&written));
  EXPECT_FALSE(source->DropObjectsOf(*source, kAt)) << "onto its own form it moves instead";
}

}  // namespace
