// The drop-down rows whose choices the editor fills over a real structure: the inherited form's table
// and form, the size reference, a subform's source and forms, a variable's display formats. Each is
// chosen as its drop-down sends it, and lands in the form or the object (or is refused).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbWindows.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VWindow.h"
#include "design/formeditor/tests/PropertyPanelTexts.h"

namespace {

// Drives the property panel of a form editor the way a drop-down does and checks what reaches the
// form's header or the selected object. The fixture builds a structure of two tables and a
// subtable, an editor on a form of table 1, and a panel that reads that editor. A test sets
// objects or header values, selects or refreshes so that the panel sees them, sends a choice by
// position or by text, and compares the model with what the row shows. Descriptors and form lists
// are in place before the editor and the panel are made.
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

class PropertyValueLists : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    // Table 1 (the form's): an alpha and a subtable; table 2: a long integer, with two forms.
    TbHandle first = NewTableDescriptor(1, 2);
    SetFieldType(first, 1, kFieldAlpha);
    SetFieldType(first, 2, kFieldSubtable);
    Name(first, 1, "Title");
    Name(first, 2, "Lines");
    // The subtable, with a form of its own.
    fSubtable = NewTableDescriptor(0, 1);
    const int16_t subList = kSubtableFormList;
    // This number joins a table to its forms: StoreForms files the subtable's list under the same
    // 42. The descriptor is a raw block, so the two bytes are copied to their offset.
    std::memcpy(*fSubtable + kDescriptorFieldListNumber, &subList, 2);
    SetDescriptorSubtable(first, 2, fSubtable);
    SetTableDescriptor(1, first);
    TbHandle second = NewTableDescriptor(2, 1);
    SetFieldType(second, 1, kFieldLong);
    const int16_t list = kFormList;
    std::memcpy(*second + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(2, second);
    StoreForms(kFormList, {"Entry", "Listing"});
    StoreForms(kSubtableFormList, {"Line"});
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
    panel->Refresh();
  }
  void TearDown() override {
    // The host goes first: the panel inside it holds a plain pointer to the editor, and the host
    // itself stands on the window. Reversing these steps would leave views pointing at things
    // already gone.
    delete host;
    TbDisposeWindow(window);
    editor.reset();
    // The handles are fetched and disposed of while the tables can still be looked up; after
    // ForgetTableDescriptors there would be no way to reach them. The subtable has no table number
    // of its own here, so it is released through fSubtable.
    for (int16_t t = 1; t <= 2; ++t) DisposeMemHandle(GetTableDescriptor(t));
    DisposeMemHandle(fSubtable);
    ForgetTableDescriptors();
    fStructure.reset();
  }
  // Writes the field's name into its entry as a length byte and the characters, with no ending
  // zero. Fields count from 1, so field 2 starts one entry size behind the head. The name has to
  // fit its entry.
  static void Name(TbHandle descriptor, int16_t field, const std::string& name) {
    char* entry = *descriptor + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1);
    entry[0] = char(name.size());
    std::memcpy(entry + 1, name.data(), name.size());
  }
  // Builds a form list as the structure keeps it: a head that begins with the count, then one
  // entry of fixed size per name. Forms are numbered from 1 in the order given, so "Entry" is 1
  // and "Listing" 2.
  static void StoreForms(int16_t list, const std::vector<std::string>& names) {
    std::string bytes(kFormListHeadSize, '\0');
    const int16_t count = int16_t(names.size());
    std::memcpy(bytes.data(), &count, 2);
    int16_t number = 1;
    for (const std::string& name : names) {
      TableFormEntry entry;
      entry.name = name;
      entry.formNumber = number++;
      uint8_t raw[kFormListEntrySize];
      WriteTableFormEntry(entry, raw);
      bytes.append(reinterpret_cast<char*>(raw), sizeof raw);
    }
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    // An ASSERT macro needs a function that returns void, and on failure it leaves just this
    // helper; the caller goes on with the test already marked as failed.
    ASSERT_TRUE(AddPseudoResource(h, kTableFormListType, list));
  }
  // Hands the object over to the editor's chain and returns a plain pointer for the test to look
  // at, which the test must not delete. The object is passed as both the first and the last of the
  // chain to insert.
  LayoutObject* Add(std::unique_ptr<LayoutObject> object, const TbRect& bounds, const std::string& name) {
    object->bounds = bounds;
    object->name = name;
    LayoutObject* made = object.release();
    editor->InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
    return made;
  }
  // Null clears the selection, which brings up the rows of the form itself. The refresh makes the
  // panel read the new selection before a test looks at its rows.
  void Select(LayoutObject* object) {
    if (object) editor->SelectOnly(object);
    else editor->SelectAll(false);
    panel->Refresh();
  }
  std::vector<std::string> Choices(int32_t property) { return PanelChoices(panel, property); }
  std::string Shown(int32_t property) { return PanelShown(panel, property); }
  bool RowShown(int32_t property) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    return row && row->Shown() && row->Row() > 0;
  }
  // A choice by its position, as a drop-down of numbers sends it.
  void ChoosePosition(int32_t property, int32_t position) {
    // Positions count from 1, so in a list that opens with "<None>" position 3 is the second real
    // entry. SelectChoice only sets the command; the message that follows makes the panel apply
    // it, and the idle pass comes before the test reads the result.
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    panel->GetCommand(property)->SelectChoice(row->GetControl(), position, 0);
    panel->SendMessage(row->GetControl(), property, 0);
    host->IdleAll(false);
  }
  // A choice by its text, as a drop-down of names sends it.
  void ChooseText(int32_t property, const char* name) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    VStr<255> text;
    text.FromCString(name, kCharSetMac);
    panel->GetCommand(property)->SetText(nullptr, text, 0);
    panel->SendMessage(row->GetControl(), property, 0);
    host->IdleAll(false);
  }

  // Both lists are stored under one resource type, so their numbers must differ; each must equal
  // the number copied into its table's descriptor.
  static constexpr int16_t kFormList = 41, kSubtableFormList = 42;
  TbHandle fSubtable = nullptr;
  std::unique_ptr<TemporaryStructure> fStructure;
  std::unique_ptr<LayoutEditor> editor;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  // Made as a child of host and not deleted on its own in TearDown.
  PropertiesPanel* panel = nullptr;
};

