// The layout window at rest and under the hand tool on the headless screen, by injected input: the
// cursor the mouse finds over the rulers' tabs, the marker labels, the knobs and objects and under each
// tool; the view scrolling while a marker is held past its edge; the tabs' letters; the hand chosen on
// the palette dragging the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/tests/MarkedFormScreen.h"
#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutCursor.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutEntryOrder.h"
#include "design/formeditor/LayoutHandScroll.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/LayoutZoom.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTraps.h"
#include "tests/HeldButtonSteps.h"
#include "tests/PlainLayoutView.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VCursor.h"

namespace {

constexpr int16_t kListNumber = 33;
constexpr int16_t kHeader = 125, kDetail = 225, kBreak = 260, kFooter = 340, kWidth = 300;
constexpr uint64_t kTenthOfASecond = 100000000ull;


class RulerHoverScreen : public MarkedFormScreen {
 protected:
  void SetUp() override {
    MarkedFormScreen::SetUp();
    OpenMarkedForm(kListNumber, "Hovered", {kHeader, kDetail, kBreak, kFooter, kWidth});
  }
  void TearDown() override {
    HeldSteps::Release();
    CloseLayoutWindow();
    TbInitCursor();
    MarkedFormScreen::TearDown();
  }

  // The mouse rests at the window point: the cursor the window sets there.
  int32_t CursorAt(TbPoint local) {
    DisplayMoveMouse(Global(local));
    TbEventRecord moved{};
    for (int guard = 0; guard < 100 && TbGetNextEvent(kTbEveryEvent, &moved); ++guard) {
    }
    LayoutWindowsIdle();
    return TheShownCursor();
  }
  // Which of the form editor's cursors is on the screen, by its shape: 0 for the arrow, -1 for none.
  static int32_t TheShownCursor() {
    const TbCursor* shown = TbGetCurrentCursor();
    if (shown == TbArrowCursor()) return 0;
    for (int16_t id : {300, 305, 555, 559, 560, 804, 9003, 9004, 9005, 9006, 9008, 9009}) {
      TbCursor shape{};
      if (ReadCursorResource(TbGetResource(TbFourCC("CURS"), id), &shape) && std::memcmp(&shape, shown, sizeof shape) == 0)
        return id;
    }
    return -1;
  }

