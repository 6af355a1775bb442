// The output markers and the width marker dragged in the layout editor's rulers on the headless
// screen, by injected presses: where each lands (between its neighbours, with the markers below, as a
// new copy, taken out), the line and tab drawn at the new place, the selected objects following, the
// step undo takes back, and the places kept in the form's entry once the form is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "app/shell/tests/MarkedFormScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "tests/PlainLayoutView.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kListNumber = 31;
constexpr int16_t kHeader = 100, kDetail = 200, kBreak = 250, kFooter = 300, kWidth = 300;

class MarkerDragScreen : public MarkedFormScreen {
 protected:
  void SetUp() override {
    MarkedFormScreen::SetUp();
    OpenMarkedForm(kListNumber, "Marked", {kHeader, kDetail, kBreak, kFooter, kWidth});
  }

  // A press at the window point carried down by dv (and across by dh) in steps, then let go.
  void Drag(TbPoint from, int16_t dv, int16_t dh = 0, uint16_t modifiers = 0) {
    DisplayInjectMouseDown(Global(from), modifiers);
    for (int step = 1; step <= 4; ++step)
      DisplayMoveMouse(Global(TbPoint{int16_t(from.v + dv * step / 4), int16_t(from.h + dh * step / 4)}));
    DisplayInjectMouseUp(Global(TbPoint{int16_t(from.v + dv), int16_t(from.h + dh)}));
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
  }
};

// Each press on a marker with its modifiers, and where the markers stand after it.
TEST_F(MarkerDragScreen, EachMarkerLandsWithinItsNeighboursAndTheModifiersAddMoveAlongOrRemove) {
  struct Case {
    const char* what;
    int16_t pressed;
    int16_t dv;
    uint16_t modifiers;
    int16_t header, detail, breakAt, footer, headers, breaks;
  } const cases[] = {
      {"the header dragged down", kHeader, 30, 0, 130, kDetail, kBreak, kFooter, 0, 1},
      {"the header held above the detail", kHeader, 150, 0, kDetail, kDetail, kBreak, kFooter, 0, 1},
      {"the detail with the markers below", kDetail, 30, kDisplayShiftKey, kHeader, 230, 280, 330, 0, 1},
      {"the footer held below the break", kFooter, -80, 0, kHeader, kDetail, kBreak, kBreak, 0, 1},
      {"a copy of the header dragged", kHeader, 20, kDisplayOptionKey, kHeader, kDetail, kBreak, kFooter, 1, 1},
      {"a copy of the break dragged", kBreak, 20, kDisplayOptionKey, kHeader, kDetail, kBreak, kFooter, 0, 2},
      {"the only break is kept", kBreak, 0, kDisplayCmdKey, kHeader, kDetail, kBreak, kFooter, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (fEditor->CanUndo()) ASSERT_TRUE(UndoLayoutEditing(true));
    ASSERT_EQ(fEditor->MarkerPosition(kMarkerHeader), kHeader);
    Drag(Tab(c.pressed), c.dv, 0, c.modifiers);
    EXPECT_EQ(fEditor->MarkerPosition(kMarkerHeader), c.header);
    EXPECT_EQ(fEditor->MarkerPosition(kMarkerDetail), c.detail);
    EXPECT_EQ(fEditor->MarkerPosition(kMarkerFirstBreak), c.breakAt);
    EXPECT_EQ(fEditor->MarkerPosition(kMarkerFooter), c.footer);
    EXPECT_EQ(fEditor->HeaderCount(), c.headers);
    EXPECT_EQ(fEditor->BreakCount(), c.breaks);
  }
  // The copies stand where they were dragged, under the marker they were made from.
  while (fEditor->CanUndo()) ASSERT_TRUE(UndoLayoutEditing(true));
  Drag(Tab(kHeader), 20, 0, kDisplayOptionKey);
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerFirstExtraHeader), kHeader + 20);
  Drag(Tab(kBreak), 20, 0, kDisplayOptionKey);
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerFirstBreak + 1), kBreak + 20);
  // Command takes an additional header or a second break out again.
  Drag(Tab(kBreak + 20), 0, 0, kDisplayCmdKey);
  EXPECT_EQ(fEditor->BreakCount(), 1);
  Drag(Tab(kHeader + 20), 0, 0, kDisplayCmdKey);
  EXPECT_EQ(fEditor->HeaderCount(), 0);
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerFooter), kFooter);
}

