// The quick-report editor run in a language process on the headless screen over a real table and
// driven as a user drives it: fields dragged from the area's field list into the grid, a sort on the
// first column, the salary's sum on its subtotal and grand-total lines, texts typed into the cell
// entry, a border and a page break after each city set in their dialogs, the report saved as a
// document, previewed, printed into a PDF that pdftotext reads back, and, in a second opening, started
// from the table's last report, emptied and the document opened again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "forms/printing/PrintJobs.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "forms/printing/PrintPreview.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "platform/display/DisplayScreen.h"
#include "services/quickreport/CQRBreakSpacingDialog.h"
#include "services/quickreport/CQRCellBorderDialog.h"
#include "services/quickreport/CQRHeadersFootersDialog.h"
#include "services/quickreport/CQR_AutoFormatDialog.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "language/commands/CommandProcessState.h"
#include "language/core/LanguageTask.h"
#include "language/core/ProcessEndServices.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Data_Ref.h"
#include "services/quickreport/CQR_BuilderView.h"
#include "services/quickreport/CQR_BuilderXView.h"
#include "services/quickreport/CQR_VFrameTextEdit.h"
#include "services/quickreport/CQuickReportDialog.h"
#include "services/quickreport/QuickReportState.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/views/VClic.h"
#include "toolbox/system/ColorDialogServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VControl.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VMenuToolBar.h"
#include "toolbox/views/VToolBar.h"
#include "toolbox/views/VViewScroller.h"

namespace {

std::string gAnswerPath;

TbOSErr AnswerWithThePath(const FileDialogRequest&, FileDialogAnswer* answer) {
  answer->path = gAnswerPath;
  return 0;
}

class QuickReportEditorTest : public QuickReportFixture {
 protected:
  void SetUp() override {
    QuickReportFixture::SetUp();
    SetAlertsAllowed(false);
    InstallHook<FileDialogServices>(FileDialogServices{.runSaveDialog = AnswerWithThePath,
                                                       .runOpenDialog = AnswerWithThePath});
  }
  void TearDown() override {
    InstallHook<FileDialogServices>(FileDialogServices{});
    QuickReportFixture::TearDown();
  }

  static CQuickReportDialog* Editor() { return RunningQuickReportEditor(); }
  static CQR_BuilderListView& View() { return *Editor()->Area()->ListView(); }
  static CQR_Document& Report() { return Editor()->Area()->Report(); }
  static ObjectRect ObjectOf(const char* variable) {
    DialogContext* d = Editor() ? Editor()->GetContext() : nullptr;
    VFormObject* o = d && d->form ? d->form->FindFormObjectByVariable(variable) : nullptr;
    return o ? o->GetRecord()->rect : ObjectRect{};
  }
  static DisplayPoint Global(int32_t v, int32_t h) {
    const TbPoint at = DialogPointToGlobal(Editor()->GetContext(), int16_t(v), int16_t(h));
    return DisplayPoint{.v = at.v, .h = at.h};
  }
  // A point of the area's editing surface (inside its toolbars), in the surface's own coordinates.
  static DisplayPoint InArea(int32_t x, int32_t y) {
    const CQR_BuilderView* surface = Editor()->Area()->Surface();
    return Global(surface->GetWindowY() + y, surface->GetWindowX() + x);
  }
  // The button of the area's toolbars that sends the command.
  static VControl* BarButton(int32_t command) {
    for (uint8_t side = 0; side <= 4; ++side)
      for (VToolBar* bar : Editor()->Area()->SideList(side))
        for (int32_t i = 1; i <= bar->CountChildren(); ++i)
          if (auto* c = dynamic_cast<VControl*>(bar->GetChild(i)); c && c->GetCommandNumber() == command) return c;
    return nullptr;
  }
  // The middle of a grid cell.
  static DisplayPoint Cell(int32_t column, int32_t row) {
    CQR_BLVColumnArray& g = View().Grid();
    return InArea(CQR_BuilderListView::kGridLeft + g.WidthBefore(column) + g.Width(column) / 2,
                  View().GridTop() + g.HeightBefore(row) + g.Height(row) / 2);
  }
  static CQR_BuilderXView& XView() { return *Editor()->Area()->XView(); }
  // The middle of a cell of the cross table.
  static DisplayPoint XCell(int32_t index) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    XView().CellRect(index, &x, &y, &w, &h);
    return InArea(x + w / 2, y + h / 2);
  }
  static std::string ReferenceName(int32_t column) {
    VText name;
    if (CQR_Data_Ref* ref = Report().ReferenceOfColumn(column)) ref->DisplayName(name, kPeople, false);
    return QRCellString(name);
  }
  static void MenuKeys(int downs) {
    for (int k = 0; k < downs; ++k) {
      DisplayInjectKeyDown(0x1F, 0x7D);
      DisplayInjectKeyUp(0x1F, 0x7D);
    }
    DisplayInjectKeyDown(0x0D, 0x24);
    DisplayInjectKeyUp(0x0D, 0x24);
  }
  static DisplayPoint FieldLine(int16_t field) {
    return InArea(40, CQR_BuilderListView::kFieldListTop + (field - 1) * CQR_BuilderListView::kFieldLineHeight + 8);
  }
  static void Click(DisplayPoint at) {
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }
  // A button of the form, or of the toolbars by the name the form's buttons had.
  static void Press(const char* button) {
    static const std::map<std::string, int32_t> kOnBars = {
        {"b_Sum", 506},     {"b_Borders", 2609}, {"b_Spacing", 2610}, {"b_Save", 2002},
        {"b_Preview", 2007}, {"b_Print", 2008},  {"b_New", 2000},     {"b_Open", 2001},
        {"b_Headers", 2005}, {"b_Format", 2611}};
    if (auto it = kOnBars.find(button); it != kOnBars.end()) {
      VControl* c = BarButton(it->second);
      ASSERT_NE(c, nullptr) << button;
      Click(Global(c->GetWindowY() + c->GetHeight() / 2, c->GetWindowX() + c->GetWidth() / 2));
      return;
    }
    const ObjectRect r = ObjectOf(button);
    ASSERT_GT(r.bottom, r.top) << button;
    Click(Global((r.top + r.bottom) / 2, (r.left + r.right) / 2));
  }
  // A button of another dialog of the editor, by its variable.
  static void PressIn(VDialQ9* dialog, const char* button, int16_t down = -1) {
    DialogContext* d = dialog->GetContext();
    VFormObject* o = d && d->form ? d->form->FindFormObjectByVariable(button) : nullptr;
    ASSERT_NE(o, nullptr) << button;
    const ObjectRect r = o->GetRecord()->rect;
    // At the middle, or that far down from the object's top.
    const int16_t v = down < 0 ? int16_t((r.top + r.bottom) / 2) : int16_t(r.top + down);
    const TbPoint at = DialogPointToGlobal(d, v, int16_t((r.left + r.right) / 2));
    Click(DisplayPoint{.v = at.v, .h = at.h});
  }
  static bool TitleHasOnlyABottomLine() {
    const CQR_CellBorders* b = Report().Border(1, -1);
    if (!b) return false;
    // One cell's inner lines are not offered and stay as they were.
    for (int32_t side : {CQR_CellBorders::kLeft, CQR_CellBorders::kRight, CQR_CellBorders::kTop, CQR_CellBorders::kBottom})
      if (IsDrawn((*b)[side]) != (side == CQR_CellBorders::kBottom ? 1 : 0)) return false;
    return true;
  }
  static void Type(const std::string& text) {
    for (char c : text) DisplayInjectKeyDown(uint8_t(c), 0);
  }

  struct Step {
    std::function<void()> act;
    std::function<bool()> done;
    const char* what;
  };
  // Opens the editor on the people in a process; the steps act in turn once it is open, each waiting
  // until the screen's input is taken and its condition holds. True when the dialog was accepted.
  int16_t fEditorProcess = 0;
  // The menu-selection value of the editor's process, -1 without one.
  int32_t EditorMenuChoice() const {
    CommandProcessState* state = CommandStateOf(LanguageTaskOfProcess(fEditorProcess));
    return state ? state->chosenMenuItem : -1;
  }
  // before runs in the editor's process before the editor opens, after once it has closed.
  bool RunEditor(const std::vector<Step>& steps, const std::function<void()>& after = {},
                 const std::function<void()>& before = {}) {
    bool refused = true, ended = false;
    const int16_t n = Spawn([&](LanguageTask*) {
      if (before) before();
      SelectEveryRecord(kPeople);
      // The client program edits a table's report, the server program only an area's; the fixture's
      // data file is the server program's own, which it is again once the editor is open.
      SetProgramIsServer(false);
      OpenQuickReportEditor(kPeople, false, &refused, 1, 1, 1, 1);
      if (after) after();
      ended = true;
    });
    EXPECT_GT(n, 0);
    fEditorProcess = n;
    EXPECT_TRUE(Pass([] { return Editor() && Editor()->GetNativeWindow() && TbFrontWindow() == Editor()->GetNativeWindow(); }))
        << "the editor opens in front";
    SetProgramIsServer(true);
    for (const Step& s : steps) {
      if (!Editor()) break;
      s.act();
      int passes = 0;
      while (passes++ < 3000 && !(DisplayPendingInputCount() == 0 && s.done())) RunSchedulerPass(true);
      EXPECT_TRUE(s.done()) << s.what;
    }
    EXPECT_TRUE(Pass([&] { return ended; })) << "the editor ends";
    return !refused;
  }
  // A field dragged from the list to a point of the area.
  static std::vector<Step> Drag(int16_t field, std::function<DisplayPoint()> to, std::function<bool()> done,
                                const char* what) {
    return {{[field] { DisplayInjectMouseDown(FieldLine(field)); }, [] { return true; }, "the press on the field"},
            {[to] { DisplayMoveMouse(to()); }, [] { return true; }, "the move over the grid"},
            {[to] { DisplayInjectMouseUp(to()); }, done, what}};
  }

