// The label editor run in a language process on the headless screen and driven as a user drives it:
// clicks and keys injected on the screen reach the editing area, the tool and the sheet pages, and the
// label the dialog hands back is the one it shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelEditingArea.h"
#include "forms/printing/LabelEditor.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelSheetLayout.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintDialogs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "tests/DialogTitleFit.h"
#include "tests/DialogClicks.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"

namespace {

class LabelEditorTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    SetAlertsAllowed(false);
  }
  static ObjectRect ObjectOf(const char* variable) {
    DialogContext* d = LabelEditorDialog();
    VFormObject* o = d && d->form ? d->form->FindFormObjectByVariable(variable) : nullptr;
    return o ? o->GetRecord()->rect : ObjectRect{};
  }
  static TbPoint Global(int16_t v, int16_t h) { return DialogPointToGlobal(LabelEditorDialog(), v, h); }
  // Runs the editor in a process; the steps act in turn once the dialog is open, each waiting until
  // the screen's input is taken and its condition holds.
  struct Step {
    std::function<void()> act;
    std::function<bool()> done;
    const char* what;
  };
  bool RunEditor(const std::vector<Step>& steps) {
    bool accepted = false, ended = false;
    const int16_t n = Spawn([&](LanguageTask*) {
      accepted = RunLabelEditor(1);
      ended = true;
    });
    EXPECT_GT(n, 0);
    EXPECT_TRUE(Pass([] {
      TbWindowPtr w = CurrentFormsPrintingState().labelEditor.window;
      return LabelEditorDialog() != nullptr && w && TbFrontWindow() == w;
    })) << "the editor opens in front";
    int shot = 0;
    for (const Step& s : steps) {
      if (!LabelEditorDialog()) break;
      if (getenv("Q9_SHOT")) DisplaySaveScreenPng(("/tmp/pr/shot" + std::to_string(shot++) + ".png").c_str());
      s.act();
      int passes = 0;
      while (passes++ < 2000 && !(DisplayPendingInputCount() == 0 && s.done())) RunSchedulerPass(true);
      EXPECT_TRUE(s.done()) << s.what;
    }
    EXPECT_TRUE(Pass([&] { return ended; })) << "the editor ends";
    return accepted;
  }
  static void Click(const char* object) {
    const ObjectRect r = ObjectOf(object);
    ASSERT_GT(r.bottom, r.top) << object;
    ClickAt(int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
  }
  static void ClickAt(int16_t v, int16_t h, uint16_t modifiers = 0) {
    const TbPoint at = Global(v, h);
    DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h}, modifiers);
    DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h}, modifiers);
  }
  // A click on the tab (from 1) of the page tabs, found where the tab row lays it out.
  static void ClickTab(int32_t tab) {
    DialogContext* d = LabelEditorDialog();
    auto* tabs = dynamic_cast<VFormObject_TabControl*>(d && d->form ? d->form->FindFormObjectByVariable("tab_Label_Pages") : nullptr);
    ASSERT_NE(tabs, nullptr) << "the page tabs";
    const ObjectRect r = tabs->GetRecord()->rect;
    const int16_t v = int16_t(r.bottom - 6);
    for (int16_t h = r.left; h < r.right; ++h)
      if (tabs->TabAt(v, h) == tab && tabs->TabAt(v, int16_t(h + 8)) == tab) return ClickAt(v, int16_t(h + 4));
    ADD_FAILURE() << "no tab " << tab;
  }
  static int16_t Page() { return GetDialogPage(LabelEditorDialog()); }
  static bool Always() { return true; }
};

LabelRecord& Label() { return *ProgramLabel(); }

TEST_F(LabelEditorTest, TheEditorOpensOnTheTableAndPrintAcceptsIt) {
  const bool accepted = RunEditor({{[] {}, [] { return ProgramLabel() && Label().areaDrawn; }, "the area is drawn"},
                                   {[] {
                                      for (const std::string& cut : TitlesThatDoNotFit(LabelEditorDialog()))
                                        ADD_FAILURE() << cut;
                                    },
                                    Always, "every title shows whole"},
                                   {[] { Click("b_LabelsPrint"); }, [] { return LabelEditorDialog() == nullptr; },
                                    "Print accepts the dialog"}});
  EXPECT_TRUE(accepted);
  ASSERT_NE(ProgramLabel(), nullptr) << "the editor made the program's label";
  EXPECT_EQ(Label().labelWidth, 255) << "a new label's defaults";
}