  // A press at the window point, the steps run while it is held, then let go.
  void Press(TbWindowPtr w, TbPoint local, std::vector<std::function<void()>> steps) {
    HeldSteps::Hold(std::move(steps));
    DisplayInjectMouseDown(Global(w, local), 0);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
    HeldSteps::Release();
    if (HeldSteps::next == 0) DisplayInjectMouseUp(DisplayGetMouse(), 0);
    TbEventRecord up{};
    while (TbGetNextEvent(kTbMouseUpMask, &up)) {
    }
  }
  // The mouse carried to the window point, a tenth of a second after the last look.
  std::function<void()> MoveTo(TbPoint local) const {
    const DisplayPoint to = Global(local);
    return [to] {
      HostClockAdvance(kTenthOfASecond);
      DisplayMoveMouse(to);
    };
  }
};

// Where the mouse rests and the cursor the window shows there.
TEST_F(RulerHoverScreen, TheCursorTellsWhatAPressWouldTakeWhereTheMouseRests) {
  LayoutObject* box = fEditor->CreateObject(kToolRect, TbRect{40, 40, 100, 200});
  LayoutObject* loose = fEditor->CreateObject(kToolRect, TbRect{40, 300, 100, 400});
  LayoutObject* field = fEditor->CreateObject(kToolField, TbRect{150, 300, 170, 400});
  ASSERT_TRUE(box && loose && field);
  fEditor->SelectOnly(box);
  RefreshLayoutWindow();
  const auto knob = [&](int16_t k) {
    const TbRect r = fEditor->FormToWindowRect(LayoutObject::KnobRect(box->bounds, k));
    return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  };
  const auto form = [&](int16_t v, int16_t h) { return fEditor->FormToWindowPoint(TbPoint{v, h}); };
  const TbPoint widthTab{int16_t(fEditor->hRulerRect.top + 4), fEditor->FormToWindow(kWidth, true)};
  struct Case {
    const char* what;
    int16_t tool;
    TbPoint at;
    int32_t cursor;
  } const cases[] = {
      {"the header's tab", kToolArrow, Tab(kHeader), 9009},
      {"the footer's tab, 3 below its line", kToolArrow, TbPoint{int16_t(Tab(kFooter).v + 3), Tab(kFooter).h}, 9009},
      {"the ruler between two tabs", kToolArrow, Tab(175), 0},
      {"the width marker's tab", kToolArrow, widthTab, 9008},
      {"the horizontal ruler away from it", kToolArrow, TbPoint{widthTab.v, int16_t(widthTab.h + 40)}, 0},
      {"a tab with another tool", kToolRect, Tab(kDetail), 9009},
      {"the top-left knob", kToolArrow, knob(1), 9005},
      {"the bottom-right knob", kToolArrow, knob(5), 9005},
      {"the top-right knob", kToolArrow, knob(3), 9006},
      {"the bottom-left knob", kToolArrow, knob(7), 9006},
      {"the top edge's knob", kToolArrow, knob(2), 9003},
      {"the bottom edge's knob", kToolArrow, knob(6), 9003},
      {"the right edge's knob", kToolArrow, knob(4), 9004},
      {"the left edge's knob", kToolArrow, knob(8), 9004},
      {"inside the selected object", kToolArrow, form(70, 120), 300},
      {"an object not selected", kToolArrow, form(70, 350), 0},
      {"the ground", kToolArrow, form(250, 500), 0},
      {"the hand anywhere in the view", kToolHand, form(250, 500), 555},
      {"the zoom tool", kToolZoom, form(250, 500), 560},
      {"the entry order over a field", kToolEntryOrder, form(160, 350), 305},
      {"the entry order over the ground", kToolEntryOrder, form(250, 500), 804},
      {"a creation tool over the selected object", kToolRect, form(70, 120), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fEditor->SetTool(c.tool);
    EXPECT_EQ(CursorAt(c.at), c.cursor);
  }
  // A label in the view takes the press while the labels show: the marker's cursor over it.
  fEditor->SetTool(kToolArrow);
  fEditor->SetDisplayOptions(uint8_t(fEditor->DisplayOptions() | LayoutEditor::kShowMarkerLabels));
  RefreshLayoutWindow();
  const std::vector<MarkerLabel> labels = MarkerLabels(*fEditor);
  ASSERT_FALSE(labels.empty());
  const TbRect& label = labels.front().rect;
  EXPECT_EQ(CursorAt(TbPoint{int16_t((label.top + label.bottom) / 2), int16_t(label.left + 3)}), 9009);
  // The palette brought to the front, as a press on a tool does: the window's cursors still show.
  TbSelectWindow(LayoutPaletteWindow());
  EXPECT_EQ(CursorAt(Tab(kHeader)), 9009);
  // Another window in front: the window leaves the cursor alone.
  const TbRect elsewhere{500, 700, 560, 780};
  TbWindowPtr other = TbNewCWindow(nullptr, &elsewhere, reinterpret_cast<const unsigned char*>("\x05Other"), true, 8,
                                   kTbInFrontOfAll, false, 0);
  ASSERT_NE(other, nullptr);
  TbSelectWindow(other);
  EXPECT_EQ(CursorAt(Tab(kFooter)), 0) << "the arrow set once as the window stopped being in front";
  TbDisposeWindow(other);
  TbSelectWindow(fWindow);
  // Left for the palette, which lies above the window: the arrow again.
  EXPECT_EQ(CursorAt(Tab(kHeader)), 9009);
  DisplayMoveMouse(Global(LayoutPaletteWindow(), TbPoint{10, 10}));
  LayoutWindowsIdle();
  EXPECT_EQ(TheShownCursor(), 0);
}

// Held below the view, a marker's drag scrolls it a step every few ticks and the marker goes on down
// the form with the mouse; the width marker likewise to the right.
TEST_F(RulerHoverScreen, AMarkerHeldPastTheViewsEdgeScrollsIt) {
  // Room to scroll: an object far down and to the right.
  ASSERT_TRUE(fEditor->CreateObject(kToolRect, TbRect{1200, 1400, 1240, 1500}));
  fEditor->SelectOnly(nullptr);
  RefreshLayoutWindow();
  const TbRect view = fEditor->viewRect;
  const int16_t viewBottom = fEditor->WindowToForm(int16_t(view.bottom - 1), false);
  ASSERT_LT(kFooter, viewBottom);
  const TbPoint footerTab = Tab(kFooter), below{int16_t(view.bottom + 5), footerTab.h};
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < 6; ++i) steps.push_back(MoveTo(below));
  Press(fWindow, footerTab, steps);
  EXPECT_LE(fEditor->vScroll, -5 * 16) << "an arrow step at each look after 5 ticks";
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerFooter), kFooter + (below.v - footerTab.v) - fEditor->vScroll)
      << "the form point the mouse was over as the view scrolled under it";
  EXPECT_GT(fEditor->MarkerPosition(kMarkerFooter), viewBottom + 5 * 16) << "past what the view first showed";
  EXPECT_GT(LineAt(fEditor->MarkerPosition(kMarkerFooter)), 0) << "its line where the view now shows it";
  // Without a pause the view waits: one look within 5 ticks of the last scrolls no further.
  const int16_t was = fEditor->vScroll;
  Press(fWindow, Tab(fEditor->MarkerPosition(kMarkerFooter)), {[&] { DisplayMoveMouse(Global(below)); }});
  EXPECT_GE(fEditor->vScroll, was - 16);

  fEditor->ScrollTo(0, 0);
  RefreshLayoutWindow();
  const TbPoint tab{int16_t(fEditor->hRulerRect.top + 4), fEditor->FormToWindow(kWidth, true)};
  const TbPoint right{tab.v, int16_t(view.right + 5)};
  std::vector<std::function<void()>> across;
  for (int i = 0; i < 6; ++i) across.push_back(MoveTo(right));
  Press(fWindow, tab, across);
  EXPECT_LE(fEditor->hScroll, -5 * 16);
  EXPECT_EQ(fEditor->WidthMarker(), std::min(1000, kWidth + (right.h - tab.h) - fEditor->hScroll));
}