  static std::string PdfText(const std::string& pdf) {
    std::string text;
    if (FILE* pipe = popen(("pdftotext -layout " + pdf + " - 2>/dev/null").c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
      pclose(pipe);
    }
    return text;
  }
};

TEST_F(QuickReportEditorTest, AReportBuiltByMouseAndKeysPrintsItsSumsAndReopensFromItsDocument) {
  FillPeople(40, 11, {"Ann", "Bob", "Cid"}, {"Lyon", "Oslo", "Rome"});
  const std::string pdf = Path("editor.pdf");
  const std::string document = Path("people.q9qr");
  SetPrintOutputFile(pdf);
  std::vector<Step> steps;
  auto add = [&](std::vector<Step> more) { steps.insert(steps.end(), more.begin(), more.end()); };
  add(Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City becomes a column"));
  // Past the last column's right edge: an insertion after it.
  add(Drag(kSalary, [] {
        CQR_BLVColumnArray& g = View().Grid();
        return InArea(CQR_BuilderListView::kGridLeft + g.WidthBefore(g.ColumnCount()) + 20,
                      View().GridTop() + g.Height(0) / 2);
      },
      [] { return Report().ColumnCount() == 2; }, "Salary goes after it"));
  add({{[] { Click(Cell(1, 0)); }, [] { return View().Selection().left == 1 && View().Selection().top == 0; },
        "the reference cell selects the City column"},
       {[] { Press("b_SortUp"); }, [] { return Report().SortOrder() == std::vector<int16_t>{1}; }, "sorted on City"},
       {[] { Click(Cell(2, 3)); }, [] { return View().Selection().left == 2 && View().Selection().top == 3; },
        "the salary's subtotal cell"},
       {[] { Press("b_Sum"); }, [] { return Report().GetBreakOperations(1, 0) == kQRSum; }, "its sum"},
       {[] { Click(Cell(2, 4)); }, [] { return View().Selection().top == 4; }, "the grand-total cell"},
       {[] { Press("b_Sum"); }, [] { return Report().GetBreakOperations(1, 1) == kQRSum; }, "its sum"},
       {[] { Click(Cell(2, 1)); }, [] { return View().SelectedText() == "Salary"; }, "the salary's title"},
       {[] {
          const ObjectRect e = ObjectOf("nqr_text");
          Click(Global((e.top + e.bottom) / 2, e.right - 4));
          for (int k = 0; k < 6; ++k) DisplayInjectKeyDown(8, 0x33);
          Type("Pay");
        },
        [] { return true; }, "the title typed"},
       {[] { Press("b_SetText"); },
        [] {
          VText title;
          Report().GetTitle(1, title);
          return title.GetLength() == 3;
        },
        "Set gives the column its title"},
       {[] { Click(Cell(1, 3)); }, [] { return View().Selection().left == 1 && View().Selection().top == 3; },
        "the city's subtotal cell"},
       {[] {
          const ObjectRect e = ObjectOf("nqr_text");
          Click(Global((e.top + e.bottom) / 2, e.right - 4));
          Type("Total #");
        },
        [] { return true; }, "the break text typed"},
       {[] { Press("b_SetText"); }, [] { return View().CellText(1, 3) == "Total #"; }, "the break text set"},
       {[] { Click(Cell(2, 1)); }, [] { return View().SelectedText() == "Pay"; }, "the title again"},
       {[] { Press("b_Borders"); }, [] { return RunningBorderDialog() != nullptr; }, "Borders opens its dialog"},
       {[] { PressIn(RunningBorderDialog(), "bNone"); }, [] { return IsDrawn(RunningBorderDialog()->Shown()[CQR_CellBorders::kTop]) == 0; },
        "None takes every line off"},
       {[] { PressIn(RunningBorderDialog(), "vChooser", 3 * 20 + 10); },
        [] { return RunningBorderDialog()->Chooser() && RunningBorderDialog()->Chooser()->SelectedItem() == 4; },
        "the chooser's fourth item, a one-point line"},
       {[] { PressIn(RunningBorderDialog(), "chkBottom"); },
        [] {
          const CQRCellBorderDialog* d = RunningBorderDialog();
          return d->Shown()[CQR_CellBorders::kBottom].kind == kQROnePointLine && d->Viewer() &&
                 d->Viewer()->Borders()[CQR_CellBorders::kBottom].kind == kQROnePointLine &&
                 IsDrawn(d->Viewer()->Borders()[CQR_CellBorders::kTop]) == 0;
        },
        "the bottom line on, in the chooser's kind, and the preview shows it alone"},
       {[] { PressIn(RunningBorderDialog(), "bOK"); }, [] { return RunningBorderDialog() == nullptr && TitleHasOnlyABottomLine(); },
        "OK gives the title its bottom line alone of the outer four"},
       {[] { Click(Cell(0, 3)); }, [] { return View().Selection().left == 0 && View().Selection().top == 3; },
        "the header cell selects the subtotal line"},
       {[] { Press("b_Spacing"); }, [] { return RunningBreakSpacingDialog() != nullptr; }, "Spacing opens its dialog"},
       {[] { PressIn(RunningBreakSpacingDialog(), "rPageBreak"); },
        [] { return RunningBreakSpacingDialog()->ValueOfChoices() == kQRPageBreakSpacing; }, "a page break chosen"},
       {[] { PressIn(RunningBreakSpacingDialog(), "bOK"); },
        [] { return RunningBreakSpacingDialog() == nullptr && Report().GetBreakSpacing(0) == kQRPageBreakSpacing; },
        "OK gives the city's break its page break"},
       {[document] {
          gAnswerPath = document;
          Press("b_Save");
        },
        [document] { return Report().DocumentPath() == document && !Report().Modified(); }, "saved as a document"},
       {[] { Press("b_Preview"); }, [] { return PrintPreviewDialog() != nullptr; }, "Preview shows the report's page"},
       {[] {
          VFormObject* stop = PrintPreviewDialog()->form->FindFormObjectByVariable("b2");
          ASSERT_NE(stop, nullptr);
          const ObjectRect r = stop->GetRecord()->rect;
          const TbPoint at =
              DialogPointToGlobal(PrintPreviewDialog(), int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
          Click(DisplayPoint{.v = at.v, .h = at.h});
        },
        [] { return PrintPreviewDialog() == nullptr; }, "Stop ends the preview"},
       {[] { Press("b_Print"); }, [pdf] { return std::ifstream(pdf).good(); }, "printed"},
       {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}});
  EXPECT_TRUE(RunEditor(steps));

  const std::string text = PdfText(pdf);
  ASSERT_FALSE(text.empty()) << "no PDF at " << pdf;
  EXPECT_NE(text.find("Pay"), std::string::npos) << text;
  const auto sums = Query("SELECT city, printf('%.2f', SUM(salary)) FROM people GROUP BY city");
  ASSERT_EQ(sums.size(), 3u);
  for (const auto& row : sums) {
    const size_t at = text.find("Total " + row[0]);
    ASSERT_NE(at, std::string::npos) << row[0] << "\n" << text;
    std::string line = text.substr(at, text.find('\n', at) - at);
    const size_t number = line.find_first_of("0123456789");
    ASSERT_NE(number, std::string::npos) << line;
    std::string digits = line.substr(number);
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    EXPECT_TRUE(Near(digits, row[1])) << line << " against " << row[1];
  }

  // The second opening starts from the report left by the first; New empties it and Open reads the
  // document back.
  steps = {{[] {}, [] { return Report().ColumnCount() == 2 && Report().SortOrder().size() == 1; },
            "the table's last report"},
           {[] { Press("b_New"); }, [] { return Report().ColumnCount() == 0; }, "New empties the report"},
           {[document] {
              gAnswerPath = document;
              Press("b_Open");
            },
            [] {
              return Report().ColumnCount() == 2 && Report().SortOrder() == std::vector<int16_t>{1} &&
                     Report().GetBreakOperations(1, 0) == kQRSum && View().CellText(2, 1) == "Pay" &&
                     TitleHasOnlyABottomLine() && Report().GetBreakSpacing(0) == kQRPageBreakSpacing;
            },
            "Open reads the document back"},
           {[] { Press("bCancel"); }, [] { return Editor() == nullptr; }, "Cancel closes it"}};
  bool kept = false;
  EXPECT_FALSE(RunEditor(steps, [&] { kept = !ProcessTableReportState(kPeople).lastReport.empty(); })) << "cancelled";
  EXPECT_TRUE(kept) << "the process keeps the table's last report";
  EXPECT_EQ(CurrentQuickReportState().processTables.count(fEditorProcess), 1u);
  // What a language process's end releases (the fixture's processes end without it).
  ReleaseDatabaseStateOfProcess(fEditorProcess);
  EXPECT_EQ(CurrentQuickReportState().processTables.count(fEditorProcess), 0u) << "and lets it go when it ends";
}

// A cell clicked while it is the selection is typed over in place: the keys reach the area's entry,
// which opens with the cell's text and style; a tab or a click elsewhere writes the text into the cell.
TEST_F(QuickReportEditorTest, ACellClickedAgainIsTypedOverInPlace) {
  FillPeople(6, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  auto editor = [] { return Editor()->Area()->Surface()->Editor(); };
  auto style = [&](int16_t (VFrameTextEdit::*get)(int16_t*, int16_t)) {
    int16_t on = 0;
    (editor()->*get)(&on, 0);
    return on != 0;
  };
  std::vector<Step> steps = Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City");
  const std::vector<Step> more = {
      {[] {
         CQR_FontInfo font;
         Report().GetFont(0, 0, font);
         font.style = 1 | 4;
         Report().SetFont(0, 0, font);
         Click(Cell(1, 1));
       },
       [] { return View().Selection().IsOneCell(1, 1) && !Editor()->Area()->IsEditingCell(); },
       "the first click selects the title"},
      {[] { Click(Cell(1, 1)); },
       [&] {
         return Editor()->Area()->IsEditingCell() && editor()->IsVisible() && style(&VFrameTextEdit::GetBold) &&
                style(&VFrameTextEdit::GetUnderline) && !style(&VFrameTextEdit::GetItalic);
       },
       "the second opens the entry, bold and underlined as the title"},
      {[] {
         VFormObject* area = Editor()->GetContext()->form->FindFormObjectByVariable("nqr_area");
         ASSERT_NE(area, nullptr);
         EXPECT_TRUE(area->IsFocusObject()) << "the form gives the area the keys";
         Type("Town");
       }, [] { return View().CellText(1, 1) == "Town"; },
       "the typed text replaces the whole title as it is typed"},
      {[] { DisplayInjectKeyDown(9, 0); },
       [] { return !Editor()->Area()->IsEditingCell() && View().CellText(1, 1) == "Town" && Report().Modified(); },
       "the tab ends the edit, the title kept"},
      {[] { Click(Cell(1, 3)); }, [] { return View().Selection().IsOneCell(1, 3); }, "the break cell selected"},
      {[] { Click(Cell(1, 3)); },
       [&] {
         return Editor()->Area()->IsEditingCell() && !style(&VFrameTextEdit::GetBold) &&
                !style(&VFrameTextEdit::GetUnderline);
       },
       "its entry opens plain"},
      {[] { Type("By #"); }, [] { return true; }, "the break text typed"},
      {[] {
         CQR_VFrameTextEdit* e = Editor()->Area()->Surface()->Editor();
         const DisplayPoint at = InArea(e->GetX() + 4, e->GetY() + 4);
         DisplayInjectMouseDown(at, kDisplayControlKey);  // a control-click is the context click
         DisplayInjectMouseUp(at, kDisplayControlKey);
       },
       [] { return Editor()->Area()->IsEditingCell() && View().Selection().IsOneCell(1, 3); },
       "a right click in the entry leaves the edit and the selection as they were"},
      {[] { Click(Cell(1, 1)); },
       [] {
         return !Editor()->Area()->IsEditingCell() && View().CellText(1, 3) == "By #" &&
                View().Selection().IsOneCell(1, 1);
       },
       "a click on another cell ends the edit and selects that cell"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));
}

// Each surface is a scrolled view in its own scroller: the entry's changes are written into the cell
// at the next idle pass, once for any number of them; a cell out of sight is scrolled into sight when
// it is typed over, and a scroll ends the edit with what was written kept. The cross table's scroller
// takes the list's place when the report becomes a cross table.
TEST_F(QuickReportEditorTest, TheSurfacesScrollAndCommitTheirEntryAtTheNextIdlePass) {
  FillPeople(4, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  std::vector<Step> steps;
  auto add = [&](std::vector<Step> more) { steps.insert(steps.end(), more.begin(), more.end()); };
  auto surface = [] { return Editor()->Area()->Surface(); };
  auto origin = [&] {
    int32_t x = 0, y = 0;
    surface()->GetScrollOrigin(&x, &y);
    return x;
  };
  add(Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City"));
  add(Drag(kSalary, [] {
        CQR_BLVColumnArray& g = View().Grid();
        return InArea(CQR_BuilderListView::kGridLeft + g.WidthBefore(g.ColumnCount()) + 20, View().GridTop() + g.Height(0) / 2);
      },
      [] { return Report().ColumnCount() == 2; }, "Salary after it"));
  add({{[&] {
          CQR_BuilderView* view = surface();
          EXPECT_EQ(view, Editor()->Area()->ListView());
          EXPECT_EQ(view->GetParent(), Editor()->Area()->ListScroller());
          EXPECT_EQ(Editor()->Area()->GetContent(), Editor()->Area()->ListScroller()) << "the list's scroller shows";
          EXPECT_FALSE(Editor()->Area()->CrossScroller()->GetVisibleFlag());
          ASSERT_TRUE(view->StartCellEdit(1, 1));
          const int32_t before = Report().ChangeCount();
          view->Editor()->SetText(QRCellText("Town"), kTextReplaceAll);
          view->SendMessage(view->Editor(), kQRCellEditChanged, 0);
          view->SendMessage(view->Editor(), kQRCellEditChanged, 0);
          EXPECT_EQ(view->PendingCommand(), kQRCommitCellEdit) << "two changes, one commit pending";
          EXPECT_EQ(View().CellText(1, 1), "City") << "nothing written before the idle pass";
          view->Idle(false);
          EXPECT_EQ(View().CellText(1, 1), "Town");
          EXPECT_EQ(view->PendingCommand(), 0);
          const int32_t afterOne = Report().ChangeCount();
          EXPECT_GT(afterOne, before);
          view->Idle(false);
          EXPECT_EQ(Report().ChangeCount(), afterOne) << "the next pass writes nothing again";
          EXPECT_TRUE(Editor()->Area()->IsEditingCell()) << "the entry stays open";
          view->EndCellEdit();
          // The first column far wider than the area: the second lies out of sight.
          View().SetColumnWidth(1, 3 * view->GetWidth());
          Editor()->Area()->ReportChanged();
          Editor()->Area()->RefreshCommands();
          EXPECT_GT(view->GetContentWidth(), 2 * view->GetWidth()) << "the content follows the grid";
          EXPECT_EQ(origin(), 0);
          ASSERT_TRUE(view->StartCellEdit(2, 1));
          CQR_VFrameTextEdit* entry = view->Editor();
          int32_t x = 0, y = 0, w = 0, h = 0;
          View().CellRect(2, 1, &x, &y, &w, &h);
          EXPECT_GT(origin(), 0) << "the cell scrolled into sight";
          EXPECT_GE(entry->GetX(), origin());
          EXPECT_LE(entry->GetX() + entry->GetWidth(), origin() + view->GetWidth()) << "the entry inside the view";
          EXPECT_EQ(entry->GetX(), x + 1);
          entry->SetText(QRCellText("Pay"), kTextReplaceAll);
          view->SendMessage(entry, kQRCellEditChanged, 0);
          view->Idle(false);
          Editor()->Area()->ListScroller()->ScrollBy(-20, 0, kRedrawLater);
          EXPECT_FALSE(Editor()->Area()->IsEditingCell()) << "a scroll ends the edit";
          EXPECT_EQ(View().CellText(2, 1), "Pay") << "what was written stays";
          Report().SetReportKind(kQRCrossTable);
          EXPECT_EQ(surface(), Editor()->Area()->XView());
          EXPECT_EQ(Editor()->Area()->GetContent(), Editor()->Area()->CrossScroller()) << "the cross table's scroller shows";
          EXPECT_TRUE(Editor()->Area()->CrossScroller()->GetVisibleFlag());
          EXPECT_FALSE(Editor()->Area()->ListScroller()->GetVisibleFlag());
          EXPECT_EQ(Editor()->Area()->CrossScroller()->GetWidth(), Editor()->Area()->ListScroller()->GetWidth());
        },
        [] { return true; }, "the entry, the scroll and the switch"},
       {[] { Click(XCell(2)); }, [] { return XView().IsSelected(2); }, "a click reaches the cross table"},
       {[] { Click(XCell(2)); }, [] { return Editor()->Area()->IsEditingCell(); }, "its cell typed over in place"},
       {[] { Type("All"); }, [] { return XView().CellText(2) == "All"; }, "its text written at the idle passes"},
       {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}});
  EXPECT_TRUE(RunEditor(steps));
}

// The border dialog's colour pop-up: its items give the chooser the standard colours, "other" the
// colour the system's colour dialog confirms (a cancel keeps it), Restore brings black back; the
// lines set take the chosen colour and the cells keep it.
TEST_F(QuickReportEditorTest, TheBorderColourPopUpColoursTheLinesSet) {
  FillPeople(4, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  const int32_t red = 0x0000FF, blue = 0xFF0000;  // red + 256 green + 65536 blue
  auto dialog = [] { return RunningBorderDialog(); };
  auto choose = [&](int32_t item) {
    dialog()->SetVariableLong("arColors", item);
    dialog()->ObjectClicked("arColors", 0);
    return dialog()->Chooser()->Color();
  };
  std::vector<Step> steps =
      Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City");
  const std::vector<Step> more = {
      {[] { Click(Cell(1, 1)); }, [] { return View().Selection().IsOneCell(1, 1); }, "the title selected"},
      {[] { Press("b_Borders"); }, [&] { return dialog() != nullptr && dialog()->Chooser() != nullptr; },
       "Borders opens its dialog"},
      {[&] {
         EXPECT_EQ(dialog()->GetArraySize("arColors"), 9) << "eight colours and another";
         EXPECT_EQ(dialog()->GetVariableLong("arColors"), 1);
         EXPECT_EQ(dialog()->Chooser()->Color(), 0) << "black first";
         const struct {
           int32_t item, colour;
         } cases[] = {{2, blue}, {3, 0x00FF00}, {4, 0xFFFF00}, {5, red}, {6, 0xFF0FFF}, {7, 0x00FFFF}, {8, 0xFFFFFF}, {1, 0}};
         for (const auto& c : cases) EXPECT_EQ(choose(c.item), c.colour) << "item " << c.item;
         // "Other" runs the system's colour dialog from the chooser's colour: what it confirms is taken,
         // a cancel keeps the colour.
         const ColorDialogServices saved = Installed<ColorDialogServices>();
         static uint32_t gStartedAt = 0;
         InstallHook<ColorDialogServices>({.chooseColor = [](uint32_t* colour, uint32_t*) {
           gStartedAt = *colour;
           *colour = 0x123456;
           return true;
         }});
         choose(5);
         EXPECT_EQ(choose(9), 0x123456) << "another colour is the one the dialog confirmed";
         EXPECT_EQ(gStartedAt, uint32_t(red)) << "the dialog starts at the chooser's colour";
         InstallHook<ColorDialogServices>({.chooseColor = [](uint32_t*, uint32_t*) { return false; }});
         choose(5);
         EXPECT_EQ(choose(9), red) << "a cancelled colour dialog keeps the colour";
         InstallHook<ColorDialogServices>(saved);
         PressIn(dialog(), "bRestore");
       },
       [&] { return dialog()->Chooser()->Color() == 0 && dialog()->GetVariableLong("arColors") == 1; },
       "Restore brings black back"},
      {[&] {
         choose(5);
         PressIn(dialog(), "bBorder");
       },
       [&] {
         const CQR_CellBorders& shown = dialog()->Shown();
         return shown[CQR_CellBorders::kTop].GetColor() == red && shown[CQR_CellBorders::kLeft].GetColor() == red &&
                dialog()->Viewer()->Borders()[CQR_CellBorders::kBottom].GetColor() == red;
       },
       "the border's lines are red in the preview"},
      {[&] { PressIn(dialog(), "bOK"); },
       [&] {
         const CQR_CellBorders* b = Report().Border(0, -1);  // the first column's title
         return dialog() == nullptr && b && (*b)[CQR_CellBorders::kTop].GetColor() == red &&
                (*b)[CQR_CellBorders::kRight].GetColor() == red && IsDrawn((*b)[CQR_CellBorders::kBottom]) == 1;
       },
       "OK gives the title red lines"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));
}

// The area's own shortcuts run their commands on the selected cell: Ctrl+B, Ctrl+I and Ctrl+U each
// turn one style of the title on, and again off; Ctrl+S saves the report, whose document keeps them.
TEST_F(QuickReportEditorTest, TheAreasShortcutsStyleTheSelectedCellAndSaveTheReport) {
  FillPeople(4, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  const std::string document = Path("shortcuts.q9qr");
  gAnswerPath = document;
  auto titleStyle = [] {
    CQR_FontInfo font;
    Report().GetFont(0, kQRTitleRow, font);
    return int32_t(font.style);
  };
  auto ctrl = [](char letter, uint8_t keyCode) {
    return [letter, keyCode] {
      DisplayInjectKeyDown(uint8_t(letter), keyCode, kDisplayCmdKey);
      DisplayInjectKeyUp(uint8_t(letter), keyCode, kDisplayCmdKey);
    };
  };
  std::vector<Step> steps = Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City");
  const std::vector<Step> more = {
      {[] { Click(Cell(1, 1)); },
       [] { return View().Selection().IsOneCell(1, 1) && !Editor()->Area()->IsEditingCell(); },
       "the title selected"},
      {ctrl('b', 0x0B), [&] { return titleStyle() == 1; }, "Ctrl+B makes it bold"},
      {ctrl('i', 0x22), [&] { return titleStyle() == (1 | 2); }, "Ctrl+I makes it italic too"},
      {ctrl('u', 0x20), [&] { return titleStyle() == (1 | 2 | 4); }, "Ctrl+U underlines it"},
      {ctrl('b', 0x0B), [&] { return titleStyle() == (2 | 4); }, "Ctrl+B again takes the bold off"},
      {ctrl('s', 0x01), [document] { return Report().DocumentPath() == document && !Report().Modified(); },
       "Ctrl+S saves it"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));
  InProcess([document] {
    CQR_BuilderPlugin area(kPeople, false);
    ASSERT_TRUE(area.Report().OpenDocument(document));
    CQR_FontInfo font;
    area.Report().GetFont(0, kQRTitleRow, font);
    EXPECT_EQ(font.style, 2 | 4) << "the saved title is italic and underlined";
  });
}

// The cells' context menus worked by keys as a user works them: the detail cell's display-format
// submenu gives the salary its thousands and cents, the title's size submenu makes it 14 points and
// its style submenu bold; the printed report shows the salaries in that format.
TEST_F(QuickReportEditorTest, TheCellsMenusGiveTheirSizeStyleAndDisplayFormatWhichThePrintShows) {
  FillPeople(12, 5, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  const std::string pdf = Path("formats.pdf");
  SetPrintOutputFile(pdf);
  auto menuAt = [](int32_t column, int32_t row, std::vector<std::pair<uint8_t, uint8_t>> keys) {
    return [column, row, keys] {
      const DisplayPoint at = Cell(column, row);
      DisplayInjectMouseDown(at, kDisplayControlKey);  // a control-click is the context click
      DisplayInjectMouseUp(DisplayPoint{.v = int16_t(at.v - 40), .h = int16_t(at.h - 40)}, kDisplayControlKey);
      for (auto [c, code] : keys) {
        DisplayInjectKeyDown(c, code);
        DisplayInjectKeyUp(c, code);
      }
    };
  };
  const std::pair<uint8_t, uint8_t> up{0x1E, 0x7E}, down{0x1F, 0x7D}, right{0x1D, 0x7C}, enter{0x0D, 0x24};
  auto title = [] {
    CQR_FontInfo font;
    Report().GetFont(0, kQRTitleRow, font);
    return font;
  };
  std::vector<Step> steps =
      Drag(kSalary, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "Salary");
  const std::vector<Step> more = {
      {[] { Click(Cell(1, 2)); }, [] { return View().Selection().IsOneCell(1, 2); }, "the detail cell"},
      // The menu's last item is the display formats; the number formats follow the structure's.
      {menuAt(1, 2, {up, right, down, enter}), [] { return View().CellText(1, 2) == "###,##0.00"; },
       "the second number format chosen in the detail cell's display-format submenu"},
      {[] { Click(Cell(1, 1)); }, [] { return View().Selection().IsOneCell(1, 1); }, "the title"},
      // From the end: the display formats, Borders, the colours, the alignments, the styles, the sizes.
      {menuAt(1, 1, {up, up, up, up, up, up, right, down, down, down, down, enter}),
       [&] { return title().size == 14; }, "14, the fifth size"},
      {menuAt(1, 1, {up, up, up, up, up, right, down, enter}), [&] { return (title().style & 1) != 0; },
       "Bold, the second style"},
      {[] { Press("b_Print"); }, [pdf] { return std::ifstream(pdf).good(); }, "printed"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));

  const std::string text = PdfText(pdf);
  ASSERT_FALSE(text.empty()) << "no PDF at " << pdf;
  int32_t thousands = 0;
  for (const auto& row : Query("SELECT printf('%.2f', salary) FROM people WHERE salary >= 1000")) {
    std::string formatted = row[0];
    formatted.insert(formatted.size() - 6, ",");
    EXPECT_NE(text.find(formatted), std::string::npos) << formatted << "\n" << text;
    ++thousands;
  }
  EXPECT_GT(thousands, 0) << "salaries in the thousands";
}

// A double click on a column's reference opens the formula editor on the column's formula, whose
// answer becomes the column's reference; Add column... in the header's menu appends a column made
// from a new formula.
TEST_F(QuickReportEditorTest, AReferenceDoubleClickedEditsItsFormulaAndAddColumnMakesOneFromAFormula) {
  FillPeople(4, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  static std::vector<std::string> given;
  static std::string answer;
  given.clear();
  const TokeniserServices before = Installed<TokeniserServices>();
  TokeniserServices editing = before;
  // The formula editor's dialog belongs to the design environment: here it answers a fixed formula.
  editing.editFormulaText = [](int16_t, TbHandle text) {
    given.emplace_back(*text, size_t(TbGetHandleSize(text)));
    TbSetHandleSize(text, int32_t(answer.size()));
    std::memcpy(*text, answer.data(), answer.size());
    return true;
  };
  InstallHook<TokeniserServices>(editing);
  std::vector<Step> steps = Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City");
  const std::vector<Step> more = {
      {[] { Click(Cell(1, 1)); }, [] { return View().Selection().IsOneCell(1, 1); }, "the title selected"},
      {[] {
         // The cursor over the grid: the resize over a border, the text over the cell a click types over.
         CQR_BLVColumnArray& g = View().Grid();
         const int32_t left = CQR_BuilderListView::kGridLeft, top = View().GridTop();
         const int32_t titleY = top + g.HeightBefore(1) + g.Height(1) / 2;
         struct Case {
           int32_t x, y, cursor;
           const char* what;
         } cases[] = {{left + g.WidthBefore(2) - 1, titleY, kQRColumnResizeCursor, "the column's right border"},
                      {left + g.WidthBefore(1) + g.Width(1) / 2, titleY, kQRTextCursor, "the selected title"},
                      {left + g.WidthBefore(1) + g.Width(1) / 2, top + g.HeightBefore(2) + 4, 0, "the detail cell"},
                      {20, 40, 0, "the field list"}};
         for (const Case& c : cases)
           EXPECT_EQ(Editor()->Area()->Surface()->GetCursorIdAt(VPoint(c.x, c.y)), c.cursor) << c.what;
       },
       [] { return true; }, "the cursors"},
      {[] {
         answer = "[People]Age";
         Click(Cell(1, 0));
       },
       [] { return View().Selection().left == 1 && View().Selection().top == 0; }, "the reference cell selected"},
      // The second click within the double-click time, a tick later.
      {[] { Click(Cell(1, 0)); },
       [] { return ReferenceName(0).find("Age") != std::string::npos; }, "the double-clicked reference becomes Age"},
      {[] {
         answer = "[People]Name";
         const DisplayPoint at = Cell(0, 1);
         DisplayInjectMouseDown(at, kDisplayControlKey);
         DisplayInjectMouseUp(DisplayPoint{.v = int16_t(at.v - 40), .h = int16_t(at.h - 40)}, kDisplayControlKey);
         MenuKeys(1);
       },
       [] { return Report().ColumnCount() == 2 && ReferenceName(1).find("Name") != std::string::npos; },
       "Add column..., the first item of a line's menu, appends Name"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));
  InstallHook<TokeniserServices>(before);
  ASSERT_EQ(given.size(), 2u);
  EXPECT_NE(given[0].find("City"), std::string::npos) << "the editor opened on the column's formula: " << given[0];
  EXPECT_EQ(given[1], "") << "a new column's formula starts empty";
}

// With a command method set on the area, a command chosen in the editor goes to that method, with
// the area and the command, instead of being run: Print prints nothing; with the method "_" the
// command is the process's menu selection for the form's object method; without one Print prints.
TEST_F(QuickReportEditorTest, ACommandMethodReceivesTheChosenCommandInsteadOfItsRunning) {
  FillPeople(4, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  AddMethod(1, "QRCommands", {"<>vQRArea:=$1", "<>vQRCommand:=$2"});
  LoadMethodNameList();
  const std::string pdf = Path("method.pdf");
  SetPrintOutputFile(pdf);
  auto received = [](const unsigned char* name) {
    LangValue value;
    GetNamedVariable(kScopeInterprocess, name, value, 0);
    return value.tag == kLangLong ? value.longValue : -1;
  };
  static const unsigned char kCommand[] = "\x0c<>vQRCommand", kArea[] = "\x09<>vQRArea";
  std::vector<Step> steps = Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City");
  const std::vector<Step> more = {
      {[] {
         Editor()->Area()->SetCommandMethod("QRCommands");
         Press("b_Print");
       },
       [&] { return received(kCommand) == 2008 && received(kArea) == Editor()->Area()->Reference(); },
       "the method receives Print and the area"},
      {[] {}, [pdf] { return !std::ifstream(pdf).good(); }, "and nothing is printed"},
      {[] {
         Editor()->Area()->SetCommandMethod("_");
         Press("b_Print");
       },
       [this] { return EditorMenuChoice() == 2008; }, "with \"_\" Print becomes the menu selection"},
      {[] {}, [pdf] { return !std::ifstream(pdf).good(); }, "and is not run either"},
      {[] {
         Editor()->Area()->SetCommandMethod("");
         Press("b_Print");
       },
       [pdf] { return std::ifstream(pdf).good(); }, "without the method Print prints"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));
}

// A field dragged from the list carries the area's drag kind: while it moves the area tells where it
// would go (past the last column after it, onto a column's middle that column, near its left edge
// before it), and the release puts it there.
TEST_F(QuickReportEditorTest, AFieldDraggedIntoTheGridShowsItsInsertionMarkAndGoesThere) {
  FillPeople(6, 5, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  auto mark = [] { return Editor()->Area()->GetInsertionMark(); };
  std::vector<Step> steps = Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City");
  const std::vector<Step> more = {
      {[] { DisplayInjectMouseDown(FieldLine(kName)); }, [] { return true; }, "the press on Name"},
      {[] {
         CQR_BLVColumnArray& g = View().Grid();
         DisplayMoveMouse(InArea(CQR_BuilderListView::kGridLeft + g.WidthBefore(2) + 30, View().GridTop() + 4));
       },
       [mark] { return mark() == 2; }, "past the last column: an insertion after it"},
      {[] { DisplayMoveMouse(Cell(1, 2)); }, [mark] { return mark() == -1; }, "the middle of City: onto it"},
      {[] {
         CQR_BLVColumnArray& g = View().Grid();
         DisplayMoveMouse(InArea(CQR_BuilderListView::kGridLeft + g.WidthBefore(1) + 3, View().GridTop() + 4));
       },
       [mark] { return mark() == 1; }, "City's left edge: before it"},
      {[] {
         CQR_BLVColumnArray& g = View().Grid();
         DisplayInjectMouseUp(InArea(CQR_BuilderListView::kGridLeft + g.WidthBefore(1) + 3, View().GridTop() + 4));
       },
       [] { return Report().ColumnCount() == 2 && ReferenceName(0).find("Name") != std::string::npos; },
       "Name goes in front of City"},
      {[] {}, [] { return ReferenceName(1).find("City") != std::string::npos && View().Selection().left == 1; },
       "City follows and the new column is selected"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));
}

// The area takes only its own drag kind with its flavour, and only fields of its report's table.
TEST_F(QuickReportEditorTest, TheAreaRefusesOtherDragsAndFieldsOfOtherTables) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    struct Case {
      uint32_t kind;
      const char16_t* flavour;
      bool accepted;
    } cases[] = {{kDragKindQuickReport, kQRDragFlavour, true},
                 {kDragKindEditorText, kQRDragFlavour, false},
                 {kDragKindQuickReport, u"__OBJECTQ9__", false}};
    for (const Case& c : cases) {
      VDragDropDragger drag(&area, VClic(5, 5, 0, false, false, false, false, false, 1, 0), c.kind);
      VDragDropProperties offered;
      offered.SetKinds(c.kind);
      offered.AddType(true, false, c.flavour);
      drag.SetProperties(offered);
      EXPECT_EQ(area.GetDragDropProperties()->AcceptsDrag(&drag), c.accepted) << int(c.kind);
    }
    EXPECT_FALSE(area.DropFieldAtMark(kPeople + 1, 1, 1)) << "another table's field";
    EXPECT_FALSE(area.DropFieldAtMark(kPeople, kCity, 0)) << "no mark";
    EXPECT_TRUE(area.DropFieldAtMark(kPeople, kCity, 1));
    EXPECT_EQ(area.Report().ColumnCount(), 1);
  });
}

// A column's data text is its display format; a one-digit format reads as the character of its code.
TEST_F(QuickReportEditorTest, AColumnsDataTextIsItsDisplayFormat) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]Name")));
    struct Case {
      const char* set;
      std::u16string read;
    } cases[] = {{"7", std::u16string(1, char16_t(7))}, {"###", u"###"}, {"12", u"12"}, {"0", u"0"}};
    for (const Case& c : cases) {
      ASSERT_TRUE(area.SetColumnDataText(0, T(c.set)));
      VText read;
      ASSERT_TRUE(area.GetColumnDataText(0, read));
      std::u16string got(size_t(read.GetLength()), u' ');
      for (int32_t k = 1; k <= read.GetLength(); ++k) got[size_t(k - 1)] = read.GetUniChar(k);
      EXPECT_EQ(got, c.read) << c.set;
    }
    VText none;
    EXPECT_FALSE(area.GetColumnDataText(1, none)) << "past the last column";
    EXPECT_FALSE(area.SetColumnDataText(-1, T("#")));
  });
}

// The drop index of the grid: near a border an insertion before or after the column, elsewhere the
// column itself; never before the header column.
TEST_F(QuickReportEditorTest, TheGridTellsInsertionsFromDropsOntoAColumn) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    ASSERT_TRUE(area.Report().InsertColumn(0, T("[People]Name")));
    ASSERT_TRUE(area.Report().InsertColumn(1, T("[People]Age")));
    CQR_BLVColumnArray& g = area.ListView()->Grid();
    ASSERT_EQ(g.ColumnCount(), 3);
    ASSERT_EQ(g.RowCount(), 4) << "reference, titles, detail and the grand total";
    const int32_t first = g.WidthBefore(1), second = g.WidthBefore(2);
    struct Case {
      int32_t x;
      int32_t index;
      const char* what;
    } cases[] = {{2, 1, "the header column's left edge"},
                 {first + 2, 1, "the first column's left edge: before it"},
                 {first + g.Width(1) / 2, -1, "the first column's middle: onto it"},
                 {second - 2, 2, "its right edge: after it"},
                 {second + g.Width(2) / 2, -2, "the second column's middle"},
                 {g.WidthBefore(3) + 50, 3, "past the last column: after it"}};
    for (const Case& c : cases) EXPECT_EQ(g.DropIndex(c.x), c.index) << c.what;
    EXPECT_EQ(ToLineKind(1, 4), -1);
    EXPECT_EQ(ToLineKind(2, 4), -2);
    EXPECT_EQ(ToLineKind(3, 4), -3);
    area.Report().SetSortOrder({1});
    EXPECT_EQ(area.ListView()->Grid().RowCount(), 5);
    EXPECT_EQ(ToLineKind(3, 5), 1) << "the subtotal of the sort";
  });
}

// The editor's commands on a selection, as the buttons and the language send them to the area: each
// changes the report as its row says, and is refused (false) where the selection gives it nothing.
TEST_F(QuickReportEditorTest, TheEditorsCommandsChangeTheSelectedPartOfTheReport) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Age")));
    ASSERT_TRUE(r.InsertColumn(2, T("[People]Salary")));
    r.SetSortOrder({1});
    CQR_BuilderListView& view = *area.ListView();
    struct Case {
      const char* what;
      CQR_CellRange selection;  // left, right, top, bottom
      int32_t command;
      bool done;
      std::function<bool(CQR_Document&)> holds;
    } cases[] = {
        {"Sum on the subtotal cell", {3, 3, 3, 3}, 506, true, [](CQR_Document& d) { return d.GetBreakOperations(2, 0) == kQRSum; }},
        {"Count beside it", {3, 3, 3, 3}, 510, true,
         [](CQR_Document& d) { return d.GetBreakOperations(2, 0) == (kQRSum | kQRCount); }},
        {"Sum again takes it off", {3, 3, 3, 3}, 506, true, [](CQR_Document& d) { return d.GetBreakOperations(2, 0) == kQRCount; }},
        {"no break cell: no operation", {3, 3, 1, 1}, 507, false, [](CQR_Document&) { return true; }},
        {"Bold on a title", {2, 2, 1, 1}, 500, true, [](CQR_Document& d) {
           CQR_FontInfo f;
           d.GetFont(1, kQRTitleRow, f);
           return (f.style & 1) != 0;
         }},
        {"Right on the detail line", {2, 2, 2, 2}, 505, true, [](CQR_Document& d) {
           CQR_FontInfo f;
           d.GetFont(1, kQRDetailRow, f);
           return f.alignment == kQRAlignRight;
         }},
        {"the first column moves no further left", {1, 1, 0, 4}, 3002, false, [](CQR_Document&) { return true; }},
        {"Age moves right", {2, 2, 0, 4}, 3003, true, [](CQR_Document& d) {
           VText t;
           d.GetTitle(2, t);
           return t.GetLength() == 3 && t.GetUniChar(1) == u'A';
         }},
        {"Hide the whole column", {1, 1, 0, 4}, 2602, true, [](CQR_Document& d) { return d.GetHidden(0); }},
        {"Delete it", {1, 1, 0, 4}, 2601, true, [](CQR_Document& d) { return d.ColumnCount() == 2; }},
    };
    for (const Case& c : cases) {
      view.Selection() = c.selection;
      EXPECT_EQ(area.DoCommand(c.command), c.done) << c.what;
      EXPECT_TRUE(c.holds(r)) << c.what;
    }
    area.EnableCommand(506, false);
    view.Selection() = CQR_CellRange{3, 3, 3, 3};
    EXPECT_FALSE(area.DoCommand(506)) << "a disabled command is refused";
    EXPECT_TRUE(area.DoCommand(kQRGraphOutput)) << "the chart output can be chosen";
    ASSERT_NE(r.Output(), nullptr);
    EXPECT_EQ(r.Output()->KindCode(), kQRGraphOutput);
    EXPECT_FALSE(area.CanRunCommand(2006)) << "a chart has no page set-up";
    EXPECT_FALSE(area.CanRunCommand(2005)) << "nor headers and footers";
    EXPECT_TRUE(area.DoCommand(kQRPrinterOutput));
    EXPECT_TRUE(area.CanRunCommand(2006)) << "the printer's page set-up";
    EXPECT_TRUE(area.CanRunCommand(2005)) << "the printer's headers and footers";
  });
}

}  // namespace

