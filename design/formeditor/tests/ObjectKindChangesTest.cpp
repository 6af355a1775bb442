// The type row changing a field into a variable and back over a real structure (the variable takes the
// field's data type, the field is bound to a field of the variable's), pictures refused without a
// library to keep them, a field's table and field rows offering the structure's names, and the form's
// history: a change through the property list undone and redone,
// a change that changed nothing no step at all.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbWindows.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VWindow.h"

namespace {

const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

class ObjectKindChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    // Table 1 (the form's): a picture, an alpha, a Boolean; table 2: a long integer, a text.
    TbHandle first = NewTableDescriptor(1, 3);
    SetFieldType(first, 1, kFieldPicture);
    SetFieldType(first, 2, kFieldAlpha);
    SetFieldType(first, 3, kFieldBoolean);
    SetTableDescriptor(1, first);
    TbHandle second = NewTableDescriptor(2, 2);
    SetFieldType(second, 1, kFieldLong);
    SetFieldType(second, 2, kFieldText);
    SetTableDescriptor(2, second);
    // Table 3: a subtable only, nothing a field can show.
    TbHandle third = NewTableDescriptor(3, 1);
    SetFieldType(third, 1, kFieldSubtable);
    SetTableDescriptor(3, third);
    Name(first, 1, "Photo");
    Name(first, 2, "Title");
    Name(first, 3, "Paid");
    Name(second, 1, "Count");
    Name(second, 2, "Notes");
    editor = std::make_unique<LayoutEditor>(0);
    editor->SetForm(1);
    editor->AddPage();
    editor->AddPage();
    const TbRect hidden{40, 40, 480, 360};
    window = TbNewCWindow(nullptr, &hidden, P("\x05Props"), true, 8, kTbInFrontOfAll, false, 0);
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 420);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 420, 0);
    panel->SetVisible(true);
  }
  void TearDown() override {
    delete host;
    TbDisposeWindow(window);
    editor.reset();
    for (int16_t t = 1; t <= 3; ++t) DisposeMemHandle(GetTableDescriptor(t));
    ForgetTableDescriptors();
    fStructure.reset();
  }
  static void Name(TbHandle descriptor, int16_t field, const std::string& name) {
    char* entry = *descriptor + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1);
    entry[0] = char(name.size());
    std::memcpy(entry + 1, name.data(), name.size());
  }
  VarObject* AddVariable(uint8_t dataType, const std::string& name) {
    auto v = std::make_unique<VarObject>(editor.get());
    v->bounds = TbRect{20, 10, 40, 110};
    v->dataType = dataType;
    v->name = name;
    v->variableName = "v" + name;
    v->objectMethod = 12;
    LayoutObject* made = v.release();
    editor->InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
    return static_cast<VarObject*>(made);
  }
  void Select(LayoutObject* object) {
    editor->SelectOnly(object);
    panel->Refresh();
  }
  // The kind of that name chosen in the type row, as its drop-down sends it.
  void ChooseKind(const char* kindName) {
    VStr<255> text;
    text.FromCString(kindName, kCharSetMac);
    panel->GetCommand(kPropKindName)->SetText(nullptr, text, 0);
    panel->SendMessage(panel->List()->RowOfProperty(kPropKindName)->GetControl(), kPropKindName, 0);
    host->IdleAll(false);
  }
  LayoutObject* Only() { return editor->GetLayoutObjectAt(-1); }

  std::unique_ptr<TemporaryStructure> fStructure;
  std::unique_ptr<LayoutEditor> editor;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

TEST_F(ObjectKindChanges, AVariableBecomesAFieldOfItsDataTypeFoundInTheFormsTableThenTheOthers) {
  static constexpr struct {
    uint8_t dataType;
    int16_t table, field;
    bool enteredAsText;
    const char* why;
  } kCases[] = {
      {kFieldAlpha, 1, 2, false, "the form's table has an alpha field"},
      {kFieldText, 2, 2, true, "a text field in the other table; a text is entered by its flag"},
      {kFieldLong, 2, 1, false, "the same type in the other table"},
      {kFieldInteger, 2, 1, false, "no integer field: a long one is close"},
      {kFieldDate, 1, 2, false, "neither the type nor a close one: the first field that can be shown"},
      {5, 1, 2, false, "type 5 takes any field"},
  };
  for (const auto& c : kCases) {
    editor->SelectAll(true);
    editor->DeleteSelection();
    VarObject* variable = AddVariable(c.dataType, "Amount");
    Select(variable);
    ChooseKind("Field");
    LayoutObject* made = Only();
    ASSERT_TRUE(made && made->IsField()) << c.why;
    const auto* field = static_cast<const FieldObject*>(made);
    EXPECT_EQ(field->tableNumber, c.table) << c.why;
    EXPECT_EQ(field->fieldNumber, c.field) << c.why;
    EXPECT_EQ(field->flags[kObjectFlag272], c.enteredAsText) << c.why;
    EXPECT_EQ(field->name, "Amount") << c.why;
    EXPECT_EQ(field->objectMethod, 12) << "the method goes with the object";
    EXPECT_EQ(field->keyboardLayout, 0);
    EXPECT_TRUE(field->selected);
  }
}

