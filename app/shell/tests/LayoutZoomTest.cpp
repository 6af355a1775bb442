// The layout window's zoom on the headless screen, driven by injected input: the palette's zoom pop-up,
// the zoom tool and the display menu's zoom items choose the factor; the runtime's drawing of the form
// is shown at that factor, presses and drags work in the zoomed view, and the stored form never
// changes by zooming.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/LayoutZoom.h"
#include "design/formeditor/TableForms.h"
#include "design/structure/DesignCommands.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTraps.h"
#include "tests/HeldButtonSteps.h"
#include "tests/PlainLayoutView.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kListNumber = 31, kFormNumber = 5;
// The demo form's Name field, in form units.
constexpr TbRect kName{42, 100, 62, 300};


class LayoutZoomScreen : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // Form points are window points at 1: no form area, rulers or page limits.
    fPlain = std::make_unique<PlainLayoutView>();
    SetAlertsAllowed(false);
    fMagnetism = SetAutoMagnetism(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    SetTableOfFields(1, kListNumber, {kFieldLong, kFieldAlpha, kFieldAlpha, kFieldDate, kFieldBoolean, kFieldLong});
    ASSERT_TRUE(StoreTableFormList(kListNumber, {FormEntry("Customers Input", kFormNumber)}));
    TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(StoreForm(kFormNumber, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
    ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
    window = LayoutEditorWindow();
    palette = LayoutPaletteWindow();
    editor = CurrentLayoutEditor();
    ASSERT_NE(editor, nullptr);
  }
  void TearDown() override {
    HeldSteps::Release();
    CloseLayoutWindow();
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
    SetAutoMagnetism(fMagnetism);
    fPlain.reset();
    WindowScreen::TearDown();
  }

  static void Drag(TbWindowPtr w, TbPoint from, TbPoint to, uint16_t modifiers = 0) {
    DisplayInjectMouseDown(Global(w, from), modifiers);
    DisplayMoveMouse(Global(w, to));
    DisplayInjectMouseUp(Global(w, to), modifiers);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
  }

  // A press held while the steps run, one at each look at the button, then released.
  void Held(TbPoint local, std::vector<std::function<void()>> steps) {
    HeldSteps::Hold(std::move(steps));
    DisplayInjectMouseDown(Global(window, local));
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
    HeldSteps::Release();
    EXPECT_GT(HeldSteps::next, HeldSteps::steps.size()) << "every step ran while the button was held";
    TbEventRecord up{};
    while (TbGetNextEvent(kTbMouseUpMask, &up)) {
    }
  }

  // Pixels of the rectangle (window coordinates) that are not white.
  int Dark(int left, int top, int right, int bottom) const {
    HDC dc = TbGetPortHDCOf(&window->port);
    int dark = 0;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y) dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return dark;
  }

  // The rows of a window column that are not white, between two rows.
  std::vector<int> DarkRows(int x, int top, int bottom) const {
    HDC dc = TbGetPortHDCOf(&window->port);
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) rows.push_back(y);
    return rows;
  }

  // The palette's zoom pop-up pressed and its item released on.
  void ChooseZoomItem(int16_t item) {
    const TbPoint button{int16_t(kPaletteHeight / 2), int16_t(kPaletteZoomButton * kPaletteButtonWidth + 10)};
    const DisplayPoint under = Global(palette, TbPoint{kPaletteHeight, int16_t(kPaletteZoomButton * kPaletteButtonWidth)});
    const DisplayPoint at{int16_t(under.v + (item - 1) * kTbNativeItemHeight + kTbNativeItemHeight / 2),
                          int16_t(under.h + 30)};
    DisplayInjectMouseDown(Global(palette, button));
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    ScriptedInput input({[&] {
      DisplayMoveMouse(at);
      DisplayInjectMouseUp(at);
    }});
    LayoutWindowEvent(event);
    EXPECT_EQ(input.Overrun(), 0u) << "the pop-up stayed open";
  }

  std::vector<uint8_t> StoredBytes() const {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(editor->WriteForm(&bytes));
    return bytes;
  }

  TbWindowPtr window = nullptr, palette = nullptr;
  LayoutEditor* editor = nullptr;
  std::unique_ptr<TemporaryStructure> fStructure;
  bool fMagnetism = true;
  std::unique_ptr<PlainLayoutView> fPlain;
};