// A field of another dialog of the editor, typed into at its right end after the old text is erased.
static void TypeInto(VDialQ9* dialog, const char* variable, const std::string& text) {
  DialogContext* d = dialog->GetContext();
  VFormObject* o = d && d->form ? d->form->FindFormObjectByVariable(variable) : nullptr;
  ASSERT_NE(o, nullptr) << variable;
  const ObjectRect r = o->GetRecord()->rect;
  const TbPoint at = DialogPointToGlobal(d, int16_t((r.top + r.bottom) / 2), int16_t(r.right - 4));
  DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
  DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
  for (int k = 0; k < 12; ++k) DisplayInjectKeyDown(8, 0x33);
  for (char c : text) DisplayInjectKeyDown(uint8_t(c), 0);
}

// A column's border dragged wider; Format... on the toolbar gives the titles bold; Headers... opens
// its dialog, where the header's height and texts are typed (with the page number's code from its
// button), then the footer's; accepted, both are printed on each page of a report that breaks its
// page after every city.
TEST_F(QuickReportEditorTest, TheHeaderAndFooterTypedInTheirDialogArePrintedOnEveryPage) {
  FillPeople(30, 5, {"Ann", "Bob"}, {"Lyon", "Oslo", "Rome"});
  const std::string pdf = Path("bands.pdf");
  SetPrintOutputFile(pdf);
  auto dialog = [] { return RunningHeadersFootersDialog(); };
  std::vector<Step> steps =
      Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City becomes a column");
  // The City column's right border, in the detail row, and its shown width before the drag.
  static int32_t shown = 0;
  auto border = [](int32_t dx) {
    CQR_BLVColumnArray& g = View().Grid();
    return InArea(CQR_BuilderListView::kGridLeft + g.WidthBefore(2) - 1 + dx,
                  View().GridTop() + g.HeightBefore(2) + g.Height(2) / 2);
  };
  const std::vector<Step> more = {
      {[border] {
         shown = View().GetColumnWidth(1);
         DisplayInjectMouseDown(border(0));
       },
       [] { return true; }, "the press on the column's border"},
      {[border] { DisplayMoveMouse(border(30)); }, [] { return true; }, "the drag to the right"},
      {[border] { DisplayInjectMouseUp(border(30)); }, [] { return Report().GetWidth(0) == shown + 30 - 14; },
       "the column is 30 pixels wider"},
      {[] { Click(Cell(1, 0)); }, [] { return View().Selection().left == 1; }, "the City column"},
      {[] { Press("b_SortUp"); }, [] { return Report().SortOrder().size() == 1; }, "sorted on City"},
      {[] { Click(Cell(0, 3)); }, [] { return View().Selection().top == 3; }, "the subtotal line"},
      {[] { Press("b_Spacing"); }, [] { return RunningBreakSpacingDialog() != nullptr; }, "Spacing"},
      {[] { PressIn(RunningBreakSpacingDialog(), "rPageBreak"); }, [] { return true; }, "a page break"},
      {[] { PressIn(RunningBreakSpacingDialog(), "bOK"); }, [] { return Report().GetBreakSpacing(0) == kQRPageBreakSpacing; },
       "after every city"},
      {[] { Press("b_Headers"); }, [dialog] { return dialog() != nullptr && dialog()->EditingHeader(); }, "Headers... opens its dialog"},
      {[dialog] { TypeInto(dialog(), "vHeight", "30"); }, [] { return true; }, "the header's height typed"},
      {[dialog] { TypeInto(dialog(), "vLeft", "Staff list"); }, [] { return true; }, "its left text typed"},
      // Once left, in centimetres the height shows through the unit's number format, and comes back unchanged.
      {[dialog] {
         dialog()->SetVariableLong("tUnits", 2);
         dialog()->ObjectClicked("tUnits", 0);
       },
       [dialog] {
         DialogContext* d = dialog()->GetContext();
         auto* o = dynamic_cast<VFormObject_Control*>(d->form->FindFormObjectByVariable("vHeight"));
         // Two decimals, as the unit's format gives them.
         const std::string shown = o ? o->DisplayText() : std::string();
         return std::fabs(dialog()->GetVariableReal("vHeight") - 30 / 72.0 * 2.54) < 1e-9 && shown.size() == 4 &&
                shown.rfind("1.0", 0) == 0;
       },
       "the height in centimetres"},
      {[dialog] {
         dialog()->SetVariableLong("tUnits", 1);
         dialog()->ObjectClicked("tUnits", 0);
       },
       [dialog] { return dialog()->GetVariableReal("vHeight") == 30; }, "back in points"},
      {[dialog] { TypeInto(dialog(), "vRight", "Page "); }, [] { return true; }, "its right text typed"},
      {[dialog] { PressIn(dialog(), "tCodeRight3"); },
       [dialog] { return dialog()->GetVariableLongText("vRight") == "Page #P"; }, "the page number's code inserted"},
      // The part is chosen in a pop-up menu, which the screen's input does not drive: chosen as the
      // menu would choose it.
      {[dialog] {
         dialog()->SetVariableLong("tEditWhat", 2);
         dialog()->ObjectClicked("tEditWhat", 0);
       },
       [dialog] { return !dialog()->EditingHeader() && dialog()->GetVariableLongText("vLeft").empty(); }, "the footer shown"},
      {[dialog] { TypeInto(dialog(), "vHeight", "24"); }, [] { return true; }, "the footer's height typed"},
      {[dialog] { TypeInto(dialog(), "vCenter", "Confidential"); }, [] { return true; }, "its centre text typed"},
      {[dialog] { PressIn(dialog(), "bOK"); },
       [dialog] {
         VText left, right, centre;
         Report().GetBandText(0, 0, left);
         Report().GetBandText(0, 2, right);
         Report().GetBandText(1, 1, centre);
         return dialog() == nullptr && left.GetLength() == 10 && right.GetLength() == 7 && centre.GetLength() == 12 &&
                Report().GetBandHeight(0) == 30 && Report().GetBandHeight(1) == 24;
       },
       "OK writes both parts into the report"},
      {[] { Press("b_Format"); },
       [] { return RunningAutoFormatDialog() && RunningAutoFormatDialog()->GetVariableLong("nqr_area") == Editor()->Area()->Reference(); },
       "Format... opens the automatic formatting on the area"},
      {[] { PressIn(RunningAutoFormatDialog(), "bClassic"); },
       [] {
         CQR_FontInfo title;
         Report().GetFont(0, kQRTitleRow, title);
         return title.style == 1;
       },
       "bold titles"},
      {[] { PressIn(RunningAutoFormatDialog(), "bOK"); }, [] { return RunningAutoFormatDialog() == nullptr; }, "done"},
      {[] { Press("b_Print"); }, [pdf] { return std::ifstream(pdf).good(); }, "printed"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));

  const std::string text = PdfText(pdf);
  std::vector<std::string> pages;
  for (size_t at = 0, next; at < text.size(); at = next + 1) {
    next = text.find('\f', at);
    if (next == std::string::npos) next = text.size();
    if (text.find_first_not_of(" \n", at) < next) pages.push_back(text.substr(at, next - at));
  }
  ASSERT_EQ(pages.size(), 3u) << text;
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].find("Staff list"), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1)), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("Confidential"), std::string::npos) << pages[p];
  }
}