// Each tab carries its kind's letter beside it: H for the header (and H1... for additional headers),
// D the detail, B with its number for a break, F the footer; drawn where the markers are and nowhere
// else.
TEST_F(RulerHoverScreen, TheTabsCarryTheirKindsLetters) {
  EXPECT_EQ(MarkerTabLetter(*fEditor, kMarkerHeader), "H");
  EXPECT_EQ(MarkerTabLetter(*fEditor, kMarkerDetail), "D");
  EXPECT_EQ(MarkerTabLetter(*fEditor, kMarkerFirstBreak), "B0");
  EXPECT_EQ(MarkerTabLetter(*fEditor, kMarkerFooter), "F");
  EXPECT_EQ(MarkerTabLetter(*fEditor, kMarkerFirstExtraHeader + 1), "H2");
  const auto letterArea = [&](int16_t position, int16_t kind) {
    const TbRect tab = MarkerTabRect(*fEditor, fEditor->FormToWindow(position, false));
    const int16_t left = int16_t(tab.right + 2 + 7 * kind);
    return TbRect{int16_t(tab.top - 4), left, int16_t(tab.bottom + 1), int16_t(left + 7)};
  };
  // The pixels that are not the ruler's face.
  const TbRGBColor face = DisplayLookColor(kDisplayRulerFace);
  const auto marked = [&](const TbRect& r) {
    HDC dc = TbGetPortHDCOf(&fWindow->port);
    int n = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) n += GetPixel(dc, x, y) != RGB(face.red >> 8, face.green >> 8, face.blue >> 8);
    return n;
  };
  EXPECT_GT(marked(letterArea(kHeader, 0)), 10) << "the header's letter";
  EXPECT_GT(marked(letterArea(kDetail, 1)), 10) << "the detail's";
  EXPECT_GT(marked(letterArea(kFooter, 3)), 10) << "the footer's";
  EXPECT_EQ(marked(letterArea(175, 0)), 0) << "none where no marker is";
  EXPECT_EQ(marked(letterArea(kHeader, 2)), 0) << "the header's letter stands in its own place";
}