TEST_F(PropertyValueLists, TheInheritedFormIsChosenByItsTableThenAmongThatTablesForms) {
  ASSERT_TRUE(RowShown(kPropInheritedTable) && RowShown(kPropInheritedForm));
  EXPECT_EQ(Choices(kPropInheritedTable).size(), 3u) << "none, then the two tables";
  EXPECT_EQ(Choices(kPropInheritedTable)[0], "<None>");
  // With no table chosen the current choice is "<None>", the first entry, and it counts as 1.
  EXPECT_EQ(panel->GetCommand(kPropInheritedTable)->FindChoiceIndex(nullptr), 1);
  EXPECT_EQ(Choices(kPropInheritedForm), std::vector<std::string>{"<None>"});
  EXPECT_EQ(Shown(kPropInheritedForm), "<None>");

  // The table is the position less one: 3 gives table 2, and further down 2 gives table 1 and 1
  // gives no table.
  ChoosePosition(kPropInheritedTable, 3);
  EXPECT_EQ(editor->Header().inheritedTable, 2);
  EXPECT_EQ(Choices(kPropInheritedForm), (std::vector<std::string>{"<None>", "Entry", "Listing"}));
  ChooseText(kPropInheritedForm, "Listing");
  EXPECT_EQ(editor->Header().inheritedName, "Listing");
  EXPECT_EQ(Shown(kPropInheritedForm), "Listing");
  // A name the table has no form of changes nothing.
  ChooseText(kPropInheritedForm, "Elsewhere");
  EXPECT_EQ(editor->Header().inheritedName, "Listing");

  // Kept in the written form.
  std::vector<uint8_t> bytes;
  // The form is written and loaded into a second editor, so a name held just in memory would not
  // pass.
  ASSERT_TRUE(editor->WriteForm(&bytes));
  LayoutEditor again(0);
  ASSERT_EQ(again.LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
  EXPECT_EQ(again.Header().inheritedTable, 2);
  EXPECT_EQ(again.Header().inheritedName, "Listing");

  // Another table: the form was the old table's.
  ChoosePosition(kPropInheritedTable, 2);
  EXPECT_EQ(editor->Header().inheritedTable, 1);
  EXPECT_TRUE(editor->Header().inheritedName.empty());
  ChoosePosition(kPropInheritedTable, 1);
  EXPECT_EQ(editor->Header().inheritedTable, 0);
  // One undo takes back the last choice alone: the table goes from 0 to 1, not on to the earlier
  // 2.
  EXPECT_TRUE(editor->Undo(true));
  EXPECT_EQ(editor->Header().inheritedTable, 1) << "each choice a step of the history";
}

TEST_F(PropertyValueLists, TheSizeReferenceFollowsTheObjectsIsFixedToThemOrNamesOne) {
  Add(std::make_unique<RectObject>(editor.get()), TbRect{20, 10, 300, 500}, "Frame");
  Add(std::make_unique<OvalObject>(editor.get()), TbRect{0, 0, 40, 40}, "Dot");
  Select(nullptr);
  ASSERT_TRUE(RowShown(kPropSizeReference));
  EXPECT_EQ(Choices(kPropSizeReference), (std::vector<std::string>{"Objects", "Fixed size", "Frame", "Dot"}));
  EXPECT_EQ(Shown(kPropSizeReference), "Objects");

  // A positive size is a fixed one and a negative size a margin. Choosing an object or "Objects"
  // turns 300 by 200 into margins of -20, but leaves 300 by -5 as it is, since only one direction
  // is fixed there.
  static constexpr struct {
    int16_t width, height;
    const char* choice;
    int16_t wantWidth, wantHeight;
    const char* reference;
    const char* why;
  } kCases[] = {
      {300, 200, "Objects", -20, -20, "", "a fixed size gives way to margins"},
      {300, -5, "Objects", 300, -5, "", "not both fixed: both kept"},
      {300, 200, "Dot", -20, -20, "Dot", "an object named"},
      {-5, -5, "Frame", -5, -5, "Frame", "margins kept"},
      {0, 0, "Fixed size", 500, 300, "", "fixed to the objects' extent"},
  };
  for (const auto& c : kCases) {
    // The header is written behind the panel's back, so the refresh below is needed before the
    // choice is sent.
    editor->Header().width = c.width;
    editor->Header().height = c.height;
    // The reference starts as something other than the one about to be chosen, so every case is a
    // real change. The std::string makes this a comparison of characters; two plain literals would
    // compare addresses.
    editor->Header().sizeReference = c.choice == std::string("Frame") ? "" : "Frame";
    panel->Refresh();
    ChooseText(kPropSizeReference, c.choice);
    EXPECT_EQ(editor->Header().width, c.wantWidth) << c.why;
    EXPECT_EQ(editor->Header().height, c.wantHeight) << c.why;
    EXPECT_EQ(editor->Header().sizeReference, c.reference) << c.why;
  }
  // A name no object has is refused.
  ChooseText(kPropSizeReference, "Nowhere");
  // This leans on the last case of the table, which left the form at 500 by 300 without a
  // reference. Those numbers are the right edge of "Frame" and its bottom edge.
  EXPECT_EQ(editor->Header().sizeReference, "");
  EXPECT_EQ(Shown(kPropSizeReference), "Fixed size") << "the fixed size shows as the second choice";
}

TEST_F(PropertyValueLists, AFormWithoutObjectsIsFixedToTheLeastWindow) {
  // A reference that no object bears gives the form a state other than "Fixed size" to start from.
  editor->Header().sizeReference = "Gone";
  panel->Refresh();
  ChooseText(kPropSizeReference, "Fixed size");
  EXPECT_EQ(editor->Header().width, 640);
  EXPECT_EQ(editor->Header().height, 480);
}

TEST_F(PropertyValueLists, ASubformsSourceIsATableOrASubtableAndItsFormsAreThatTablesForms) {
  auto* subform = static_cast<SubFormObject*>(
      Add(std::make_unique<SubFormObject>(editor.get()), TbRect{10, 10, 100, 200}, "Sub"));
  // The names are set before any table is chosen, to show that choosing one drops them both.
  subform->listFormName = "Old";
  subform->detailFormName = "Older";
  Select(subform);
  ASSERT_TRUE(RowShown(kPropSubformTable) && RowShown(kPropListForm) && RowShown(kPropDetailForm));
  const std::vector<std::string> sources = Choices(kPropSubformTable);
  ASSERT_EQ(sources.size(), 4u) << "none, two tables, the form's one subtable";
  EXPECT_EQ(sources[0], "<None>");
  // The subtable's entry carries a prefix that ends in a bracket before the field's name; the test
  // compares the last six characters and leaves the prefix open.
  EXPECT_EQ(sources[3].substr(sources[3].size() - 6), "]Lines");
  EXPECT_EQ(panel->GetCommand(kPropSubformTable)->FindChoiceIndex(nullptr), 1);
  // Without a source the list of forms is wholly empty, unlike the inherited form's list, which
  // still offers "<None>".
  EXPECT_TRUE(Choices(kPropListForm).empty());

  ChoosePosition(kPropSubformTable, 3);
  // The sign tells the two kinds of source apart: a table of the structure is stored negative, a
  // subtable as the positive number of its field. Position 3 gives -2 and position 4 gives 2.
  EXPECT_EQ(subform->tableNumber, -2) << "table 2 of the structure";
  EXPECT_TRUE(subform->listFormName.empty() && subform->detailFormName.empty()) << "the old table's forms";
  EXPECT_EQ(Choices(kPropListForm), (std::vector<std::string>{"Entry", "Listing"}));
  ChooseText(kPropListForm, "Listing");
  ChooseText(kPropDetailForm, "Entry");
  EXPECT_EQ(subform->listFormName, "Listing");
  EXPECT_EQ(subform->detailFormName, "Entry");
  EXPECT_EQ(Shown(kPropDetailForm), "Entry");

  ChoosePosition(kPropSubformTable, 4);
  EXPECT_EQ(subform->tableNumber, 2) << "the subtable of field 2 of the form's table";
  EXPECT_EQ(Choices(kPropDetailForm), std::vector<std::string>{"Line"});
  ChoosePosition(kPropSubformTable, 9);
  EXPECT_EQ(subform->tableNumber, 2) << "a place past the list changes nothing";
}

TEST_F(PropertyValueLists, AVariablesFormatsAreOfferedByItsDataType) {
  auto text = std::make_unique<VarObject>(editor.get());
  text->dataType = kFieldAlpha;
  auto* variable = static_cast<VarObject*>(Add(std::move(text), TbRect{10, 10, 30, 100}, "Phone"));
  Select(variable);
  ASSERT_TRUE(RowShown(kPropAlphaFormat));
  EXPECT_FALSE(RowShown(kPropNumberFormat)) << "a text has no number format";
  const std::vector<std::string> alpha = Choices(kPropAlphaFormat);
  ASSERT_FALSE(alpha.empty());
  EXPECT_EQ(alpha[0], "(###) ###-####");
  ChooseText(kPropAlphaFormat, "(###) ###-####");
  EXPECT_EQ(variable->format, "(###) ###-####");

  // The type is changed directly on the object and the old text format cleared; selecting again
  // makes the panel choose its rows by the new type.
  variable->dataType = kFieldReal;
  variable->format.clear();
  Select(variable);
  ASSERT_TRUE(RowShown(kPropNumberFormat));
  EXPECT_EQ(Choices(kPropNumberFormat).front(), "###,##0");
  ChooseText(kPropNumberFormat, "###,##0.00");
  EXPECT_EQ(variable->format, "###,##0.00");
}

}  // namespace