// Heights between points and the units shown.
TEST(QuickReportHeadersFooters, HeightsConvertBetweenPointsAndTheUnits) {
  struct Case {
    int32_t points, unit;
    double shown;
  } cases[] = {{36, 0, 36}, {36, 1, 1.27}, {144, 2, 2}, {72, 1, 2.54}};
  for (const Case& c : cases) {
    EXPECT_NEAR(CQR_DialHeadersFooters::ToUnit(c.points, c.unit), c.shown, 1e-9) << c.points << " " << c.unit;
    EXPECT_EQ(CQR_DialHeadersFooters::FromUnit(c.shown, c.unit), c.points) << c.shown << " " << c.unit;
  }
  EXPECT_EQ(CQR_DialHeadersFooters::FromUnit(-3, 0), 0) << "a negative height is none";
  EXPECT_EQ(CQR_DialHeadersFooters::FromUnit(1e9, 2), 32767) << "a height is held inside its 16 bits";
}

// A column border dragged in the grid: the column follows the horizontal distance, goes back to its
// width from the start while the pointer is far above or below, and a left border resizes the
// column before it.
TEST_F(QuickReportEditorTest, AColumnBorderDraggedResizesTheColumnItEnds) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]Name")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Age")));
    r.SetWidth(0, 80);
    r.SetWidth(1, 60);
    CQR_BuilderListView& view = *area.ListView();
    CQR_BLVColumnArray& g = view.Grid();
    const int32_t y = view.GridTop() + g.HeightBefore(2) + g.Height(2) / 2;
    const int32_t rightOfFirst = CQR_BuilderListView::kGridLeft + g.WidthBefore(2) - 1;
    struct Case {
      int32_t pressX, moveX, moveY;
      int32_t column, reportWidth;
      const char* what;
    } cases[] = {
        {rightOfFirst, -5, 0, 1, 75, "5 pixels to the left narrows it by 5"},
        {rightOfFirst, 30, 0, 1, 110, "30 to the right widens it by 30"},
        {rightOfFirst, 30, 25, 1, 80, "far below, its width from the start"},
        {rightOfFirst, 30, 19, 1, 110, "within 19 pixels the drag goes on"},
        {rightOfFirst + 2, 12, 0, 1, 92, "the next column's left border resizes this one"},
    };
    for (const Case& c : cases) {
      r.SetWidth(0, 80);
      CQR_ColResizeDragger drag(&view, c.pressX, y);
      ASSERT_TRUE(drag.Start()) << c.what;
      EXPECT_EQ(drag.Column(), c.column) << c.what;
      drag.MoveTo(c.pressX + c.moveX, y + c.moveY);
      EXPECT_EQ(r.GetWidth(0), c.reportWidth) << c.what;
      EXPECT_EQ(view.Grid().Width(1), c.reportWidth + 14) << "shown with its reference cell's extra: " << c.what;
    }
    CQR_ColResizeDragger inside(&view, CQR_BuilderListView::kGridLeft + g.WidthBefore(1) + 20, y);
    EXPECT_FALSE(inside.Start()) << "a press inside a cell resizes nothing";
  });
}

