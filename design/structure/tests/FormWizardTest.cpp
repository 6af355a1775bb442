// The least form wizard over a structure in a temporary file: a table's first form, a row of label and
// field for each of its fields (a subtable left out), is the table's input and output form; the next
// forms take the next free names, an empty form holds no object, and the explorer's model lists them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/TableForms.h"
#include "design/formwizard/FormWizard.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/DesignToolbarMessages.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/StructureState.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

class FormWizard : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    table = Table("Customers");
    Field(table, "Name", 0);
    Field(table, "Lines", 7);
    Field(table, "City", 0);
  }
  void TearDown() override {
    ReleaseGroupMgr();
    StructureFixture::TearDown();
  }
  // The objects of the stored form's page 1: "label text" or "field n".
  static std::vector<std::string> Objects(int16_t number) {
    TbHandle h = Get1PseudoResource(TbFourCC("FOQ9"), number);
    std::vector<std::string> seen;
    if (!h || !*h) return {"no form"};
    FormPages pages;
    FormHeader header;
    if (ReadStoredFormChunks(reinterpret_cast<const uint8_t*>(*h), TbGetHandleSize(h), nullptr, &pages, &header) != 0)
      return {"unreadable"};
    for (size_t p = 0; p < pages.Count(); ++p)
      for (LayoutObject* o = pages[p].first; o; o = o->next) {
        if (auto* text = dynamic_cast<TextObject*>(o)) seen.push_back("label " + text->text);
        else if (auto* field = dynamic_cast<FieldObject*>(o))
          seen.push_back("field " + std::to_string(field->tableNumber) + ":" + std::to_string(field->fieldNumber));
        else seen.push_back("other");
      }
    return seen;
  }
  int16_t table = 0;
};

TEST_F(FormWizard, ATablesFirstFormHoldsARowForEachFieldAndIsItsInputAndOutputForm) {
  const NewFormResult made = RunFormWizard(table, true);
  ASSERT_GT(made.formNumber, 0);
  EXPECT_EQ(made.name, "Form1");
  EXPECT_EQ(made.position, 1);
  EXPECT_EQ(Objects(made.formNumber),
            (std::vector<std::string>{"label Name:", "field 1:1", "label City:", "field 1:3"}))
      << "the subtable is left out";
  int32_t input = -1, output = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, &input, &output);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].name, "Form1");
  EXPECT_EQ(forms[0].formNumber, made.formNumber);
  EXPECT_EQ(input, 0);
  EXPECT_EQ(output, 0);
}

TEST_F(FormWizard, AnEntryAddedToTheFormListTakesTheGivenNumberAtTheEnd) {
  TableFormEntry extra;
  extra.name = "Extra";
  extra.formNumber = 999;
  uint8_t bytes[kFormListEntrySize];
  WriteTableFormEntry(extra, bytes);
  EXPECT_EQ(AddFormEntry(int16_t(table + 1), bytes, 40), 0) << "no such table";
  ASSERT_GT(RunFormWizard(table, true).formNumber, 0);
  EXPECT_EQ(AddFormEntry(table, bytes, 40), 2);
  int32_t input = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, &input);
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[1].name, "Extra");
  EXPECT_EQ(forms[1].formNumber, 40);
  EXPECT_EQ(input, 0) << "the input form stays the first";
}

TEST_F(FormWizard, LaterFormsTakeTheNextFreeNameAndAnEmptyOneHoldsNothing) {
  const NewFormResult first = RunFormWizard(table, true);
  const NewFormResult empty = RunFormWizard(table, false);
  ASSERT_GT(empty.formNumber, 0);
  EXPECT_NE(empty.formNumber, first.formNumber);
  EXPECT_EQ(empty.name, "Form2");
  EXPECT_TRUE(Objects(empty.formNumber).empty());
  std::string renamed = "Form3";
  ASSERT_TRUE(RenameForm(table, first.formNumber, &renamed));
  EXPECT_EQ(NewFormName(table), "Form4") << "Form3 is taken";
  int32_t input = -1;
  TableForms(table, &input, nullptr);
  EXPECT_EQ(input, 0) << "the first form stays the input form";
  EXPECT_EQ(RunFormWizard(99, true).formNumber, 0) << "no such table";
}

TEST_F(FormWizard, ANewFormOfTheDesignEnvironmentJoinsTheExplorersModel) {
  BuildGroupMgr(true);
  const int16_t number = NewFormOfTable(table, true, false);
  ASSERT_GT(number, 0);
  ObjectQ9* item = TheGroupMgr()->FindByKindAndId(kItemForm, number);
  ASSERT_NE(item, nullptr);
  const unsigned char* name = item->GetNamePtr();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "[Customers]Form1");
  EXPECT_EQ(NewFormOfTable(0, true, false), 0);
}

// New > Form and the toolbar's new form make it for the table current in the structure window, else
// for the first table; a table number the window no longer has falls back to the first as well.
TEST_F(FormWizard, ANewFormGoesToTheStructureWindowsCurrentTableElseTheFirst) {
  const int16_t orders = Table("Orders");
  Field(orders, "Amount", 1);
  EXPECT_EQ(NewFormTable(), 1) << "no table current";
  TableBox current;
  current.table = orders;
  TheStructureView().current = &current;
  EXPECT_EQ(NewFormTable(), orders);
  current.table = 40;
  EXPECT_EQ(NewFormTable(), 1);
  TheStructureView().current = nullptr;
}

}  // namespace