// The tabs go between the label page and the sheet page of the label's orientation, the tab row
// showing the page; Print on a sheet page accepts the dialog as Print on the label page does. The
// label page shows the palette's colours.
TEST_F(LabelEditorTest, TheTabsShowTheLabelPageOrTheSheetOfTheOrientationAndEveryPageCanPrint) {
  struct Cell {
    int32_t n;  // from 0, as the colour popups' item n + 1
    uint32_t rgb;
  };
  static const Cell kCells[] = {{0, 0xFFFFFF}, {3, 0xDD0806}, {6, 0x0000D4}, {15, 0x000000}};
  const bool accepted = RunEditor({
      {[] {}, [] { return ProgramLabel() && Label().areaDrawn; }, "the area is drawn"},
      {[] {},
       [] {
         const ObjectRect r = ObjectOf("vPict_Pltt");
         for (const Cell& c : kCells) {
           const TbPoint at = Global(int16_t(r.top + 10 * (c.n / 8) + 5), int16_t(r.left + 12 * (c.n % 8) + 6));
           if ((DisplayGetScreenPixel(at.h, at.v) & 0xFFFFFF) != c.rgb) return false;
         }
         return true;
       },
       "the palette's colours shown"},
      {[] { ClickTab(2); }, [] { return Page() == 2 && GetDialogVariableLong(LabelEditorDialog(), "tab_Label_Pages") == 2; },
       "the portrait sheet"},
      {[] { Click("drb_Horizontal"); }, [] { return Page() == 3 && Label().orientation == 1; }, "landscape turns the page"},
      {[] { ClickTab(1); }, [] { return Page() == 1 && GetDialogVariableLong(LabelEditorDialog(), "tab_Label_Pages") == 1; },
       "back on the label page"},
      {[] { ClickTab(2); }, [] { return Page() == 3; }, "the second tab is now the landscape sheet"},
      {[] { Click("b_LabelsPrint2"); }, [] { return LabelEditorDialog() == nullptr; }, "Print on the sheet page accepts"},
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(Label().orientation, 1);
}

// A rectangle drawn with the tool, selected and moved by the keys, a text added from the entry, the
// sheet's count raised on the sheet page and the first label chosen in its preview; Cancel answers
// false and leaves the edits in the label.
TEST_F(LabelEditorTest, ShapesTextsAndTheSheetAreEditedByMouseAndKeys) {
  TbRect drawn{};
  TbPoint from{}, to{};
  const ObjectRect* area = nullptr;
  ObjectRect areaRect{};
  auto areaPoint = [&](int16_t dv, int16_t dh) {
    const TbRect& r = Label().labelRect;
    return TbPoint{int16_t(r.top + dv), int16_t(r.left + dh)};
  };
  const bool accepted = RunEditor({
      {[] {}, [] { return ProgramLabel() && Label().areaDrawn; }, "the area is drawn"},
      {[&] {
         areaRect = ObjectOf("ext_EtikArea");
         area = &areaRect;
         Label().currentTool = kToolRectangle;  // as the tool popup chooses it
         from = areaPoint(10, 20);
         to = areaPoint(40, 90);
         const TbPoint a = Global(from.v, from.h);
         DisplayInjectMouseDown(DisplayPoint{.v = a.v, .h = a.h});
       },
       [] { return true; }, "the press"},
      {[&] {
         const TbPoint b = Global(to.v, to.h);
         DisplayInjectMouseUp(DisplayPoint{.v = b.v, .h = b.h});
       },
       [] { return Label().ObjectCount() == 1; }, "the rectangle is drawn"},
      {[&] {
         drawn = Label().objects[1].bounds;
         Label().objects[1].lineThickness = 3;
         ClickAt(int16_t(from.v + 5), int16_t(from.h + 5));
       },
       [] { return Label().objects[1].selected == 1; }, "a click selects it"},
      {[] {},
       [] {
         // The one selected object's settings shown in the palette: thickness 3 is item 4.
         return GetDialogVariableLong(LabelEditorDialog(), "pp_PicPop_Thick") == 4 &&
                GetDialogVariableLong(LabelEditorDialog(), "pp_PicPop_Frame") == 2;
       },
       "the palette shows the selected object"},
      {[] { DisplayInjectKeyDown(29, 0x7C); }, [&] { return Label().objects[1].bounds.left == drawn.left + 1; },
       "the right arrow moves it by one"},
      {[] { DisplayInjectKeyDown(29, 0x7C, kDisplayCmdKey); },
       [&] { return Label().objects[1].bounds.left == drawn.left + 11; }, "by ten with Command"},
      {[&] { ClickAt(int16_t(from.v + 5), int16_t(from.h + 5), kDisplayShiftKey); },
       [] { return Label().objects[1].selected == 0; }, "a Shift-click deselects it"},
      {[] {
         Click("v_Static_Text");
         for (char c : std::string("Hello")) DisplayInjectKeyDown(uint8_t(c), 0);
       },
       [] { return true; }, "the text typed"},
      {[] { Click("b_CopyText"); },
       [] { return Label().ObjectCount() == 2 && Label().objects[2].kind == kLabelStaticText; },
       "Add the text makes a static text"},
      {[] { ClickTab(2); }, [] { return Page() == 2; }, "the sheet page"},
      {[] { Click("b_Accross_Up"); }, [] { return Label().labelsAcross == 3; }, "one more label across"},
      {[] {}, [] { return Label().verticalPreviewArea.bottom > Label().verticalPreviewArea.top; }, "the preview drawn"},
      {[] {
         // The middle of the second cell of the first row, worked out as the preview lays it out.
         const ObjectRect r = ObjectOf("ext_LabelArea1");
         const TbRect inset{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)};
         const PreviewGeometry g = ComputePreview(Label(), inset, false);
         const TbRect cell = PreviewCell(Label(), g, 2);
         ClickAt(int16_t((cell.top + cell.bottom) / 2), int16_t((cell.left + cell.right) / 2));
       },
       [] { return Label().firstLabel == 2; }, "a click in the preview chooses the first label"},
      {[] { Click("bCancel"); }, [] { return LabelEditorDialog() == nullptr; }, "Cancel ends the dialog"},
  });
  EXPECT_FALSE(accepted);
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(Label().ObjectCount(), 2) << "the edits stay in the label";
  const TbRect& r = Label().objects[1].bounds;
  EXPECT_EQ(r.bottom - r.top, to.v - from.v);
  EXPECT_EQ(r.right - r.left, to.h - from.h);
  EXPECT_EQ(Label().objects[2].text, "Hello");
  EXPECT_EQ(Label().currentTool, kToolArrow) << "the tool returns to the arrow";
}

// A field dragged from the fields' list into the editing area becomes a field object where it was
// dropped, a second one dropped onto that object joins it, and the text's handle drags the text
// typed beside it into the label as a static text.
TEST_F(LabelEditorTest, FieldsAndTheTextAreDraggedIntoTheEditingArea) {
  std::unique_ptr<InputScript> script;
  TbPoint dropAt{};
  // A press at a point of the dialog, then the mouse through the points while the drag waits.
  auto drag = [&](TbPoint from, std::deque<TbPoint> path) {
    std::deque<DisplayPoint> onScreen{{.v = int16_t(Global(from.v, from.h).v + 6), .h = Global(from.v, from.h).h}};
    for (TbPoint p : path) onScreen.push_back({.v = Global(p.v, p.h).v, .h = Global(p.v, p.h).h});
    script = std::make_unique<InputScript>(onScreen);
    const TbPoint at = Global(from.v, from.h);
    DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
  };
  // The middle of a line of the fields' list, in the dialog's coordinates.
  auto fieldsList = [] {
    DialogContext* d = LabelEditorDialog();
    auto* list = dynamic_cast<VFormObject_List*>(d->form->FindFormObjectByVariable("hl_FilesFields"));
    return list;
  };
  auto line = [&](int32_t n) {
    HierList* bound = fieldsList() ? fieldsList()->GetBoundList() : nullptr;
    TbRect r{};
    if (!bound || !GetHierListLineGeometry(bound, n, &r, nullptr)) return TbPoint{};
    return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t(r.left + 30)};
  };
  // The line of a field of the table under the table's line.
  auto lineOfField = [&](int32_t field) {
    HierList* bound = fieldsList()->GetBoundList();
    for (HierItem item = GetHierListItemChildren(bound->firstItem); item; item = reinterpret_cast<HierListItem*>(*item)->next)
      if (GetHierListItemReference(item) == field) return line(GetHierListItemLine(bound, item));
    return TbPoint{};
  };
  auto areaPoint = [](int16_t dv, int16_t dh) {
    const TbRect& r = Label().labelRect;
    return TbPoint{int16_t(r.top + dv), int16_t(r.left + dh)};
  };
  const bool accepted = RunEditor({
      {[] {}, [] { return ProgramLabel() && Label().areaDrawn; }, "the area is drawn"},
      {[&] {
         // The table's line opened, as its triangle opens it.
         HierList* bound = fieldsList()->GetBoundList();
         SetHierListItemExpanded(bound->firstItem, bound, true);
         fieldsList()->Invalidate();
       },
       [&] { return fieldsList()->GetBoundList()->lineCount >= 3 && line(3).v > 0; }, "the fields shown"},
      {[&] {
         dropAt = areaPoint(30, 40);
         drag(lineOfField(1), {areaPoint(20, 20), dropAt});
       },
       [] { return Label().ObjectCount() == 1 && !VSystem::IsMouseButtonDown(); }, "a field dropped makes an object"},
      {[&] {
         const TbRect b = Label().objects[1].bounds;
         drag(lineOfField(2), {areaPoint(10, 10), TbPoint{int16_t(b.top + 2), int16_t(b.left + 2)}});
       },
       [] { return Label().objects[1].fields.size() == 2 && !VSystem::IsMouseButtonDown(); },
       "a field dropped onto it joins it"},
      {[] {
         Click("v_Static_Text");
         for (char c : std::string("Dear")) DisplayInjectKeyDown(uint8_t(c), 0);
         DisplayInjectKeyDown(0x8E, 0x7F, kDisplayOptionKey);
       },
       [] { return true; }, "the text typed"},
      {[&] {
         const ObjectRect handle = ObjectOf("DragText");
         drag(TbPoint{int16_t((handle.top + handle.bottom) / 2), int16_t((handle.left + handle.right) / 2)},
              {areaPoint(60, 60), areaPoint(70, 80)});
       },
       [] { return Label().ObjectCount() == 2 && !VSystem::IsMouseButtonDown(); }, "the text dragged in"},
      {[] { Click("bCancel"); }, [] { return LabelEditorDialog() == nullptr; }, "Cancel ends the dialog"},
  });
  EXPECT_FALSE(accepted);
  ASSERT_EQ(Label().ObjectCount(), 2);
  const LabelObject& field = Label().objects[1];
  EXPECT_EQ(field.kind, kLabelFieldObject);
  ASSERT_EQ(field.fields.size(), 2u);
  EXPECT_EQ(field.bounds.top, dropAt.v) << "the object's place is the drop point";
  EXPECT_EQ(field.bounds.left, dropAt.h);
  EXPECT_EQ(Label().objects[2].kind, kLabelStaticText);
  EXPECT_EQ(Label().objects[2].text, "Dear\x8E");
}