namespace {

// The tokens of a line of pdftotext's layout, thousands separators dropped.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  for (std::string t; in >> t;) {
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    tokens.push_back(t);
  }
  return tokens;
}

}  // namespace

// A cross table made in the editor as a user makes it: Cross table on the toolbar, the city dragged
// onto the column headings' reference, the name onto the rows', the salary onto the data cell; Sum on
// the data and the row totals from the toolbar, on the bottom totals from the cell's context menu
// opened by a control-click; the totals' heading and the bottom label typed over their cells; the
// first column widened by its border. The printed page, read back by pdftotext, holds SQLite's GROUP
// BY of the same table in every cell and total.
TEST_F(QuickReportEditorTest, ACrossTableBuiltInTheEditorPrintsTheGroupSumsOfItsTable) {
  FillPeople(90, 5, {"Ann", "Bob", "Cid"}, {"Lyon", "Oslo", "Rome"});
  ASSERT_EQ(Query("SELECT DISTINCT name, city FROM people").size(), 9u) << "every pair has records";
  const std::string pdf = Path("cross.pdf");
  SetPrintOutputFile(pdf);
  int32_t widthBefore = 0;
  std::vector<Step> steps = {
      {[] {
         VControl* c = BarButton(kQRCrossKindCommand);
         ASSERT_NE(c, nullptr);
         Click(Global(c->GetWindowY() + c->GetHeight() / 2, c->GetWindowX() + c->GetWidth() / 2));
       },
       [] { return Report().ReportKind() == kQRCrossTable && Editor()->Area()->ShowsCrossTable(); },
       "Cross table makes the report a cross table"}};
  auto add = [&](std::vector<Step> more) { steps.insert(steps.end(), more.begin(), more.end()); };
  add(Drag(kCity, [] { return XCell(1); }, [] { return ReferenceName(0).find("City") != std::string::npos; },
           "the city gives the column headings"));
  add(Drag(kAge, [] { return XCell(2); }, [] { return Report().ReferenceOfColumn(1) == nullptr && Report().ReferenceOfColumn(2) == nullptr; },
           "a field dropped on a title is refused"));
  add(Drag(kName, [] { return XCell(3); }, [] { return ReferenceName(1).find("Name") != std::string::npos; },
           "the name gives the rows"));
  add(Drag(kSalary, [] { return XCell(4); },
           [] { return ReferenceName(2).find("Salary") != std::string::npos && XView().IsSelected(4); },
           "the salary gives the numbers"));
  add({{[] { Press("b_Sum"); }, [] { return Report().GetBreakOperations(1, 1) == kQRSum; }, "Sum on the data"},
       {[] { Click(XCell(5)); }, [] { return XView().IsSelected(5) && !XView().IsSelected(4); }, "the row totals"},
       {[] { Press("b_Sum"); },
        [] {
          int32_t x = 0, y = 0, w = 0, h = 0;
          XView().CellRect(8, &x, &y, &w, &h);
          return Report().GetBreakOperations(2, 1) == kQRSum && w > 0;
        },
        "their sum, and the grand total takes room"},
       // The bottom totals' context menu: Automatic width, then the operations from Sum.
       {[] {
          int32_t x = 0, y = 0, w = 0, h = 0;
          XView().CellRect(7, &x, &y, &w, &h);
          CQR_BuilderView* surface = Editor()->Area()->Surface();
          const std::vector<int32_t> items = surface->ContextMenuCommands(x + w / 2, y + h / 2);
          ASSERT_GE(items.size(), 8u);
          EXPECT_EQ(std::vector<int32_t>(items.begin(), items.begin() + 8),
                    (std::vector<int32_t>{2605, 0, 506, 507, 509, 508, 510, 513}));
          EXPECT_EQ(items.back(), 2609) << "the borders last";
          Editor()->Area()->shownElements &= uint8_t(~0x40);
          EXPECT_TRUE(surface->ContextMenuCommands(x + w / 2, y + h / 2).empty()) << "element 7 off: no menu";
          Editor()->Area()->shownElements |= 0x40;
          XView().CellRect(0, &x, &y, &w, &h);
          EXPECT_TRUE(surface->ContextMenuCommands(x + 2, y + 2).empty()) << "the corner has none";
          // A control-click is the context click; its menu takes the keys typed with it, the release
          // falling outside the menu.
          const DisplayPoint at = XCell(7);
          DisplayInjectMouseDown(at, kDisplayControlKey);
          DisplayInjectMouseUp(DisplayPoint{.v = int16_t(at.v - 30), .h = int16_t(at.h - 30)}, kDisplayControlKey);
          MenuKeys(2);
        },
        [] { return XView().IsSelected(7) && XView().IsSelected(8) && Report().GetBreakOperations(1, 2) == kQRSum; },
        "a context click selects the bottom totals with the grand total, and Sum is chosen in its menu"},
       {[] { Click(XCell(2)); }, [] { return XView().IsSelected(2); }, "the totals' heading"},
       {[] { Click(XCell(2)); }, [] { return Editor()->Area()->IsEditingCell(); }, "typed over in place"},
       {[] { Type("All"); }, [] { return XView().CellText(2) == "All"; }, "its text"},
       {[] { Click(XCell(6)); }, [] { return !Editor()->Area()->IsEditingCell() && XView().IsSelected(6); },
        "the bottom label"},
       {[] { Click(XCell(6)); }, [] { return Editor()->Area()->IsEditingCell(); }, "typed over too"},
       {[] { Type("Total"); }, [] { return XView().CellText(6) == "Total"; }, "its text"},
       {[] { DisplayInjectKeyDown(9, 0); }, [] { return !Editor()->Area()->IsEditingCell(); }, "the tab ends it"},
       {[&] {
          widthBefore = XView().GetColumnWidth(0);
          int32_t x = 0, y = 0, w = 0, h = 0;
          XView().CellRect(3, &x, &y, &w, &h);
          const DisplayPoint border = InArea(x + w, y + h / 2);
          DisplayInjectMouseDown(border);
          DisplayMoveMouse(DisplayPoint{.v = border.v, .h = int16_t(border.h + 30)});
          DisplayInjectMouseUp(DisplayPoint{.v = border.v, .h = int16_t(border.h + 30)});
        },
        [&] { return !Report().IsAutomaticWidth(0) && Report().GetWidth(0) == widthBefore + 30; },
        "the first column's border dragged 30 pixels"},
       {[] { Press("b_Print"); }, [pdf] { return std::ifstream(pdf).good(); }, "printed"},
       {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}});
  EXPECT_TRUE(RunEditor(steps));

  const std::string text = PdfText(pdf);
  ASSERT_FALSE(text.empty()) << "no PDF at " << pdf;
  std::vector<std::vector<std::string>> lines;
  {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (auto t = Tokens(line); !t.empty()) lines.push_back(t);
  }
  auto find = [&](const std::string& first) -> const std::vector<std::string>* {
    for (const auto& l : lines)
      if (l.front() == first) return &l;
    return nullptr;
  };
  // The headings: the cities, then the totals' heading.
  const std::vector<std::string>* headings = nullptr;
  for (const auto& l : lines)
    if (l.size() == 4 && l.back() == "All") headings = &l;
  ASSERT_NE(headings, nullptr) << text;
  std::map<std::pair<std::string, std::string>, std::string> cells;
  for (const auto& row : Query("SELECT name, city, SUM(salary) FROM people GROUP BY name, city"))
    cells[{row[0], row[1]}] = row[2];
  for (const char* name : {"Ann", "Bob", "Cid"}) {
    const auto* line = find(name);
    ASSERT_NE(line, nullptr) << name << "\n" << text;
    ASSERT_EQ(line->size(), 5u) << name << "\n" << text;
    for (size_t i = 0; i < 3; ++i)
      EXPECT_TRUE(Near((*line)[i + 1], cells[{name, (*headings)[i]}])) << name << " in " << (*headings)[i] << ": "
                                                                        << (*line)[i + 1];
    const auto total = Query(std::string("SELECT SUM(salary) FROM people WHERE name='") + name + "'")[0][0];
    EXPECT_TRUE(Near((*line)[4], total)) << name << ": " << (*line)[4] << " against " << total;
  }
  const auto* bottom = find("Total");
  ASSERT_NE(bottom, nullptr) << text;
  ASSERT_EQ(bottom->size(), 5u) << text;
  for (size_t i = 0; i < 3; ++i) {
    const auto total = Query("SELECT SUM(salary) FROM people WHERE city='" + (*headings)[i] + "'")[0][0];
    EXPECT_TRUE(Near((*bottom)[i + 1], total)) << (*headings)[i] << ": " << (*bottom)[i + 1];
  }
  EXPECT_TRUE(Near((*bottom)[4], Query("SELECT SUM(salary) FROM people")[0][0])) << "the grand total";
}