// The hand on the palette: a press in the view drags the form with the mouse (no further than its
// corner), the labels hidden while it moves and back after, with the hand's cursor; it makes nothing.
TEST_F(RulerHoverScreen, TheHandChosenOnThePaletteDragsTheView) {
  ASSERT_TRUE(fEditor->CreateObject(kToolRect, TbRect{1200, 1400, 1240, 1500}));
  fEditor->SelectOnly(nullptr);
  fEditor->SetDisplayOptions(uint8_t(fEditor->DisplayOptions() | LayoutEditor::kShowMarkerLabels));
  RefreshLayoutWindow();
  const int before = static_cast<int>(fEditor->GetLayoutObjectAt(-1) != nullptr);
  Press(LayoutPaletteWindow(), TbPoint{10, int16_t(kPaletteHandButton * kPaletteButtonWidth + 20)}, {});
  ASSERT_EQ(fEditor->CurrentTool(), kToolHand);

  const TbPoint start = fEditor->FormToWindowPoint(TbPoint{300, 300});
  const int headerLine = LineAt(kHeader);
  ASSERT_GT(headerLine, 100);
  bool labelsWhileMoving = true;
  int32_t cursorWhileMoving = 0;
  Press(fWindow, start,
        {MoveTo(TbPoint{int16_t(start.v - 20), int16_t(start.h - 10)}),
         MoveTo(TbPoint{int16_t(start.v - 40), int16_t(start.h - 16)}), [&] {
           labelsWhileMoving = fEditor->Shows(LayoutEditor::kShowMarkerLabels);
           cursorWhileMoving = TheShownCursor();
         }});
  EXPECT_EQ(fEditor->vScroll, -40);
  EXPECT_EQ(fEditor->hScroll, -16);
  EXPECT_FALSE(labelsWhileMoving) << "the labels hidden while the view moves";
  EXPECT_EQ(cursorWhileMoving, 555);
  EXPECT_TRUE(fEditor->Shows(LayoutEditor::kShowMarkerLabels)) << "and back after";
  // The header's line moved up with the form.
  EXPECT_GT(LineAt(kHeader), 100);
  EXPECT_EQ(fEditor->FormToWindow(kHeader, false), fEditor->FormToWindow(0, false) + kHeader);
  HDC dc = TbGetPortHDCOf(&fWindow->port);
  int black = 0;
  for (int x = 320; x < fEditor->viewRect.right - 1; ++x) black += GetPixel(dc, x, 125 - 40 + fEditor->viewRect.top) == RGB(0, 0, 0);
  EXPECT_GT(black, 100) << "the header's line drawn 40 pixels higher";
  // Back down past the corner: the view stops at the form's top-left.
  Press(fWindow, start, {MoveTo(TbPoint{int16_t(start.v + 200), int16_t(start.h + 200)})});
  EXPECT_EQ(fEditor->vScroll, 0);
  EXPECT_EQ(fEditor->hScroll, 0);
  EXPECT_EQ(static_cast<int>(fEditor->GetLayoutObjectAt(-1) != nullptr), before);
  int objects = 0;
  for (LayoutObject* o = fEditor->GetLayoutObjectAt(-1); o; o = o->next) ++objects;
  EXPECT_EQ(objects, 1) << "the hand makes nothing";
}

