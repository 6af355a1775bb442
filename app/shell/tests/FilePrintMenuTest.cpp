// File > Print of the application's menu prints the default table's selection through its output
// form: the people of a real data file land on the PDF page, one detail square each, with the
// breaks of their towns.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "app/shell/AppShellState.h"
#include "app/shell/PrintFormChooser.h"
#include "language/commands/CommandProcessState.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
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

constexpr int16_t kPlainForm = 51;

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

  // A second form of the table: one square in the detail's column in a 30-pixel detail.
  void StorePlainForm() {
    FormBytes f;
    f.Head(1);
    Square(f, kDetailSquare, 0);
    f.End();
    Replace(kFormResourceType, kPlainForm, f.bytes);
    TableFormEntry output, plain;
    output.name = "Output";
    output.formNumber = kOutputForm;
    output.breakCount = 2;
    output.markers[kMarkerHeader] = kHeader;
    output.markers[kMarkerDetail] = kDetail;
    output.markers[kMarkerFirstBreak] = kBreak1;
    output.markers[kMarkerFirstBreak + 1] = kBreak2;
    output.markers[kMarkerFooter] = kFooter;
    plain.name = "Plain";
    plain.formNumber = kPlainForm;
    plain.breakCount = 0;
    plain.markers[kMarkerDetail] = 30;
    plain.markers[kMarkerFooter] = 30;
    std::vector<uint8_t> list{2, 0, 1, 0, 1, 0};  // two forms, the first the input and the output form
    for (const TableFormEntry* e : {&output, &plain}) {
      uint8_t bytes[kFormListEntrySize];
      WriteTableFormEntry(*e, bytes);
      list.insert(list.end(), bytes, bytes + kFormListEntrySize);
    }
    Replace(kTableFormListType, kFormList, list);
  }

  using Step = std::function<bool()>;
  // File > Print in a process of its own, the steps taken one by one while the chooser is in front.
  void ChoosePrint(bool* chosen, std::vector<Step> steps) {
    const int16_t n = Spawn([chosen](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "fill"), &started);
      *chosen = DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationPrintItem);
    });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (next < steps.size() && Dialog() && TbFrontWindow() == GetDialogWindow(Dialog()) &&
          DisplayPendingInputCount() == 0 && !TbEventAvail(kTbEveryEvent, nullptr) && steps[next]())
        ++next;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the print did not end; steps done: " << next;
    EXPECT_EQ(next, steps.size());
  }
  static DialogContext* Dialog() { return OpenPrintFormChooser(); }
  static HierList* List() { return HierListFromReference(uint32_t(GetDialogVariableLong(Dialog(), "lfield"))); }
  static std::vector<std::string> Listed() {
    std::vector<std::string> shown;
    for (HierItem item = List() ? List()->firstItem : nullptr; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
      unsigned char text[256] = {0};
      GetHierListItemText(item, text);
      shown.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    return shown;
  }
  static Step Click(const char* variable) {
    return [variable] {
      VFormObject* object = static_cast<VFormContext*>(Dialog()->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  static Step ClickRow(int32_t line) {
    return [line] {
      TbRect row{};
      HierList* list = List();
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      InjectClickInFrontWindow(row);
      return true;
    };
  }
};

TEST_F(FilePrintMenuTest, PrintPrintsTheDefaultTablesSelectionThroughTheFormChosen) {
  std::vector<std::string> lines = People({{"Ann", 30}, {"Bob", 20}, {"Cid", 5}}, {"Oslo", "Oslo", "Rome"});
  lines.push_back("%DEFAULT TABLE%([1])");
  Method("fill", lines, 2);
  bool chosen = false;
  ChoosePrint(&chosen, {Click("bOk")});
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

// The chooser lists the table's forms by name, the default input and output form marked; the form
// clicked prints (its one square in the detail's column, once per record at 30 pixels), and the
// process's output form is the earlier one again afterwards. Cancelled, nothing prints.
TEST_F(FilePrintMenuTest, TheFormChosenPrintsAndTheOutputFormIsPutBack) {
  StorePlainForm();
  std::vector<std::string> lines = People({{"Ann", 30}, {"Bob", 20}, {"Cid", 5}}, {"Oslo", "Oslo", "Rome"});
  lines.push_back("%DEFAULT TABLE%([1])");
  Method("fill", lines, 2);
  bool chosen = false;
  ChoosePrint(&chosen, {[] {
                          EXPECT_EQ(Listed(), (std::vector<std::string>{"Output", "Plain"}));
                          HierList* list = List();
                          HierItem first = list ? list->firstItem : nullptr;
                          EXPECT_TRUE(first && reinterpret_cast<HierListItem*>(*first)->annotation == 'B')
                              << "the default input and output form";
                          EXPECT_TRUE(first && GetHierListSelectedItem(list) == first) << "the output form chosen first";
                          return true;
                        },
                        ClickRow(2), Click("bOk")});
  EXPECT_TRUE(chosen);
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  ExpectTops(RedRuns(page, kDetailSquare), {kMarginTop + 2, kMarginTop + 32, kMarginTop + 62}, "plain form's detail");
  EXPECT_EQ(CommandState().Table(kPeople).outputForm.formNumber, 0) << "the output form put back";
  std::filesystem::remove(Pdf());
  ChoosePrint(&chosen, {ClickRow(2), Click("bCancel")});
  EXPECT_EQ(PageCount(), -1) << "cancelled: no PDF";
}

// The menus' own process has no default table: File > Print then prints the table of the input form in
// front of the user, and with neither nothing is printed.
TEST_F(FilePrintMenuTest, WithoutADefaultTablePrintPrintsTheInputFormsTable) {
  Method("fill", People({{"Ann", 30}, {"Bob", 20}, {"Cid", 5}}, {"Oslo", "Oslo", "Rome"}), 2);
  SetAlertsAllowed(false);  // the nothing-to-print alert is a line on the standard error
  for (const int16_t inputFormTable : {int16_t(0), int16_t(1)}) {
    CurrentAppShellState().inputForm.table = inputFormTable;
    bool chosen = false;
    ChoosePrint(&chosen, inputFormTable ? std::vector<Step>{Click("bOk")} : std::vector<Step>{});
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