// The cross table's grid without the mouse: the corner selects the eight other cells, the bottom
// totals go with the grand total, the drop indexes of the cells, the ranges and the border choices.
TEST_F(QuickReportEditorTest, TheCrossTableSelectsItsCellsAndTakesFieldsOnlyOnItsReferences) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    area.Report().SetReportKind(kQRCrossTable);
    CQR_BuilderXView& x = *area.XView();
    struct Case {
      int32_t index;
      std::vector<int32_t> selected;
      int32_t firstColumn, lastColumn, firstRow, lastRow;
      bool vertical, horizontal;
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8}, 0, 2, 0, 2, true, true},
        {7, {7, 8}, 1, 2, 2, 2, true, false},
        {8, {7, 8}, 1, 2, 2, 2, true, false},
        {4, {4}, 1, 1, 1, 1, true, true},
        {2, {2}, 2, 2, 0, 0, false, false},
        {-1, {}, -1, -1, -1, -1, false, false},
    };
    for (const Case& c : cases) {
      x.SelectCellIndex(c.index);
      std::vector<int32_t> selected;
      for (int32_t i = 0; i < 9; ++i)
        if (x.IsSelected(i)) selected.push_back(i);
      EXPECT_EQ(selected, c.selected) << "cell " << c.index;
      int32_t a = 0, b = 0;
      x.SelectedColumnRange(&a, &b);
      EXPECT_EQ(std::make_pair(a, b), std::make_pair(c.firstColumn, c.lastColumn)) << "cell " << c.index;
      x.SelectedRowRange(&a, &b);
      EXPECT_EQ(std::make_pair(a, b), std::make_pair(c.firstRow, c.lastRow)) << "cell " << c.index;
      bool vertical = false, horizontal = false;
      x.GetInnerBorderChoices(&vertical, &horizontal);
      EXPECT_EQ(vertical, c.vertical) << "cell " << c.index;
      EXPECT_EQ(horizontal, c.horizontal) << "cell " << c.index;
    }
    EXPECT_TRUE(x.SelectCellIndex(-1)) << "nothing changed";
    const std::vector<int32_t> drops = {0, -1, 0, -2, -3, 0, 0, 0, 0};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(CQR_BuilderXView::DropIndexOfCell(i), drops[size_t(i)]) << "cell " << i;
    // The grand total takes no room until the row totals have an operation; automatic columns are at
    // least 40 pixels wide.
    x.Layout();
    int32_t cx = 0, cy = 0, w = 0, h = 0;
    x.CellRect(8, &cx, &cy, &w, &h);
    for (int32_t i = 0; i < 3; ++i) EXPECT_GE(x.GetColumnWidth(i), 40);
    const int32_t before = x.RowHeightAt(2);
    area.Report().SetBreakOperations(1, 2, kQRSum | kQRCount);
    area.Report().SetBreakOperations(2, 1, kQRSum);
    x.Layout();
    EXPECT_GT(x.RowHeightAt(2), before) << "two operations take two lines";
    x.CellRect(-1, &cx, &cy, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(-1, -1));
    // Outside the grid there is no cell.
    int32_t index = 0;
    EXPECT_EQ(x.HitTest(x.ContentWidth() + 10, 5, &index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(x.HitTest(5, 5, &index), 1);
    EXPECT_EQ(index, 0);
  });
}