// A standard sheet chosen on the sheet page takes its counts, sizes, margins and gaps from its
// resource, and the first label goes back to 1; the method popup lists the project methods after
// "no method", and the one chosen becomes the label's.
TEST_F(LabelEditorTest, AStandardSheetSetsTheSheetsNumbersAndTheMethodPopupTheLabelsMethod) {
  Method("stamp", {"x:=1"}, 3);
  RunEditor({
      {[] {}, [] { return ProgramLabel() && Label().areaDrawn; }, "the area is drawn"},
      {[] { ClickTab(2); }, [] { return Page() == 2; }, "the sheet page"},
      {[] {
         Label().firstLabel = 5;
         // The second sheet of the list, as the popup chooses it.
         SetDialogVariableLong(LabelEditorDialog(), "dd_StandardCode", 2);
         LabelEditorObjectEvent("dd_StandardCode", false, false, false);
       },
       [] { return Label().labelsAcross == 2 && Label().labelsDown == 7; }, "the sheet's counts"},
      {[] {
         SetDialogVariableLong(LabelEditorDialog(), "dd_Proc2Run", 2);
         LabelEditorObjectEvent("dd_Proc2Run", false, false, false);
       },
       [] { return Label().methodName == "stamp"; }, "the method chosen"},
      {[] { Click("bCancel"); }, [] { return LabelEditorDialog() == nullptr; }, "Cancel ends the dialog"},
  });
  const LabelRecord& l = Label();
  EXPECT_EQ(l.labelWidth, 280);
  EXPECT_EQ(l.labelHeight, 108);
  EXPECT_EQ(l.leftMargin, 17);
  EXPECT_EQ(l.topMargin, 43);
  EXPECT_EQ(l.firstLabel, 1);
}