// A letter chooses its tool as the palette would, the palette showing it chosen; Shift-S steps
// through the rectangle, the line and the oval; a letter that names no tool changes nothing.
TEST_F(RulerHoverScreen, ALetterChoosesItsToolByTheKeyTable) {
  const auto type = [&](uint8_t c, uint16_t modifiers = 0) {
    DisplayInjectKeyDown(c, 0, modifiers);
    TbEventRecord key{};
    ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &key));
    LayoutWindowEvent(key);
    TbEventRecord up{};
    while (TbGetNextEvent(kTbKeyUpMask, &up)) {
    }
  };
  const auto buttonShade = [&](int16_t button) {
    HDC dc = TbGetPortHDCOf(&LayoutPaletteWindow()->port);
    return GetPixel(dc, button * kPaletteButtonWidth + 30, 4);
  };
  const COLORREF plain = buttonShade(kPaletteHandButton);
  struct Case {
    uint8_t key;
    uint16_t modifiers;
    int16_t tool;
  } const cases[] = {
      {'h', 0, kToolHand},  {'A', 0, kToolArrow}, {'r', 0, kToolRect}, {'S', kDisplayShiftKey, kToolLine},
      {'S', kDisplayShiftKey, kToolOval}, {'S', kDisplayShiftKey, kToolRect}, {'s', 0, kToolRect},
      {'o', 0, kToolOval},  {'t', 0, kToolText},  {'f', 0, kToolField}, {'q', 0, kToolField},
      {'H', 0, kToolHand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.key)));
    type(c.key, c.modifiers);
    EXPECT_EQ(fEditor->CurrentTool(), c.tool);
  }
  EXPECT_NE(buttonShade(kPaletteHandButton), plain) << "the hand's button shown chosen";
  EXPECT_EQ(buttonShade(0), plain) << "the arrow's not";
}