namespace {

// A black box of 60 by 40 pixels, as a language picture: its PICT and the tail of zero bytes.
TbHandle BlackBoxPicture() {
  VPictureRecorder recorder(nullptr, 0, 0, 60, 40, true);
  recorder.SetFillRGB(0);
  recorder.FillRectCoords(0, 0, 60, 40);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  return picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
}

// The first page of a PDF in grey pixels at the screen's resolution.
std::vector<std::string> FirstPageRows(const std::string& pdf, const std::string& base) {
  const std::string command =
      "pdftoppm -gray -r " + std::to_string(GetScreenPixelsPerInchX()) + " -f 1 -l 1 -singlefile " + pdf + " " + base;
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, most = 0;
  in >> magic >> width >> height >> most;
  in.get();
  std::vector<std::string> rows(size_t(std::max(height, 0)), std::string(size_t(std::max(width, 0)), '\xff'));
  for (std::string& row : rows) in.read(row.data(), std::streamsize(row.size()));
  return rows;
}

// The share of dark pixels in a box of the page.
double DarkShare(const std::vector<std::string>& rows, int left, int top, int width, int height) {
  int dark = 0, all = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      if (y < 0 || x < 0 || size_t(y) >= rows.size() || size_t(x) >= rows[size_t(y)].size()) continue;
      ++all;
      if (uint8_t(rows[size_t(y)][size_t(x)]) < 100) ++dark;
    }
  return all ? double(dark) / all : 0;
}