// The field's left edge (a dark column inside its rows) at each factor the pop-up gives, its top and
// bottom edges at twice their distance at 200%; the pop-up's item is checked and the palette shows it.
TEST_F(LayoutZoomScreen, ThePalettesZoomPopUpShowsTheFormAtTheFactorChosen) {
  const std::vector<uint8_t> before = StoredBytes();
  EXPECT_GT(Dark(kName.left - 1, kName.top + 2, kName.left + 2, kName.bottom - 2), 0) << "at 100%";
  struct Case {
    int16_t item;
    double zoom;
  } cases[] = {{3, 2}, {1, 0.5}, {4, 4}, {2, 1}};
  for (const Case& c : cases) {
    ChooseZoomItem(c.item);
    ASSERT_EQ(editor->Zoom(), c.zoom) << c.item;
    const int left = int(kName.left * c.zoom), top = int(kName.top * c.zoom), bottom = int(kName.bottom * c.zoom);
    EXPECT_GT(Dark(left - 1, top + 2, left + 2, bottom - 2), 0) << "the field's left edge at " << c.zoom;
    // The frame's right edge lies a unit or two inside the bounds: those units, scaled.
    EXPECT_GT(Dark(int((kName.right - 3) * c.zoom), top + 2, int(kName.right * c.zoom), bottom - 2), 0) << "the field's right edge at " << c.zoom;
    // At 50% nothing is left where the right edge stood at 100%: the form ends before twice as far.
    if (c.zoom == 0.5) EXPECT_EQ(Dark(kName.right - 2, kName.top + 2, kName.right + 1, kName.bottom - 2), 0);
    TbMenuHandle popup = MakeZoomPopup(kZoomPopupMenu, *editor);
    ASSERT_NE(popup, nullptr);
    for (int16_t item = 1; item <= 5; ++item) EXPECT_EQ(TbGetMenuItemMark(popup, item) != 0, item == c.item) << item;
    TbDisposeMenu(popup);
  }
  // Back at 200%: the field's top and bottom edges 40 rows apart down a column inside it.
  ChooseZoomItem(3);
  const std::vector<int> rows = DarkRows(2 * 200, 2 * kName.top - 6, 2 * kName.bottom + 6);
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(rows.back() - rows.front(), 2 * (kName.bottom - kName.top), 3) << "twice its height";
  EXPECT_EQ(StoredBytes(), before) << "zooming leaves the form as it was";
  EXPECT_FALSE(editor->Modified());
}

