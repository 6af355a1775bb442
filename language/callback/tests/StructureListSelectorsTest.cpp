// The structure as a dialog's outline list through the entry: built with its filters, read and set
// in table and field numbers, its lines counted and chosen, and disposed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "tests/DialogTestForm.h"
#include "tests/LanguageProcess.h"
#include "tests/NamedFields.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

// Table 1: Name (alpha), Age (long), Lines (a subtable of one alpha field, Line); table 2: Count
// (long) alone.
class StructureLists : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    first = NewTableDescriptor(1, 3);
    NameField(first, 1, "Name", kFieldAlpha);
    NameField(first, 2, "Age", kFieldLong);
    NameField(first, 3, "Lines", kFieldSubtable);
    sub = NewTableDescriptor(0, 1);
    NameField(sub, 1, "Line", kFieldAlpha);
    SetDescriptorSubtable(first, 3, sub);
    second = NewTableDescriptor(2, 1);
    NameField(second, 1, "Count", kFieldLong);
    SetTableDescriptor(1, first);
    SetTableDescriptor(2, second);
  }
  void TearDown() override {
    ForgetTableDescriptors();
    for (TbHandle d : {first, sub, second}) TbDisposeHandle(d);
    LanguageProcessFixture::TearDown();
  }
  // The body in a language process, with a dialog of its own variables.
  void InDialog(const std::function<void()>& body) {
    RunInProcess([&](LanguageTask*) {
      DialogTestForm forms;
      dialog = NewDialogContext(true);
      body();
      DiscardDialogContext(dialog);
    });
  }
  EngineBlock Block(int16_t table = 0) {
    EngineBlock b{};
    b.first = reinterpret_cast<intptr_t>(dialog);
    std::memcpy(b.secondText, "tFields", 8);
    b.table = table;
    return b;
  }
  HierList* Build(int16_t table, const char* filter, bool unsorted) {
    EngineBlock b = Block(table);
    b.second = reinterpret_cast<intptr_t>(filter);
    b.third = unsorted ? 1 : 0;
    VEngine::GetCallBack()(235, &b);
    EXPECT_EQ(b.error, 0);

    return HierListFromReference(uint32_t(GetDialogVariableLong(dialog, "tFields")));
  }
  static std::vector<std::string> Texts(HierItem first) {
    std::vector<std::string> texts;
    for (HierItem item = first; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
      unsigned char text[256];
      GetHierListItemText(item, text);
      std::string line(reinterpret_cast<const char*>(text + 1), text[0]);
      for (const std::string& child : Texts(GetHierListItemChildren(item))) line += " [" + child + "]";
      texts.push_back(line);
    }
    return texts;
  }
  intptr_t Answer(int16_t selector, intptr_t value = 0) {
    EngineBlock b = Block();
    b.second = value;
    VEngine::GetCallBack()(selector, &b);
    return b.second;
  }
  void Dispose() {
    EngineBlock b = Block();
    VEngine::GetCallBack()(236, &b);
  }
  TbHandle first = nullptr, sub = nullptr, second = nullptr;
  DialogContext* dialog = nullptr;
};

TEST_F(StructureLists, TheListHoldsTheTablesWithTheirFieldsAsTheFilterLeavesThem) {
  InDialog([&] {
  struct Case {
    int16_t table;
    const char* filter;
    std::vector<std::string> expected;
    int tables;
  };
  const Case kCases[] = {
      {0, nullptr, {"Name", "Age", "Lines [Line]", "Count"}, 2},
      {1, nullptr, {"Name", "Age", "Lines [Line]"}, 1},
      {0, "\x08", {"Name", "Age", "Count"}, 2},      // kind 7 + 1: subtable fields left out
      {0, "\x0A", {"Name", "Lines [Line]"}, 1},      // kind 9 + 1: no long integers, table 2 left out
  };
  for (const Case& c : kCases) {
    HierList* list = Build(c.table, c.filter, true);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> fields;
    for (HierItem t = list->firstItem; t; t = reinterpret_cast<HierListItem*>(*t)->next)
      for (const std::string& f : Texts(GetHierListItemChildren(t))) fields.push_back(f);
    int tables = 0;
    for (HierItem t = list->firstItem; t; t = reinterpret_cast<HierListItem*>(*t)->next) ++tables;
    EXPECT_EQ(fields, c.expected) << "table " << c.table << " filter " << (c.filter ? int(c.filter[0]) : 0);
    EXPECT_EQ(tables, c.tables) << "table " << c.table;
    Dispose();
    EXPECT_EQ(HierListFromReference(uint32_t(GetDialogVariableLong(dialog, "tFields"))), nullptr);
  }
  });
}

TEST_F(StructureLists, SelectionAndLinesAnswerInTableAndFieldNumbers) {
  InDialog([&] {
  ASSERT_NE(Build(0, nullptr, true), nullptr);
  EngineBlock b = Block();
  VEngine::GetCallBack()(238, &b);
  EXPECT_EQ(b.table, 0);
  EXPECT_EQ(b.field, 0) << "nothing selected";
  EXPECT_EQ(Answer(517), 2) << "the two tables, collapsed";
  struct Case {
    int16_t table, field, error;
  };
  const Case kSelections[] = {{1, 2, 0}, {1, 9, kEngineBadField}, {0, 1, kEngineBadTable}, {2, 1, 0}};
  for (const Case& c : kSelections) {
    b = Block(c.table);
    b.field = c.field;
    VEngine::GetCallBack()(263, &b);
    EXPECT_EQ(b.error, c.error) << c.table << "/" << c.field;
    if (c.error) continue;
    b = Block();
    VEngine::GetCallBack()(238, &b);
    EXPECT_EQ(b.table, c.table);
    EXPECT_EQ(b.field, c.field);
    EXPECT_EQ(b.handle, 0);
  }
  const intptr_t lines = Answer(517);
  EXPECT_GT(lines, 2) << "selecting expanded the tables";
  Answer(529, 3);
  EXPECT_EQ(Answer(528), 3);
  HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(dialog, "tFields")));
  HierItem lines3 = nullptr;
  for (int32_t line = 1; line <= lines; ++line) {
    HierItem item = GetHierListLineItem(list, line);
    unsigned char text[256];
    GetHierListItemText(item, text);
    if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) == "Lines") lines3 = item;
  }
  ASSERT_NE(lines3, nullptr);
  SetHierListItemExpanded(lines3, list, true);
  ASSERT_TRUE(SelectHierListItem(list, GetHierListItemChildren(lines3), true, nullptr));
  b = Block();
  VEngine::GetCallBack()(238, &b);
  EXPECT_EQ(b.table, -1) << "a subtable's field";
  EXPECT_EQ(b.field, 1);
  EXPECT_EQ(b.handle, reinterpret_cast<intptr_t>(sub));
  Dispose();
  SetDialogVariableLong(dialog, "tFields", 12345);
  EXPECT_EQ(Answer(517, 99), 0) << "a variable without a live list";
  EXPECT_EQ(Answer(528, 99), 0);
  });
}

}  // namespace
