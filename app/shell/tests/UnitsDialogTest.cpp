// The form menu's Units: the dialog opens on the form's unit, a radio button clicked chooses points,
// centimetres or inches, and an accepted choice is kept in the form's entry (written into the table's
// form list and the user's settings of the form) while a cancelled one changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/TableForms.h"
#include "design/formeditor/UnitsDialog.h"
#include "language/core/TableDescriptors.h"
#include "tests/DialogProcess.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"

namespace {

// Clicks the objects named once the dialog is open, then accepts or cancels; what it opened with.
class AnsweredUnits : public CUnitsDialog {
 public:
  AnsweredUnits(uint8_t unit, std::vector<std::string> clicks, bool accept)
      : CUnitsDialog(unit), fClicks(std::move(clicks)), fAccept(accept) {}
  bool AfterOpen() override {
    for (const char* name : {"rpoints", "rcentimeters", "rinches"}) openedWith.push_back(GetVariableLong(name));
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    for (const std::string& name : fClicks) ClickObject(name, 0);
    if (fAccept) Accept();
    else Cancel();
  }
  std::vector<int32_t> openedWith;

 private:
  std::vector<std::string> fClicks;
  bool fAccept;
};

class UnitsDialogTest : public DialogProcessFixture {};

TEST_F(UnitsDialogTest, TheDialogOpensOnTheUnitAndAnswersTheOneClicked) {
  const struct {
    const char* what;
    uint8_t unit;
    std::vector<std::string> clicks;
    bool accept;
    std::vector<int32_t> opened;
    uint8_t answer;
  } kCases[] = {
      {"accepted as it opens", kUnitInches, {}, true, {0, 0, 1}, kUnitInches},
      {"centimetres", kUnitPoints, {"rcentimeters"}, true, {1, 0, 0}, kUnitCentimetres},
      {"the last click", kUnitPoints, {"rinches", "rpoints"}, true, {1, 0, 0}, kUnitPoints},
      {"a unit out of range opens on points", 9, {}, true, {1, 0, 0}, kUnitPoints},
  };
  for (const auto& c : kCases) {
    RunWithEvents([&] {
      AnsweredUnits dialog(c.unit, c.clicks, c.accept);
      EXPECT_TRUE(dialog.Open(0, 1)) << c.what;
      EXPECT_EQ(dialog.openedWith, c.opened) << c.what;
      EXPECT_EQ(dialog.Unit(), c.answer) << c.what;
    });
  }
  RunWithEvents([] {
    AnsweredUnits dialog(kUnitPoints, {"rinches"}, false);
    EXPECT_FALSE(dialog.Open(0, 1)) << "cancelled: the editor keeps its unit";
  });
}

TEST(UnitsOfAForm, TheUnitIsKeptInTheFormsEntry) {
  TemporaryStructure structure;
  ASSERT_GT(structure.File(), 0);
  TbHandle table = NewTableDescriptor(1, 1);
  SetFieldType(table, 1, kFieldLong);
  const int16_t list = 41;
  std::memcpy(*table + kDescriptorFieldListNumber, &list, 2);
  SetTableDescriptor(1, table);
  ASSERT_TRUE(StoreTableFormList(list, {FormEntry("Lines", 1)}));
  const std::vector<uint8_t> empty = EmptyFormBytes();
  ASSERT_FALSE(empty.empty());
  ASSERT_TRUE(StoreForm(1, empty));
  {
    LayoutEditor editor(1, 1);
    editor.SetForm(1);
    ASSERT_TRUE(editor.LoadForm());
    EXPECT_EQ(editor.RulerUnit(), kUnitPoints);
    editor.SetRulerUnit(kUnitInches);
    EXPECT_TRUE(editor.Modified());
    editor.SetRulerUnit(7);
    EXPECT_EQ(editor.RulerUnit(), kUnitInches) << "no such unit";
    editor.UpdateTableFormEntry();
    ASSERT_EQ(TableForms(1).size(), 1u);
    EXPECT_EQ(TableForms(1)[0].rulerUnit, kUnitInches);
  }
  DisposeMemHandle(GetTableDescriptor(1));
  ForgetTableDescriptors();
}

}  // namespace