// At 200% a press at a window point selects the object under its form point, a drag moves the object
// by half the window distance, and a knob dragged sizes it in form units.
TEST_F(LayoutZoomScreen, PressesAndDragsWorkInTheZoomedView) {
  ChooseZoomItem(3);
  ASSERT_EQ(editor->Zoom(), 2);
  const TbPoint inside{int16_t(2 * 52), int16_t(2 * 150)};
  Drag(window, inside, inside);
  LayoutObject* hit = editor->ObjectAt(TbPoint{52, 150});
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->selected) << "the press at (104, 300) is the form point (52, 150)";
  EXPECT_EQ(editor->ObjectAt(TbPoint{104, 300}) != hit, true);
  // Its bottom-right knob keeps its size in the window: 5 by 5 pixels about the zoomed corner.
  {
    HDC dc = TbGetPortHDCOf(&window->port);
    int knob = 0;
    for (int x = 2 * hit->bounds.right - 10; x < 2 * hit->bounds.right + 10; ++x)
      for (int y = 2 * hit->bounds.bottom - 10; y < 2 * hit->bounds.bottom + 10; ++y)
        knob += GetPixel(dc, x, y) == RGB(0, 0x40, 0xC0);
    EXPECT_EQ(knob, 25);
  }
  // 80 window pixels down and 40 right: 40 and 20 form units.
  Drag(window, inside, TbPoint{int16_t(inside.v + 80), int16_t(inside.h + 40)});
  EXPECT_EQ(hit->bounds.top, kName.top + 40);
  EXPECT_EQ(hit->bounds.left, kName.left + 20);
  EXPECT_GT(Dark(2 * (kName.left + 20) - 1, 2 * (kName.top + 40) + 4, 2 * (kName.left + 20) + 2,
                 2 * (kName.bottom + 40) - 4),
            0)
      << "drawn at its new place, zoomed";
  // The bottom-right knob 40 pixels left: the field 20 units narrower.
  const int16_t right = hit->bounds.right, bottom = hit->bounds.bottom;
  Drag(window, TbPoint{int16_t(2 * bottom), int16_t(2 * right)}, TbPoint{int16_t(2 * bottom), int16_t(2 * right - 40)});
  EXPECT_EQ(hit->bounds.right, right - 20);
  EXPECT_EQ(hit->bounds.bottom, bottom);
}

// At 200% a band dragged over the ground selects what it touches in form units, and the rectangle
// tool's drag makes an object over the form rectangle under it, half the window's size.
TEST_F(LayoutZoomScreen, TheBandAndANewObjectsFrameAreInFormUnitsWhenZoomed) {
  ChooseZoomItem(3);
  ASSERT_EQ(editor->Zoom(), 2);
  LayoutObject* first = editor->ObjectAt(TbPoint{30, 150});
  LayoutObject* name = editor->ObjectAt(TbPoint{52, 150});
  LayoutObject* third = editor->ObjectAt(TbPoint{82, 150});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(third, nullptr);
  ASSERT_EQ(editor->ObjectAt(TbPoint{5, 310}), nullptr) << "the band starts on the ground";
  // From form (5, 310) to (50, 200): the first two fields, not the third below them.
  Drag(window, TbPoint{10, 620}, TbPoint{100, 400});
  EXPECT_TRUE(first->selected);
  EXPECT_TRUE(name->selected);
  EXPECT_FALSE(third->selected) << "it begins below the band's bottom at 50";
  const TbPoint rectTool{int16_t(kPaletteHeight / 2), int16_t(3 * kPaletteButtonWidth + 10)};
  Drag(palette, rectTool, rectTool);
  ASSERT_EQ(editor->CurrentTool(), kToolRect);
  Drag(window, TbPoint{330, 400}, TbPoint{370, 500});
  LayoutObject* made = editor->ObjectAt(TbPoint{175, 225});
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->selected);
  EXPECT_EQ(made->bounds.top, 165);
  EXPECT_EQ(made->bounds.left, 200);
  EXPECT_EQ(made->bounds.bottom, 185);
  EXPECT_EQ(made->bounds.right, 250);
  EXPECT_GT(Dark(399, 332, 402, 368), 0) << "its left edge drawn at twice its form place";
}