// The layout form popup lists "no layout form" and the table's forms; the one chosen becomes the
// label's layout form, pictured as the runtime draws it, and the first item takes it away again.
TEST_F(LabelEditorTest, TheLayoutFormPopupGivesTheLabelATableFormsPicture) {
  const auto& picture = CurrentFormsPrintingState().labelEditor.layoutPicture;
  RunEditor({
      {[] {}, [] { return ProgramLabel() && Label().areaDrawn; }, "the area is drawn"},
      {[] {
         SetDialogVariableLong(LabelEditorDialog(), "dd_LayoutLab", 2);
         LabelEditorObjectEvent("dd_LayoutLab", false, false, false);
       },
       [&] { return Label().layoutFormNumber == 1 && Label().layoutFormName == "Output" && picture.size() > 10; },
       "the output form chosen"},
      {[] {}, [] { return Label().areaDrawn; }, "the area drawn with it"},
      {[] {
         SetDialogVariableLong(LabelEditorDialog(), "dd_LayoutLab", 1);
         LabelEditorObjectEvent("dd_LayoutLab", false, false, false);
       },
       [&] { return Label().layoutFormNumber == -1 && Label().layoutFormName.empty() && picture.empty(); },
       "no layout form"},
      {[] { Click("bCancel"); }, [] { return LabelEditorDialog() == nullptr; }, "Cancel ends the dialog"},
  });
}