// With nothing selected the form's rows give the markers' places, top to bottom: a marker not in use
// shows none. A place typed moves the marker within its neighbours (refused past them, the row showing
// its place again), or, on a row past those in use, adds the next additional header or break; an
// emptied row takes an additional header or a break out, but not the only break. The ruler shows it.
TEST_F(RulerHoverScreen, TheMarkersPlacesAreTypedInThePropertyList) {
  OpenPropertiesWindow();
  PropertiesPanel* panel = ThePropertiesPanel();
  ASSERT_NE(panel, nullptr);
  fEditor->SelectOnly(nullptr);
  panel->Refresh();
  const auto text = [&](int32_t property) {
    VStr<255> value;
    panel->GetCommand(property)->GetValueText(value);
    std::string out;
    for (int32_t i = 1; i <= value.GetLength(); ++i) out += char(value.GetUniChar(i));
    return out;
  };
  const auto type = [&](int32_t property, const char* typed) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    ASSERT_TRUE(row && row->Shown() && row->Row() > 0) << property;
    VStr<255> value;
    value.FromCString(typed, kCharSetMac);
    panel->GetCommand(property)->SetText(nullptr, value, 0);
    panel->SendMessage(row->GetControl(), property, 0);
    panel->Refresh();
  };
  EXPECT_EQ(text(61), "125");
  EXPECT_EQ(text(60), "225");
  EXPECT_EQ(text(73), "260");
  EXPECT_EQ(text(72), "340");
  EXPECT_EQ(text(62), "") << "no additional header in use";
  EXPECT_EQ(text(74), "") << "one break in use";
  struct Case {
    const char* what;
    int32_t row;
    const char* typed;
    int16_t header, detail, headers, breaks, secondBreak, firstExtra;
  } const cases[] = {
      {"the header moved", 61, "150", 150, 225, 0, 1, 0, 0},
      {"the detail past the break: refused", 60, "300", 150, 225, 0, 1, 0, 0},
      {"an additional header added", 64, "180", 150, 225, 1, 1, 0, 180},
      {"a second break added", 74, "290", 150, 225, 1, 2, 290, 180},
      {"a break past the footer: refused", 75, "400", 150, 225, 1, 2, 290, 180},
      {"the second break emptied", 74, "", 150, 225, 1, 1, 0, 180},
      {"the only break emptied: refused", 73, "", 150, 225, 1, 1, 0, 180},
      {"the additional header emptied", 62, "", 150, 225, 0, 1, 0, 0},
      {"the footer at the form's end", 72, "32767", 150, 225, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    type(c.row, c.typed);
    EXPECT_EQ(fEditor->MarkerPosition(kMarkerHeader), c.header);
    EXPECT_EQ(fEditor->MarkerPosition(kMarkerDetail), c.detail);
    EXPECT_EQ(fEditor->HeaderCount(), c.headers);
    EXPECT_EQ(fEditor->BreakCount(), c.breaks);
    if (c.breaks > 1) EXPECT_EQ(fEditor->MarkerPosition(kMarkerFirstBreak + 1), c.secondBreak);
    if (c.headers > 0) EXPECT_EQ(fEditor->MarkerPosition(kMarkerFirstExtraHeader), c.firstExtra);
  }
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerFooter), 32767);
  EXPECT_EQ(text(60), "225") << "the refused value gave way to the detail's place";
  EXPECT_TRUE(fEditor->Modified());
  // The header's tab stands at its typed place; Command-Z steps back through the changes.
  EXPECT_GT(Black(MarkerTabRect(*fEditor, fEditor->FormToWindow(150, false))), 30);
  EXPECT_EQ(Black(MarkerTabRect(*fEditor, fEditor->FormToWindow(kHeader, false))), 0);
  for (int step = 0; step < 6; ++step) ASSERT_TRUE(UndoLayoutEditing(true)) << step;
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerHeader), kHeader);
  EXPECT_EQ(fEditor->MarkerPosition(kMarkerFooter), kFooter);
  EXPECT_FALSE(fEditor->CanUndo());
  ClosePropertiesWindow();
}

// The wheel over the view scrolls it a bar's step (8 pixels) a line, with Shift across, no further than
// the form's corner; the header's line follows.
TEST_F(RulerHoverScreen, TheWheelScrollsTheViewUnderTheMouse) {
  ASSERT_TRUE(fEditor->CreateObject(kToolRect, TbRect{1200, 1400, 1240, 1500}));
  fEditor->SelectOnly(nullptr);
  RefreshLayoutWindow();
  const DisplayPoint over = Global(fEditor->FormToWindowPoint(TbPoint{200, 200}));
  const auto turn = [&](int16_t lines, uint16_t modifiers) {
    DisplayInjectWheel(over, lines, modifiers);
    TbEventRecord event{};
    bool taken = false;
    for (int guard = 0; guard < 10 && TbGetNextEvent(kTbEveryEvent, &event); ++guard)
      if (event.what == kTbWheelEvent) taken = TakeLayoutWindowsEvent(event);
    return taken;
  };
  struct Case {
    int16_t lines;
    uint16_t modifiers;
    int16_t v, h;
  } const cases[] = {{-3, 0, -24, 0}, {-2, 0, -40, 0}, {-4, kDisplayShiftKey, -40, -32}, {5, 0, 0, -32}, {9, kDisplayShiftKey, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_TRUE(turn(c.lines, c.modifiers));
    EXPECT_EQ(fEditor->vScroll, c.v);
    EXPECT_EQ(fEditor->hScroll, c.h);
    EXPECT_GT(LineAt(kHeader), 100) << "the header's line where the view now shows it";
  }
}

}  // namespace