// The line and the tab are drawn where the marker went while the rulers and the markers show; the
// step is one that Command-Z takes back; the place is the form entry's once the form is closed.
TEST_F(MarkerDragScreen, ADraggedMarkerIsDrawnAtItsNewPlaceUndoneAndKeptInTheForm) {
  const int lineBefore = LineAt(kHeader), tabBefore = Black(MarkerTabRect(*fEditor, fEditor->FormToWindow(160, false)));
  ASSERT_GT(lineBefore, 250) << "the header's line across the view";
  ASSERT_EQ(LineAt(160), 0);
  ASSERT_EQ(tabBefore, 0);
  ASSERT_FALSE(fEditor->Modified());
  Drag(Tab(kHeader), 60);
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerHeader), 160);
  EXPECT_TRUE(fEditor->Modified());
  EXPECT_GT(LineAt(160), 250) << "the line at the new place";
  EXPECT_EQ(LineAt(kHeader), 0) << "and none left at the old";
  EXPECT_GT(Black(MarkerTabRect(*fEditor, fEditor->FormToWindow(160, false))), 30) << "the tab with it";
  EXPECT_FALSE(fEditor->Shows(LayoutEditor::kShowMarkerLabels)) << "the labels show only while dragging";

  DisplayInjectKeyDown('z', 0x06, kDisplayCmdKey);
  TbEventRecord key{};
  ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &key));
  LayoutWindowEvent(key);
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerHeader), kHeader);
  EXPECT_GT(LineAt(kHeader), 250);

  Drag(Tab(kHeader), 40);
  CloseLayoutWindow();
  const std::vector<TableFormEntry> forms = TableForms(1);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].markers[kMarkerHeader], 140);
  EXPECT_EQ(forms[0].markers[kMarkerDetail], kDetail);
}

// The selected objects below the marker move with it, one reaching across it stretches; the others
// stay. The marker's label in the view takes the press as its tab does.
TEST_F(MarkerDragScreen, SelectedObjectsBelowFollowTheMarkerAndTheLabelTakesThePress) {
  LayoutObject* below = fEditor->CreateObject(kToolRect, TbRect{150, 40, 180, 140});
  LayoutObject* across = fEditor->CreateObject(kToolRect, TbRect{80, 200, 120, 300});
  LayoutObject* left = fEditor->CreateObject(kToolRect, TbRect{150, 400, 180, 500});
  ASSERT_TRUE(below && across && left);
  fEditor->SelectOnly(nullptr);
  below->selected = across->selected = true;
  RefreshLayoutWindow();
  Drag(Tab(kHeader), 30);
  EXPECT_EQ(below->bounds.top, 180);
  EXPECT_EQ(below->bounds.bottom, 210);
  EXPECT_EQ(across->bounds.top, 80);
  EXPECT_EQ(across->bounds.bottom, 150);
  EXPECT_EQ(left->bounds.top, 150) << "an object not selected stays";
  EXPECT_GT(Black(TbRect{209, 60, 210, 120}), 40) << "the moved rectangle's bottom edge drawn";
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerHeader), kHeader);

  ASSERT_TRUE(DoDisplayMenuItem(kDisplayMarkerLabels));
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  const std::vector<MarkerLabel> labels = MarkerLabels(*fEditor);
  TbSetPort(saved);
  const auto footer = std::find_if(labels.begin(), labels.end(), [](const MarkerLabel& l) { return l.index == kMarkerFooter; });
  ASSERT_NE(footer, labels.end());
  Drag(TbPoint{int16_t(footer->rect.top + 4), int16_t(footer->rect.left + 4)}, 25);
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerFooter), kFooter + 25);
}

// The width marker's tab slides along the horizontal ruler; let go above the ruler it stays where it
// was and leaves no step.
TEST_F(MarkerDragScreen, TheWidthMarkerSlidesAlongTheHorizontalRuler) {
  const TbPoint tab{int16_t(fEditor->hRulerRect.top + 4), fEditor->FormToWindow(kWidth, true)};
  // The ruler's ticks cross the tab's place: at most one, 8 pixels long.
  const int ticks = Black(WidthMarkerTabRect(*fEditor, int16_t(tab.h + 40)));
  ASSERT_LE(ticks, 8);
  ASSERT_GT(Black(WidthMarkerTabRect(*fEditor, tab.h)), 30);
  Drag(tab, 0, 40);
  EXPECT_EQ(fEditor->WidthMarker(), kWidth + 40);
  EXPECT_GT(Black(WidthMarkerTabRect(*fEditor, int16_t(tab.h + 40))), ticks + 30);
  EXPECT_LE(Black(WidthMarkerTabRect(*fEditor, tab.h)), 8) << "no tab left at the old place";
  Drag(TbPoint{tab.v, int16_t(tab.h + 40)}, -60, 30);
  EXPECT_EQ(fEditor->WidthMarker(), kWidth + 40) << "let go above the ruler";
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(fEditor->WidthMarker(), kWidth) << "the first slide was the last step";
}

}  // namespace