TEST_F(ObjectKindChanges, AFieldBecomesAVariableOfTheFieldsDataTypeAndNameAndTheFormKeepsIt) {
  LayoutObject* field = editor->CreateObject(kToolField, TbRect{20, 10, 40, 110});
  static_cast<FieldObject*>(field)->fieldNumber = 3;  // the Boolean
  field->name = "Paid";
  Select(field);
  ChooseKind("Variable");
  ASSERT_TRUE(Only() && Only()->IsVariable());
  const auto* variable = static_cast<const VarObject*>(Only());
  EXPECT_EQ(variable->GetKind(), 13);
  EXPECT_EQ(variable->dataType, 9) << "a Boolean field shows as a number";
  EXPECT_EQ(variable->variableName, "Paid");
  EXPECT_TRUE(editor->Modified());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(editor->WriteForm(&bytes));
  LayoutEditor stored(0);
  ASSERT_EQ(stored.LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
  stored.SetCurrentPage(1);
  ASSERT_TRUE(stored.GetLayoutObjectAt(-1) && stored.GetLayoutObjectAt(-1)->IsVariable());
  EXPECT_EQ(static_cast<const VarObject*>(stored.GetLayoutObjectAt(-1))->variableName, "Paid");
}

TEST_F(ObjectKindChanges, WithoutAFieldToShowOrALibraryToKeepAPictureTheChangeIsRefusedWithABeep) {
  for (int16_t t = 1; t <= 3; ++t) DisposeMemHandle(GetTableDescriptor(t));
  ForgetTableDescriptors();
  VarObject* variable = AddVariable(kFieldAlpha, "Name");
  Select(variable);
  int beeps = DisplayBeepCount();
  ChooseKind("Field");
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_EQ(Only(), variable);
  EXPECT_FALSE(editor->CanUndo()) << "a refused change is no step";

  // The stored library picture keeps only its number: with no library the picture stays in the form.
  auto picture = std::make_unique<ImageObject>(editor.get());
  picture->bounds = TbRect{50, 10, 90, 90};
  picture->picture.assign(40, 7);
  LayoutObject* made = picture.release();
  editor->InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
  Select(made);
  beeps = DisplayBeepCount();
  ChooseKind("Library picture");
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_EQ(made->GetKind(), kKindPicture);
  EXPECT_EQ(static_cast<ImageObject*>(made)->picture.size(), 40u);
}

TEST_F(ObjectKindChanges, AFieldsTableAndFieldRowsOfferTheStructuresNamesAndRebindIt) {
  auto* field = static_cast<FieldObject*>(editor->CreateObject(kToolField, TbRect{20, 10, 40, 110}));
  field->fieldNumber = 2;
  field->format = "###";
  Select(field);
  TruePropertyDisplayer* tableRow = panel->List()->RowOfProperty(kPropFieldTable);
  TruePropertyDisplayer* fieldRow = panel->List()->RowOfProperty(kPropFieldName);
  ASSERT_TRUE(tableRow && tableRow->Row() > 0 && fieldRow && fieldRow->Row() > 0);
  VCommand* table = panel->GetCommand(kPropFieldTable);
  VCommand* name = panel->GetCommand(kPropFieldName);
  ASSERT_TRUE(table->GetValueArray() && name->GetValueArray());
  EXPECT_EQ(table->GetValueArray()->GetCount(), 3);
  EXPECT_EQ(table->FindChoiceIndex(nullptr), 1);
  // The table's fields that can be shown: the picture is one, a subtable would not be.
  EXPECT_EQ(name->GetValueArray()->GetCount(), 3);
  VStr<255> text;
  name->GetValueText(text);
  char shown[64] = {};
  text.ToCString(shown, sizeof shown, kCharSetMac);
  EXPECT_STREQ(shown, "Title");

  // Another field of the table, by its name: a Boolean takes its name as its format.
  text.FromCString("Paid", kCharSetMac);
  name->SetText(nullptr, text, 0);
  panel->SendMessage(fieldRow->GetControl(), kPropFieldName, 0);
  host->IdleAll(false);
  EXPECT_EQ(field->fieldNumber, 3);
  EXPECT_EQ(field->format, "Paid");
  // Another table: the field number stays where that table has it.
  table->SelectChoice(tableRow->GetControl(), 2, 0);
  panel->SendMessage(tableRow->GetControl(), kPropFieldTable, 0);
  host->IdleAll(false);
  EXPECT_EQ(field->tableNumber, 2);
  EXPECT_EQ(field->fieldNumber, 1) << "table 2 has no third field";
  EXPECT_EQ(panel->GetCommand(kPropFieldName)->GetValueArray()->GetCount(), 2);
  // A table whose fields cannot be shown is refused with a beep.
  const int beeps = DisplayBeepCount();
  table->SelectChoice(tableRow->GetControl(), 3, 0);
  panel->SendMessage(tableRow->GetControl(), kPropFieldTable, 0);
  host->IdleAll(false);
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_EQ(field->tableNumber, 2);
  // Fields of two tables selected: no field list.
  LayoutObject* other = editor->CreateObject(kToolField, TbRect{60, 10, 80, 110});
  editor->SelectOnly(field);
  other->selected = true;
  panel->Refresh();
  EXPECT_EQ(panel->GetCommand(kPropFieldName)->GetValueArray()->GetCount(), 0);
  // Each change was a step.
  ASSERT_TRUE(editor->Undo(true));
  EXPECT_EQ(static_cast<FieldObject*>(Only())->tableNumber, 1);
  EXPECT_EQ(static_cast<FieldObject*>(Only())->fieldNumber, 3);
}

TEST_F(ObjectKindChanges, AChangeThroughTheListIsUndoneAndRedoneAndOneThatChangesNothingIsNoStep) {
  LayoutObject* field = editor->CreateObject(kToolField, TbRect{20, 10, 40, 110});
  field->name = "Amount";
  Select(field);
  EXPECT_FALSE(editor->CanUndo());
  // The left edge typed into its row.
  TruePropertyDisplayer* left = panel->List()->RowOfProperty(kPropLeft);
  ASSERT_TRUE(left && left->Row() > 0);
  VStr<255> text;
  text.FromCString("77", kCharSetMac);
  panel->GetCommand(kPropLeft)->SetText(nullptr, text, 0);
  panel->SendMessage(left->GetControl(), kPropLeft, 0);
  host->IdleAll(false);
  EXPECT_EQ(Only()->bounds.left, 77);
  ASSERT_TRUE(editor->CanUndo());
  EXPECT_EQ(editor->UndoLabel(true), left->GetName());
  // The same value again changes nothing: no second step.
  panel->SendMessage(left->GetControl(), kPropLeft, 0);
  host->IdleAll(false);
  // Then the kind: a second step.
  Select(Only());
  ChooseKind("Variable");
  ASSERT_TRUE(Only()->IsVariable());

  ASSERT_TRUE(editor->Undo(true));
  ASSERT_TRUE(Only() && Only()->IsField()) << "the kind change undone";
  EXPECT_EQ(Only()->bounds.left, 77);
  EXPECT_TRUE(Only()->selected) << "the selection comes back with the objects";
  ASSERT_TRUE(editor->Undo(true));
  EXPECT_EQ(Only()->bounds.left, 10) << "the edge undone";
  EXPECT_EQ(Only()->name, "Amount");
  EXPECT_FALSE(editor->CanUndo()) << "the unchanged value made no step";
  EXPECT_FALSE(editor->Undo(true));

  ASSERT_TRUE(editor->CanRedo());
  ASSERT_TRUE(editor->Undo(false));
  EXPECT_EQ(Only()->bounds.left, 77);
  ASSERT_TRUE(editor->Undo(false));
  EXPECT_TRUE(Only()->IsVariable());
  EXPECT_FALSE(editor->CanRedo());
  // A new change after an undo leaves nothing to redo.
  ASSERT_TRUE(editor->Undo(true));
  panel->Refresh();
  text.FromCString("30", kCharSetMac);
  left = panel->List()->RowOfProperty(kPropLeft);
  panel->GetCommand(kPropLeft)->SetText(nullptr, text, 0);
  panel->SendMessage(left->GetControl(), kPropLeft, 0);
  host->IdleAll(false);
  EXPECT_EQ(Only()->bounds.left, 30);
  EXPECT_FALSE(editor->CanRedo());
  // The form written after the undo is the form as it stands.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(editor->WriteForm(&bytes));
  LayoutEditor stored(0);
  ASSERT_EQ(stored.LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
  stored.SetCurrentPage(1);
  ASSERT_TRUE(stored.GetLayoutObjectAt(-1));
  EXPECT_EQ(stored.GetLayoutObjectAt(-1)->bounds.left, 30);
  EXPECT_TRUE(stored.GetLayoutObjectAt(-1)->IsField());
}

}  // namespace