// The zoom tool: a click zooms in about the point clicked, centring it; with Shift it zooms out; a
// dragged rectangle is enlarged to the largest factor that fits it in the view.
TEST_F(LayoutZoomScreen, TheZoomToolZoomsInByAClickOutWithShiftAndToARectangle) {
  const TbPoint tool{int16_t(kPaletteHeight / 2), int16_t(kPaletteZoomToolButton * kPaletteButtonWidth + 10)};
  Drag(palette, tool, tool);
  ASSERT_EQ(editor->CurrentTool(), kToolZoom);
  const TbPoint click{150, 250};
  const TbPoint formPoint = editor->WindowToFormPoint(click);
  Drag(window, click, click);
  EXPECT_EQ(editor->Zoom(), 2);
  EXPECT_EQ(editor->CurrentTool(), kToolZoom) << "the tool stays for the next click";
  const TbRect& view = editor->viewRect;
  const TbPoint centred = editor->FormToWindowPoint(formPoint);
  EXPECT_LE(std::abs(centred.h - (view.left + view.right) / 2), 9) << "the point clicked comes to the view's centre";
  EXPECT_LE(std::abs(centred.v - (view.top + view.bottom) / 2), 9);
  EXPECT_LE(editor->hScroll, 0);
  EXPECT_LE(editor->vScroll, 0);
  Drag(window, click, click, kTbShiftKey);
  EXPECT_EQ(editor->Zoom(), 1);
  Drag(window, click, click, kTbShiftKey);
  EXPECT_EQ(editor->Zoom(), 0.5);
  Drag(window, click, click, kTbShiftKey);
  EXPECT_EQ(editor->Zoom(), 0.5) << "the smallest factor stays";
  EXPECT_EQ(editor->hScroll, 0) << "zoomed out to the form's corner, never past it";
  EXPECT_EQ(editor->vScroll, 0);
  // The Name field's rectangle dragged at 50%: 200 by 20 units fit at 200% in this view (not 400%).
  const int16_t width = int16_t(view.right - view.left);
  ASSERT_GE(width, 400);
  ASSERT_LT(width, 800);
  Drag(window, editor->FormToWindowPoint(TbPoint{kName.top, kName.left}), editor->FormToWindowPoint(TbPoint{kName.bottom, kName.right}));
  EXPECT_EQ(editor->Zoom(), 2);
  EXPECT_GT(Dark(view.left, view.top, view.right, view.bottom), 0);
}

// The zoom tool's rectangle held past the view's bottom scrolls the view and takes in what it brings:
// from (300, 250) it reaches well past the view's last row (384), so it fits at 200%, not at 400%.
TEST_F(LayoutZoomScreen, TheZoomToolsRectangleScrollsTheViewPastItsEdge) {
  editor->SetTool(kToolZoom);
  const TbRect view = editor->viewRect;
  ASSERT_EQ(view.bottom, 385);
  const DisplayPoint below = Global(window, TbPoint{int16_t(view.bottom + 10), 350});
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < 4; ++i) steps.push_back([below] { DisplayMoveMouse(below); });
  Held(TbPoint{300, 250}, steps);
  EXPECT_EQ(editor->Zoom(), 2) << "a rectangle taller than the view showed";
  EXPECT_LT(editor->vScroll, 0) << "zoomed about its centre, low in the form";
}

int CountColour(TbWindowPtr window, const TbRect& r, COLORREF colour) {
  HDC dc = TbGetPortHDCOf(&window->port);
  int n = 0;
  for (int x = r.left; x < r.right; ++x)
    for (int y = r.top; y < r.bottom; ++y) n += GetPixel(dc, x, y) == colour;
  return n;
}