// The sheet page's Page Setup runs the page set-up dialog on the sheet's paper: confirmed with a
// landscape page, the label keeps the print settings and takes the new paper, its margins those
// between the paper and the page, and the standard sheet popup goes back to none.
TEST_F(LabelEditorTest, PageSetupOnTheSheetPageGivesTheLabelThePaperConfirmed) {
  // The dialogs a client's user meets: the engine of these tests otherwise counts as the server.
  SetProgramIsServer(false);
  auto inPrintDialog = [](const char* variable) {
    DialogContext* d = ShownPrintDialog();
    VFormObject* o = d && d->form ? static_cast<VFormContext*>(d->form)->FindFormObjectByVariable(variable) : nullptr;
    ASSERT_NE(o, nullptr) << variable;
    const ObjectRect r = o->GetRecord()->rect;
    const TbPoint at = DialogPointToGlobal(d, int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
    DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
    DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
  };
  auto setupUp = [] {
    DialogContext* d = ShownPrintDialog();
    return d && d->form && static_cast<VFormContext*>(d->form)->FindFormObjectByVariable("vScale");
  };
  bool portraitBefore = false;
  int32_t standardAfter = -1;
  RunEditor({
      {[] {}, [] { return ProgramLabel() && Label().areaDrawn; }, "the area is drawn"},
      {[&] {
         portraitBefore = Label().paperRect.bottom > Label().paperRect.right;
         SetDialogVariableLong(LabelEditorDialog(), "dd_StandardCode", 2);
         ClickTab(2);
       },
       [] { return Page() == 2; }, "the sheet page"},
      {[] { Click("b_PageSetup"); }, setupUp, "the page set-up dialog"},
      {[&] { inPrintDialog("oLandscape"); },
       [] { return GetDialogVariableLong(ShownPrintDialog(), "oLandscape") == 1; }, "landscape chosen"},
      {[&] { inPrintDialog("bOk"); },
       [&] {
         if (ShownPrintDialog() || Label().paperRect.right <= Label().paperRect.bottom) return false;
         standardAfter = GetDialogVariableLong(LabelEditorDialog(), "dd_StandardCode");
         return true;
       },
       "the label takes the landscape paper"},
      {[] { Click("b_LabelsPrint2"); }, [] { return LabelEditorDialog() == nullptr; }, "Print accepts the dialog"},
  });
  SetProgramIsServer(true);
  EXPECT_TRUE(portraitBefore) << "a new label's paper is the printer's portrait one";
  const LabelRecord& l = Label();
  EXPECT_GT(l.paperRect.right, l.paperRect.bottom) << "landscape";
  EXPECT_EQ(l.printRecord.size(), 120u) << "the label keeps the print settings confirmed";
  EXPECT_EQ(l.topMargin, l.pageRect.top - l.paperRect.top);
  EXPECT_EQ(l.leftMargin, l.pageRect.left - l.paperRect.left);
  EXPECT_EQ(l.rightMargin, l.paperRect.right - l.pageRect.right);
  EXPECT_EQ(l.bottomMargin, l.paperRect.bottom - l.pageRect.bottom);
  EXPECT_EQ(standardAfter, 0) << "no standard sheet any more";
  EXPECT_EQ(PrinterOwner(), 0) << "the job opened for the dialog is closed";
}

}  // namespace
