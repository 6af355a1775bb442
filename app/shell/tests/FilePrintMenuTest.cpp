// File > Print of the application's menu prints the default table's selection through its output
// form: the people of a real data file land on the PDF page, one detail square each, with the
// breaks of their towns.
#include <gtest/gtest.h>

#include "app/shell/AppShellState.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelEditor.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "tests/DialogClicks.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbWindows.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// The shell's tests start the program's hooks alone; the structure files, the command syntax and the
// looks the form is drawn in are made here.
class FilePrintMenuTest : public PrintFixture {
 protected:
  void SetUp() override {
    InitPseudoResources();
    shipped_syntax::Prepare();
    CreateLookManager();
    PrintFixture::SetUp();
  }
  void TearDown() override {
    PrintFixture::TearDown();
    DisposeLookManager();
  }
};

TEST_F(FilePrintMenuTest, PrintPrintsTheDefaultTablesSelectionThroughItsOutputForm) {
  std::vector<std::string> lines = People({{"Ann", 30}, {"Bob", 20}, {"Cid", 5}}, {"Oslo", "Oslo", "Rome"});
  lines.push_back("%DEFAULT TABLE%([1])");
  Method("fill", lines, 2);
  bool chosen = false;
  RunInProcess([&chosen](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "fill"), &started);
    chosen = DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationPrintItem);
  });
  EXPECT_TRUE(chosen);
  ASSERT_EQ(PageCount(), 1) << "the job's PDF";
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  auto at = [](int position, const AreaSquare& s) { return kMarginTop + position + s.top; };
  // Ann, Bob | Oslo's break | Cid | Rome's break.
  ExpectTops(RedRuns(page, kDetailSquare), {at(40, kDetailSquare), at(60, kDetailSquare), at(110, kDetailSquare)},
             "detail");
  ExpectTops(RedRuns(page, kBreakSquare), {at(80, kBreakSquare), at(130, kBreakSquare)}, "break");
  EXPECT_NE(Text(1).find("Sub 50 level 1"), std::string::npos) << Text(1);
}

// The menus' own process has no default table: File > Print then prints the table of the input form in
// front of the user, and with neither nothing is printed.
TEST_F(FilePrintMenuTest, WithoutADefaultTablePrintPrintsTheInputFormsTable) {
  Method("fill", People({{"Ann", 30}, {"Bob", 20}, {"Cid", 5}}, {"Oslo", "Oslo", "Rome"}), 2);
  SetAlertsAllowed(false);  // the nothing-to-print alert is a line on the standard error
  for (const int16_t inputFormTable : {int16_t(0), int16_t(1)}) {
    CurrentAppShellState().inputForm.table = inputFormTable;
    RunInProcess([](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "fill"), &started);
      DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationPrintItem);
    });
    EXPECT_EQ(PageCount(), inputFormTable ? 1 : -1) << "input form's table " << inputFormTable << " (-1: no PDF)";
  }
  CurrentAppShellState().inputForm.table = 0;
}

// File > Labels opens the label editor, and accepted (Return) prints the same selection as labels of
// the program's label: a 2 x 3 sheet of 180 x 72
// points from margins of 36 and 45 points, one red 24-point square 12 across and 6 down in each
// label; three people fill the first row and the first cell of the second (a point is 4/3 pixel).
TEST_F(FilePrintMenuTest, LabelsPrintsTheDefaultTablesSelectionAsLabels) {
  std::vector<std::string> lines = People({{"Ann", 30}, {"Bob", 20}, {"Cid", 5}}, {"Oslo", "Oslo", "Rome"});
  lines.push_back("%DEFAULT TABLE%([1])");
  Method("fill", lines, 2);
  NewLabelRecord();
  LabelRecord& label = *ProgramLabel();
  label.leftMargin = 36;
  label.topMargin = 45;
  label.labelWidth = 180;
  label.labelHeight = 72;
  label.labelsAcross = 2;
  label.labelsDown = 3;
  LabelObject square;
  square.kind = kLabelRectangle;
  square.bounds = TbRect{6, 12, 30, 36};
  square.fillColor = 2;  // red
  label.objects.push_back(square);
  bool chosen = false, ended = false;
  const int16_t n = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "fill"), &started);
    chosen = DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationLabelsItem);
    ended = true;
  });
  ASSERT_GT(n, 0);
  bool accepted = false;
  for (int i = 0; i < 20000 && !ended; ++i) {
    RunSchedulerPass(true);
    TbWindowPtr editor = CurrentFormsPrintingState().labelEditor.window;
    if (!accepted && editor && TbFrontWindow() == editor && DisplayPendingInputCount() == 0) {
      VFormObject* print = LabelEditorDialog()->form->FindFormObjectByVariable("b_LabelsPrint");
      ASSERT_NE(print, nullptr);
      const ObjectRect r = print->GetRecord()->rect;
      PostDialogClick(LabelEditorDialog(), int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
      accepted = true;
    }
  }
  EXPECT_TRUE(accepted) << "the label editor opened";
  EXPECT_TRUE(chosen);
  ASSERT_EQ(PageCount(), 1) << "the job's PDF";
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  // Cells at 36 and 216 points across, 45 and 117 down; the squares 12 and 6 points inside them.
  const AreaSquare left{"left column", int16_t((36 + 12) * 4 / 3 - kMarginLeft), 0};
  const AreaSquare right{"right column", int16_t((216 + 12) * 4 / 3 - kMarginLeft), 0};
  ExpectTops(RedRuns(page, left), {(45 + 6) * 4 / 3, (117 + 6) * 4 / 3}, "left column");
  ExpectTops(RedRuns(page, right), {(45 + 6) * 4 / 3}, "right column");
}

}  // namespace