// What the view shows besides the objects follows the factor: the header marker at 100 is a line at
// row 200 at 200%, the printed page's right edge (480 form pixels) a column at 240 at 50%, and the
// ruler's long ticks (every 50 points) stand every 100 pixels at 200%.
TEST_F(LayoutZoomScreen, TheMarkersThePageLimitsAndTheRulersGraduationsFollowTheFactor) {
  CloseLayoutWindow();
  TableFormEntry entry = FormEntry("Customers Input", kFormNumber);
  entry.markers[kMarkerHeader] = 100;
  entry.markers[kMarkerDetail] = 380;
  entry.markers[kMarkerFirstBreak] = 385;
  entry.markers[kMarkerFooter] = 390;
  const int16_t record[] = {0, 0, 72, 72, 0, 0, 216, 360, -10, -10, 226, 370};
  std::memcpy(entry.printTemplate.data(), record, sizeof record);
  ASSERT_TRUE(StoreTableFormList(kListNumber, {entry}));
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  window = LayoutEditorWindow();
  palette = LayoutPaletteWindow();
  editor = CurrentLayoutEditor();
  editor->ToggleMarkers();
  editor->TogglePageLimits();
  editor->ToggleRulers();
  RefreshLayoutWindow();
  const TbRGBColor look = DisplayLookColor(kDisplayPageLimit);
  const COLORREF limit = RGB(look.red >> 8, look.green >> 8, look.blue >> 8);
  const auto markerRow = [&](int16_t y) { return CountColour(window, TbRect{y, 320, int16_t(y + 1), 600}, RGB(0, 0, 0)); };
  const auto limitColumn = [&](int16_t x) { return CountColour(window, TbRect{20, x, 100, int16_t(x + 2)}, limit); };
  const auto longTick = [&](int16_t x) {
    const int16_t top = editor->hRulerRect.top;
    return CountColour(window, TbRect{int16_t(top + 5), x, int16_t(top + 8), int16_t(x + 1)}, RGB(0, 0, 0));
  };
  EXPECT_GT(markerRow(100), 250) << "at 100%";
  EXPECT_GT(limitColumn(480), 120);
  EXPECT_EQ(limitColumn(240), 0);
  EXPECT_GT(longTick(50), 0);
  ChooseZoomItem(3);
  ASSERT_EQ(editor->Zoom(), 2);
  EXPECT_GT(markerRow(200), 250) << "the header marker at 200%";
  EXPECT_LT(markerRow(100), 100);
  EXPECT_GT(longTick(100), 0) << "50 points at 200%";
  EXPECT_GT(longTick(200), 0);
  EXPECT_EQ(longTick(50), 0);
  ChooseZoomItem(1);
  ASSERT_EQ(editor->Zoom(), 0.5);
  EXPECT_GT(limitColumn(240), 120) << "the page's right edge at 50%";
  EXPECT_GT(limitColumn(480), 120) << "the second page's at 960";
  EXPECT_EQ(limitColumn(360), 0);
  EXPECT_GT(markerRow(50), 250) << "the header marker at 50%";
}

// The display menu's zoom items through the design menu bar's dispatch: the factor about the view's
// corner, the item checked; the scroll bars reach twice as far at 200%.
TEST_F(LayoutZoomScreen, TheDisplayMenusZoomItemsSetTheFactorAndTheScrollRange) {
  const int16_t atOne = editor->vBar.maximum;
  ASSERT_TRUE(DoDesignCommand(DesignCommand(kDisplayMenu, kDisplayZoomFirst + 2)));
  EXPECT_EQ(editor->Zoom(), 2);
  EXPECT_GT(editor->vBar.maximum, atOne) << "the form reaches farther down the window";
  EXPECT_GT(Dark(2 * kName.left - 1, 2 * kName.top + 2, 2 * kName.left + 2, 2 * kName.bottom - 2), 0);
  const int16_t program = TbOpenModuleResFile();
  ASSERT_GE(program, 0);
  const int16_t kept = TbCurResFile();
  TbUseResFile(program);
  TbMenuHandle display = MenuFromResource(kDisplayMenu);
  TbUseResFile(kept);
  ASSERT_NE(display, nullptr);
  MarkDisplayMenu(display, editor);
  for (int16_t i = 0; i < kZoomFactorCount; ++i)
    EXPECT_EQ(TbGetMenuItemMark(display, int16_t(kDisplayZoomFirst + i)) != 0, i == 2) << i;
  TbDisposeMenu(display);
  ASSERT_TRUE(DoDesignCommand(DesignCommand(kDisplayMenu, kDisplayZoomFirst + 1)));
  EXPECT_EQ(editor->Zoom(), 1);
  EXPECT_GT(Dark(kName.left - 1, kName.top + 2, kName.left + 2, kName.bottom - 2), 0) << "back at 100%";
}

}  // namespace