// A column of a process variable prints the process's value when the editor prints: the report runs
// outside the editor dialog's own variables.
TEST_F(QuickReportEditorTest, AVariableColumnPrintsTheProcesssValueFromTheEditor) {
  FillPeople(3, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  const std::string pdf = Path("variable.pdf");
  SetPrintOutputFile(pdf);
  auto setLabel = [] {
    LangValue value{};
    value.tag = kLangShortString;
    value.string[0] = 10;
    std::memcpy(value.string + 1, "Lighthouse", 10);
    SetNamedVariable(kScopeProcess, reinterpret_cast<const unsigned char*>("\x08vQRLabel"), value, 0);
  };
  const std::vector<Step> steps = {
      {[] {
         VText name = T("vQRLabel");
         ASSERT_TRUE(Report().InsertColumn(0, T("[People]Name")));
         Report().SetReference(0, new CQR_Data_Var_Ref(&name));
         Editor()->Refresh();
       },
       [] { return Report().ColumnCount() == 1; }, "a column of the variable"},
      {[] { Press("b_Print"); }, [pdf] { return std::ifstream(pdf).good(); }, "Print prints"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  EXPECT_TRUE(RunEditor(steps, {}, setLabel));
  const std::string text = PdfText(pdf);
  int shown = 0;
  for (size_t at = text.find("Lighthouse"); at != std::string::npos; at = text.find("Lighthouse", at + 1)) ++shown;
  EXPECT_EQ(shown, 3) << "one line a record:\n" << text;
}

}  // namespace

// A picture put into the header's picture in the headers and footers dialog, placed right, gives the
// header its height and is drawn on the page sketch; accepted, it is printed at the top right of the
// page, and the report's document keeps it.
TEST_F(QuickReportEditorTest, AHeaderPictureChosenInItsDialogIsPrintedWhereItIsPlaced) {
  FillPeople(8, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  const std::string pdf = Path("picture.pdf");
  const std::string document = Path("picture.q9qr");
  SetPrintOutputFile(pdf);
  auto dialog = [] { return RunningHeadersFootersDialog(); };
  static const VPicture* sketch = nullptr;
  std::vector<Step> steps =
      Drag(kCity, [] { return Cell(1, 1); }, [] { return Report().ColumnCount() == 1; }, "City becomes a column");
  const std::vector<Step> more = {
      {[] { Press("b_Headers"); },
       [dialog] { return dialog() != nullptr && (sketch = dialog()->Preview()) != nullptr; },
       "the dialog draws the page for the printer's output"},
      // A picture pasted into the picture variable, stored as the paste stores it.
      {[dialog] {
         TbHandle box = BlackBoxPicture();
         ASSERT_NE(box, nullptr);
         dialog()->SetVariablePicture("vImgPreview", box);
         TbDisposeHandle(box);
         PressIn(dialog(), "bImgRight");
       },
       [dialog] { return dialog()->GetVariableLong("bImgRight") == 1 && dialog()->Preview() != sketch; },
       "placed right, and the page drawn again"},
      {[dialog] { PressIn(dialog(), "bAutoHeight"); },
       [dialog] { return dialog()->GetVariableReal("vHeight") == 40; }, "the header as tall as the picture"},
      {[dialog] { PressIn(dialog(), "bOK"); },
       [dialog] {
         const VPicture* p = Report().GetBandPicture(0);
         return dialog() == nullptr && p && p->GetWidth() == 60 && p->GetHeight() == 40 &&
                Report().GetBandPictureMode(0) == 2 && Report().GetBandHeight(0) == 40 && !Report().GetBandPicture(1);
       },
       "OK gives the report its header picture"},
      {[document] { Report().SaveDocument(document); }, [] { return true; }, "saved"},
      {[] { Press("b_Print"); }, [pdf] { return std::ifstream(pdf).good(); }, "printed"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  steps.insert(steps.end(), more.begin(), more.end());
  EXPECT_TRUE(RunEditor(steps));

  TbRect printable{};
  InProcess([&] {
    printable = GetPrintableRect();
    CQR_BuilderPlugin area(kPeople, false);
    ASSERT_TRUE(area.Report().OpenDocument(document));
    const VPicture* p = area.Report().GetBandPicture(0);
    ASSERT_NE(p, nullptr) << "the document keeps the picture";
    EXPECT_EQ(p->GetWidth(), 60);
    EXPECT_EQ(p->GetHeight(), 40);
    EXPECT_EQ(area.Report().GetBandPictureMode(0), 2);
    EXPECT_EQ(area.Report().GetBandPicture(1), nullptr);
  });
  const std::vector<std::string> rows = FirstPageRows(pdf, Path("picture-page"));
  ASSERT_FALSE(rows.empty());
  const int width = printable.right - printable.left;
  // Inside the picture, some pixels away from its edges; the same box at the left is blank.
  EXPECT_GT(DarkShare(rows, printable.left + width - 50, printable.top + 8, 40, 24), 0.9) << "top right";
  EXPECT_LT(DarkShare(rows, printable.left + 10, printable.top + 8, 40, 24), 0.1) << "not at the left";
}

// A band's picture chunk whose size runs past its chunk is refused with the chunk's name.
TEST_F(QuickReportEditorTest, ABandPictureLongerThanItsChunkIsRefused) {
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    VPictureRecorder recorder(nullptr, 0, 0, 20, 10, true);
    recorder.SetFillRGB(0);
    recorder.FillRectCoords(0, 0, 20, 10);
    std::unique_ptr<VPicture> box(recorder.EndRecordingAsPicture());
    r.SetBandPicture(1, box.get(), 0);
    const std::string path = Path("long.q9qr");
    ASSERT_TRUE(r.SaveDocument(path));
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The tag is in the writer's byte order.
    size_t at = bytes.find("PICT");
    if (at == std::string::npos) at = bytes.find("TCIP");
    ASSERT_NE(at, std::string::npos);
    // The size after the chunk's tag, its length and the mode word, made larger than the file.
    for (size_t k = 0; k < 4; ++k) bytes[at + 10 + k] = '\x7f';
    std::ofstream(path, std::ios::binary) << bytes;
    CQR_BuilderPlugin other(kPeople, false);
    EXPECT_FALSE(other.Report().OpenDocument(path));
    EXPECT_NE(other.Report().DamagedChunkName().find("PICT"), std::string::npos) << other.Report().DamagedChunkName();
    EXPECT_EQ(other.Report().GetBandPicture(1), nullptr);
  });
}

// Revert is offered only while the report's document is there to go back to: reverting to a
// document that was removed would leave the report empty.
TEST_F(QuickReportEditorTest, RevertIsOfferedOnlyWhileTheDocumentExists) {
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]Name")));
    const std::string path = Path("revert.q9qr");
    ASSERT_TRUE(area.SaveReport(path));
    EXPECT_FALSE(area.CanRunCommand(2004)) << "nothing to revert";
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Age")));
    EXPECT_TRUE(area.CanRunCommand(2004)) << "changed since it was saved";
    std::remove(path.c_str());
    EXPECT_FALSE(area.CanRunCommand(2004)) << "its document is gone";
    EXPECT_FALSE(area.DoCommand(2004));
    EXPECT_EQ(r.ColumnCount(), 2) << "the report is kept";
  });
}

// The editor's bars are shown and hidden by their commands and by the language's display elements:
// a hidden bar gives its room to the report's surface, its command shows unchecked, and the Output
// bar's Print button can no longer be pressed; a bar the user closes is no longer counted as shown.
TEST_F(QuickReportEditorTest, TheEditorsBarsAreShownAndHiddenByTheirCommands) {
  FillPeople(4, 1, {"Ann"}, {"Lyon"});
  static int32_t fullHeight = 0;
  auto area = [] { return Editor()->Area(); };
  auto outputBar = [area] { return area()->FindToolBar(14902); };
  const std::vector<Step> steps = {
      {[area] { fullHeight = area()->Surface()->GetHeight(); },
       [area] { return area()->CommandState(2052) == 1 && area()->GetBarShown(5) == 1; }, "every bar shows at first"},
      {[area] { area()->HandleCommand(nullptr, 2052, 0); },
       [area, outputBar] {
         return outputBar() && !outputBar()->IsVisible() && area()->CommandState(2052) == 0 &&
                area()->GetBarShown(5) == 0;
       },
       "the Output bar's command hides it"},
      {[] {}, [area] { return area()->Surface()->GetHeight() >= fullHeight; }, "the surface takes its room"},
      {[area] { area()->SetBarShown(5, 1); },
       [area, outputBar] { return outputBar()->IsVisible() && area()->CommandState(2052) == 1; },
       "shown again as the language's display element"},
      {[area] { area()->HandleCommand(nullptr, kQRGraphOutput, 0); },
       [area] { return area()->CommandState(kQRGraphOutput) == 1 && area()->CommandState(kQRPrinterOutput) == 0; },
       "the Output bar checks the output chosen"},
      {[area] { area()->OnBarHidden(14901); },
       [area] { return area()->GetBarShown(4) == 0 && area()->CommandState(2051) == 0; }, "the Document bar closed"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  EXPECT_TRUE(RunEditor(steps));
  InProcess([] {
    CQR_BuilderPlugin offscreen(kPeople, true);
    EXPECT_FALSE(offscreen.DoCommand(2052)) << "an area made by a command has no bars";
  });
}

// Shown again (a page of its form coming back), the area shows the surface in use alone and only the
// bars whose flags are set, whatever was made visible while it was hidden.
TEST_F(QuickReportEditorTest, TheAreaShownAgainShowsOnlyItsSurfaceInUseAndItsShownBars) {
  FillPeople(4, 1, {"Ann"}, {"Lyon"});
  auto area = [] { return Editor()->Area(); };
  auto outputBar = [area] { return area()->FindToolBar(14902); };
  const std::vector<Step> steps = {
      {[area] { area()->SetBarShown(5, 0); },
       [outputBar] { return outputBar() && !outputBar()->IsVisible(); }, "the Output bar hidden"},
      {[area, outputBar] {
         area()->SetVisible(false);
         outputBar()->SetVisible(true);
         area()->CrossScroller()->SetVisible(true);
         area()->SetVisible(true);
       },
       [area, outputBar] {
         return !outputBar()->IsVisible() && !area()->CrossScroller()->IsVisible() &&
                area()->ListScroller()->IsVisible() && area()->FindToolBar(14901)->IsVisible();
       },
       "shown again: the list's surface and the bars whose flags are set"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  EXPECT_TRUE(RunEditor(steps));
}

// The menu toolbar across the top of the editor's area: a menu button for each of its menus above
// the other bars; a press on one button and then on another opens the other's menu, whose item runs
// the editor's command; its Show menu hides a bar; the language's display element 1 is the menu
// toolbar itself.
TEST_F(QuickReportEditorTest, TheMenuToolbarsMenusRunTheEditorsCommandsAndShowItsBars) {
  FillPeople(4, 1, {"Ann"}, {"Lyon"});
  auto area = [] { return Editor()->Area(); };
  auto menuBar = [area] { return area()->GetMenuToolBar(); };
  static std::vector<std::string> titles;
  auto button = [menuBar](size_t n) -> DisplayPoint {
    size_t seen = 0;
    for (int32_t i = 1; i <= menuBar()->CountChildren(); ++i)
      if (auto* b = dynamic_cast<VMenuButton*>(menuBar()->GetChild(i)); b && seen++ == n) {
        int32_t x = 0, y = 0;
        b->GetScreenPosition(&x, &y);
        return DisplayPoint{.v = int16_t(y + b->GetHeight() / 2), .h = int16_t(x + b->GetWidth() / 2)};
      }
    return DisplayPoint{};
  };
  const std::vector<Step> steps = {
      {[menuBar] {
         titles.clear();
         for (int32_t i = 1; menuBar() && i <= menuBar()->CountChildren(); ++i)
           if (auto* b = dynamic_cast<VMenuButton*>(menuBar()->GetChild(i))) titles.push_back(QRCellString(*b->GetText()));
       },
       [area, menuBar] {
         VToolBar* document = area()->FindToolBar(14901);
         return menuBar() && menuBar()->IsVisible() && document && document->GetY() >= menuBar()->GetY() + menuBar()->GetHeight() &&
                menuBar()->GetWidth() == area()->GetWidth() && area()->GetBarShown(1) == 1;
       },
       "the menu toolbar spans the top above the other bars"},
      // Report, then Output: the third item of Output is Graph.
      {[button] {
         Click(button(0));
         Click(button(1));
         MenuKeys(3);
       },
       [area] { return area()->CommandState(kQRGraphOutput) == 1 && area()->CommandState(kQRPrinterOutput) == 0; },
       "Output > Graph, reached from the Report menu, makes the graph the output"},
      // Show > Format bar (its third item).
      {[button] {
         Click(button(4));
         MenuKeys(3);
       },
       [area] {
         VToolBar* format = area()->FindToolBar(14903);
         return format && !format->IsVisible() && area()->GetBarShown(2) == 0 && area()->CommandState(2053) == 0;
       },
       "Show > Format bar hides the Format bar"},
      {[area] { area()->SetBarShown(1, 0); },
       [area, menuBar] { return !menuBar()->IsVisible() && area()->GetBarShown(3) == 0 && area()->CommandState(2050) == 0; },
       "display element 1 hides the menu toolbar, which is bar 14905 too"},
      {[area] { area()->SetBarShown(3, 1); },
       [area, menuBar] { return menuBar()->IsVisible() && area()->GetBarShown(1) == 1; }, "and bar 14905 shows it"},
      {[] { Press("bOK"); }, [] { return Editor() == nullptr; }, "OK closes the editor"}};
  EXPECT_TRUE(RunEditor(steps));
  EXPECT_EQ(titles, (std::vector<std::string>{"Report", "Output", "Format", "Columns", "Show"}));
}
