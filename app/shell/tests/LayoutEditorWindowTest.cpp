// The layout editor's window on the headless screen, driven by injected presses: a field of the
// Customers input form moved and the form saved; opened again it is where it was moved, and the
// forms runtime draws it there.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/PropertyNumbers.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbPalettes.h"
#include "tests/PlainLayoutView.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/views/PaletteMenus.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kListNumber = 31, kFormNumber = 5;

class LayoutWindowScreen : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // Form points are window points: the form area, the rulers and the page limits have tests of their own.
    fPlain = std::make_unique<PlainLayoutView>();
    SetAlertsAllowed(false);
    // Moves land at the mouse: the pull onto other objects' lines has tests of its own.
    fMagnetism = SetAutoMagnetism(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    SetTableOfFields(1, kListNumber, {kFieldLong, kFieldAlpha, kFieldAlpha, kFieldDate, kFieldBoolean, kFieldLong});
    ASSERT_TRUE(StoreTableFormList(kListNumber, {FormEntry("Customers Input", kFormNumber)}));
    TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(StoreForm(kFormNumber, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
  }
  void TearDown() override {
    CloseLayoutWindow();
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
    SetAutoMagnetism(fMagnetism);
    fPlain.reset();
    WindowScreen::TearDown();
  }

  static void Drag(TbWindowPtr window, TbPoint from, TbPoint to) {
    DisplayInjectMouseDown(Global(window, from));
    DisplayMoveMouse(Global(window, to));
    DisplayInjectMouseUp(Global(window, to));
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
  }

  static int Dark(TbWindowPtr window, int left, int top, int right, int bottom) {
    HDC dc = TbGetPortHDCOf(&window->port);
    int dark = 0;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y) dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return dark;
  }

  std::unique_ptr<TemporaryStructure> fStructure;
  bool fMagnetism = true;
  std::unique_ptr<PlainLayoutView> fPlain;
};

// With the design toolbar shown (55 pixels below the menus, in front of the document windows) the
// palette's title comes below it and the editor with it; without the toolbar they open where asked.
TEST_F(LayoutWindowScreen, ThePaletteOpensBelowTheDesignToolbar) {
  TbRect area{};
  TbGetDocumentArea(&area);
  const uint8_t shown = gShellOptions.toolbarShown, mode = uint8_t(gShellOptions.toolbarMode);
  for (const bool toolbar : {false, true}) {
    gShellOptions.toolbarShown = toolbar;
    gShellOptions.toolbarMode = 0;
    ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
    TbRect palette{}, editor{};
    TbGetWindowStructureRect(LayoutPaletteWindow(), &palette);
    TbGetWindowStructureRect(LayoutEditorWindow(), &editor);
    EXPECT_GE(palette.top, area.top + (toolbar ? 55 : 0)) << toolbar;
    if (toolbar) EXPECT_LT(palette.top, area.top + 55 + 30) << "just below it";
    EXPECT_GT(editor.top, palette.bottom) << "the editor below its palette";
    CloseLayoutWindow();
  }
  gShellOptions.toolbarShown = shown;
  gShellOptions.toolbarMode = mode;
}

TEST_F(LayoutWindowScreen, AFieldMovedAndSavedRunsWhereItWasMoved) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbWindowPtr window = LayoutEditorWindow();
  ASSERT_NE(window, nullptr);
  // The Name field's left edge, drawn by the runtime in the editor's window.
  EXPECT_GT(Dark(window, 99, 44, 102, 60), 0);
  EXPECT_EQ(Dark(window, 99, 320, 102, 336), 0);
  Drag(window, TbPoint{52, 150}, TbPoint{332, 150});
  LayoutEditor* editor = CurrentLayoutEditor();
  ASSERT_NE(editor, nullptr);
  LayoutObject* moved = editor->ObjectAt(TbPoint{330, 150});
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(moved->IsField());
  EXPECT_EQ(moved->bounds.top, 322);
  EXPECT_GT(Dark(window, 99, 324, 102, 340), 0) << "drawn where it went";
  EXPECT_EQ(Dark(window, 99, 46, 102, 58), 0) << "and no more where it was";
  // The selected field's bottom-right knob makes it 40 pixels narrower.
  Drag(window, TbPoint{342, 300}, TbPoint{342, 260});
  EXPECT_EQ(moved->bounds.right, 260);
  EXPECT_EQ(moved->bounds.bottom, 342);
  // The palette's Save.
  TbWindowPtr palette = LayoutPaletteWindow();
  ASSERT_NE(palette, nullptr);
  const TbPoint save{int16_t(kPaletteHeight / 2), int16_t(kPaletteSaveButton * kPaletteButtonWidth + kPaletteButtonWidth / 2)};
  Drag(palette, save, save);
  EXPECT_FALSE(editor->Modified());
  CloseLayoutWindow();

  // The runtime's own window on the saved form.
  TbHandle stored = GetPseudoResource(kTypeForm, kFormNumber, false);
  ASSERT_NE(stored, nullptr);
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(reinterpret_cast<const uint8_t*>(*stored), TbGetHandleSize(stored), 1, &form), 0);
  VFormContext context;
  context.SetForm(std::move(form), 1);
  auto* running = new VFormWindow(&task, &context, 60, 60, "Customers");
  running->GetView()->Invalidate(kRedrawNow);
  TbWindowPtr shown = running->GetMacWindow();
  EXPECT_GT(Dark(shown, 99, 324, 102, 340), 0);
  EXPECT_EQ(Dark(shown, 99, 46, 102, 58), 0);
  EXPECT_GT(Dark(shown, 258, 324, 261, 340), 0) << "the right edge where the knob left it";
  EXPECT_EQ(Dark(shown, 280, 330, 300, 336), 0);
  delete running;
}

TEST_F(LayoutWindowScreen, ATextMadeWithThePalettesToolIsSavedWhenTheWindowCloses) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbWindowPtr palette = LayoutPaletteWindow();
  const TbPoint textTool{int16_t(kPaletteHeight / 2), int16_t(2 * kPaletteButtonWidth + 10)};
  Drag(palette, textTool, textTool);
  EXPECT_EQ(CurrentLayoutEditor()->CurrentTool(), kToolText);
  Drag(LayoutEditorWindow(), TbPoint{340, 400}, TbPoint{360, 500});
  EXPECT_EQ(CurrentLayoutEditor()->CurrentTool(), kToolArrow);
  EXPECT_GT(Dark(LayoutEditorWindow(), 400, 340, 500, 360), 0);
  CloseLayoutWindow();
  LayoutEditor reopened(kFormNumber);
  ASSERT_TRUE(reopened.LoadForm());
  LayoutObject* text = reopened.ObjectAt(TbPoint{350, 450});
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->IsText());
}

TEST_F(LayoutWindowScreen, AFieldDeletedWithTheKeyTakesItsMethodAndTheListTakesTheEntryOrder) {
  TableFormEntry entry = FormEntry("Customers Input", kFormNumber);
  entry.methodNumber = 12;
  entry.automaticOrder = 0;
  ASSERT_TRUE(StoreTableFormList(kListNumber, {entry}));
  ASSERT_TRUE(AddPseudoResource(HandleOfBytes({1, 2, 3}), kTypeMethodCode, 88));
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  LayoutEditor* editor = CurrentLayoutEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->HasFormEntry());
  auto* field = static_cast<EditableObject*>(editor->ObjectAt(TbPoint{52, 150}));
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->IsField());
  field->objectMethod = 88;
  Drag(LayoutEditorWindow(), TbPoint{52, 150}, TbPoint{52, 150});
  ASSERT_TRUE(field->selected);
  DisplayInjectKeyDown(127, 0x75);
  TbEventRecord key{};
  ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &key));
  ASSERT_TRUE(TakeLayoutWindowsEvent(key));
  EXPECT_EQ(editor->ObjectAt(TbPoint{52, 150}), nullptr);
  EXPECT_NE(GetPseudoResource(kTypeMethodCode, 88, false), nullptr) << "kept while the form is open";
  CloseLayoutWindow();
  EXPECT_EQ(GetPseudoResource(kTypeMethodCode, 88, false), nullptr);
  const std::vector<TableFormEntry> forms = TableForms(1);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].automaticOrder, 1) << "the form's order is not set by hand";
  EXPECT_EQ(forms[0].methodNumber, 12);
  EXPECT_EQ(forms[0].name, "Customers Input");
}

// A contextual press, released on the context menu's Colours item (its middle `colorsItemAt` pixels
// below the press) while the menu follows the mouse, and then a point of the colour palette that pops
// up there (its top-left corner at the press).
void ContextPressChoosing(TbWindowPtr window, TbPoint local, TbPoint inMenu, int16_t colorsItemAt = 169) {
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbPoint global = local;
  TbLocalToGlobal(&global);
  TbSetPort(saved);
  DisplayInjectMouseDown(DisplayPoint{global.v, global.h}, kDisplayControlKey);
  TbEventRecord event{};
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
  const DisplayPoint item{int16_t(global.v + colorsItemAt), int16_t(global.h + 20)};
  const DisplayPoint cell{int16_t(global.v + inMenu.v), int16_t(global.h + inMenu.h)};
  ScriptedInput input({[&] {
    DisplayMoveMouse(item);
    DisplayInjectMouseUp(item);
    DisplayMoveMouse(cell);
  }});
  LayoutWindowEvent(event);
  EXPECT_EQ(input.Overrun(), 0u) << "the context menu stayed open";
}

// The colour of entry n (from 0) of the palette the colour menus show.
int32_t PaletteEntry(int16_t n) {
  TbHandle palette = TbGetNewPalette(kApplicationPalette);
  TbRGBColor rgb{};
  TbGetEntryColor(palette, n, &rgb);
  TbDisposePalette(palette);
  return RGBToLong(rgb);
}

// The contextual press opens the foreground and background palette; its cells and text rows colour the
// selected object, or with nothing selected the objects made next.
TEST_F(LayoutWindowScreen, TheColourPaletteColoursTheSelectionOrTheObjectsMadeNext) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbWindowPtr window = LayoutEditorWindow();
  LayoutEditor* editor = CurrentLayoutEditor();
  LayoutObject* field = editor->ObjectAt(TbPoint{52, 150});
  ASSERT_NE(field, nullptr);
  TbMenuHandle measured = MakePaletteMenu(108, kForeBackPalette);
  const int16_t line = int16_t((TbGetMenuHeight(measured) - 2 * 166 - 2) / 2);
  TbDisposeMenu(measured);
  // Cell n of the first grid, of the second, and the two text rows, from the menu's corner.
  auto cell = [line](int16_t n, bool second) {
    const int16_t top = int16_t(second ? 2 * line + 166 : line + 1);
    return TbPoint{int16_t(top + 4 + ((n - 1) / 16) * 10 + 3), int16_t(4 + ((n - 1) % 16) * 10 + 3)};
  };
  const TbPoint backgroundRow{int16_t(line + 165 + line / 2), 80};
  ContextPressChoosing(window, TbPoint{52, 150}, cell(20, false));
  EXPECT_TRUE(field->selected) << "the pressed object is selected";
  EXPECT_EQ(field->foreColor, PaletteEntry(19)) << "the first grid's cell 20 is palette entry 19";
  ContextPressChoosing(window, TbPoint{52, 150}, cell(3, true));
  EXPECT_EQ(field->backColor, PaletteEntry(2)) << "the second grid's cell 3 is the background";
  EXPECT_EQ(field->foreColor, PaletteEntry(19)) << "the foreground stays";
  int16_t fore = 0, back = 0;
  editor->SummarizeColors(&fore, &back);
  EXPECT_EQ(fore, 19) << "the palette frames the colours it gave";
  EXPECT_EQ(back, 2);
  ContextPressChoosing(window, TbPoint{52, 150}, backgroundRow);
  EXPECT_EQ(field->backColor, -2) << "the background's row: no colour of its own";
  EXPECT_TRUE(editor->Modified());
  // Nothing under the press and nothing selected: the next rectangle takes the colour.
  editor->SelectOnly(nullptr);
  const TbPoint empty{60, 560};
  ASSERT_EQ(editor->ObjectAt(editor->WindowToFormPoint(empty)), nullptr);
  ContextPressChoosing(window, empty, cell(1, false), 187);  // the last item of nothing selected
  EXPECT_EQ(field->foreColor, PaletteEntry(19)) << "the field is left alone";
  LayoutObject* made = editor->CreateObject(kToolRect, TbRect{380, 400, 420, 460});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->foreColor, PaletteEntry(0));
  EXPECT_EQ(made->backColor, 0xFFFFFF) << "no background was chosen";
}

TEST_F(LayoutWindowScreen, TheWindowOpensWhereItsUserLeftItOnTheForm) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbRect first{};
  TbGetWindowContentRect(LayoutEditorWindow(), &first);
  CloseLayoutWindow();
  TbHandle settings = GetPseudoResource(TbTypeCode(0x66000001), kFormNumber, false);
  ASSERT_NE(settings, nullptr);
  TbRect stored{};
  std::memcpy(&stored, *settings, sizeof stored);
  EXPECT_EQ(stored.top, first.top);
  EXPECT_EQ(stored.left, first.left);
  EXPECT_EQ(stored.bottom, first.bottom);
  EXPECT_EQ(stored.right, first.right);
  // Left elsewhere, bigger.
  const TbRect moved{120, 90, 620, 890};
  std::memcpy(*settings, &moved, sizeof moved);
  ASSERT_TRUE(ChangedPseudoResource(settings));
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbRect again{};
  TbGetWindowContentRect(LayoutEditorWindow(), &again);
  EXPECT_EQ(again.top, 120);
  EXPECT_EQ(again.left, 90);
  EXPECT_EQ(again.bottom, 620);
  EXPECT_EQ(again.right, 890);
}

int CountColour(TbWindowPtr window, const TbRect& r, COLORREF colour) {
  HDC dc = TbGetPortHDCOf(&window->port);
  int n = 0;
  for (int x = r.left; x < r.right; ++x)
    for (int y = r.top; y < r.bottom; ++y) n += GetPixel(dc, x, y) == colour;
  return n;
}

// The display menu's switches, as the design menu bar carries them out on the editor in front: page 0
// under page 1, the output markers as lines across the view (their labels bring them; hiding the labels
// leaves them), the printed page's limit; the menu marks what is shown and the user finds the window
// as it was left when the form is opened again.
TEST_F(LayoutWindowScreen, TheDisplayMenuShowsPage0TheMarkersAndThePageLimitsAndKeepsThem) {
  // A form of pages (the older flat form has no page 0) with its output markers.
  constexpr int16_t kPagedForm = 6;
  TableFormEntry entry = FormEntry("Customers Paged", kPagedForm);
  entry.markers[kMarkerHeader] = 100;
  entry.markers[kMarkerDetail] = 380;
  entry.markers[kMarkerFirstBreak] = 385;
  entry.markers[kMarkerFooter] = 390;
  // Its own print settings: a page of 360 by 216 dots at 72 to the inch, 480 by 288 form pixels.
  const int16_t record[] = {0, 0, 72, 72, 0, 0, 216, 360, -10, -10, 226, 370};
  std::memcpy(entry.printTemplate.data(), record, sizeof record);
  ASSERT_TRUE(StoreTableFormList(kListNumber, {FormEntry("Customers Input", kFormNumber), entry}));
  ASSERT_TRUE(StoreForm(kPagedForm, EmptyFormBytes()));
  ASSERT_TRUE(OpenLayoutWindow(1, kPagedForm));
  TbWindowPtr window = LayoutEditorWindow();
  LayoutEditor* e = CurrentLayoutEditor();
  ASSERT_EQ(e->DisplayOptions(), LayoutEditor::kShowPage0 | LayoutEditor::kShowInheritedForm)
      << "page 0 and the inherited form as the preferences give them, the others as the entry keeps them";
  // A rectangle on page 0, where page 1 has nothing.
  const TbRect under{300, 420, 340, 520};
  ASSERT_EQ(Dark(window, under.left, under.top, under.right, under.bottom), 0);
  e->GoToPage(0);
  ASSERT_NE(e->CreateObject(kToolRect, under), nullptr);
  e->GoToPage(1);
  RefreshLayoutWindow();
  const int page0Shown = Dark(window, under.left, under.top, under.right, under.bottom);
  EXPECT_TRUE(DoDisplayMenuItem(kDisplayPage0));
  const int page0Hidden = Dark(window, under.left, under.top, under.right, under.bottom);
  EXPECT_TRUE(DoDisplayMenuItem(kDisplayPage0));
  EXPECT_EQ(page0Hidden, 0);
  EXPECT_GT(page0Shown, 100) << "the rectangle's frame under page 1";
  EXPECT_EQ(Dark(window, under.left, under.top, under.right, under.bottom), page0Shown);

  // The labels stand one after the other from the left: the footer's, then the header's.
  const TbRect marker{100, 300, 101, 600}, label{88, 0, 100, 300};
  const int lineBefore = CountColour(window, marker, RGB(0, 0, 0));
  const int labelBefore = Dark(window, label.left, label.top, label.right, label.bottom);
  EXPECT_TRUE(DoDisplayMenuItem(kDisplayMarkerLabels));
  EXPECT_TRUE(e->Shows(LayoutEditor::kShowMarkers)) << "the labels bring their markers";
  const int lineShown = CountColour(window, marker, RGB(0, 0, 0));
  const int labelShown = Dark(window, label.left, label.top, label.right, label.bottom);
  EXPECT_TRUE(DoDisplayMenuItem(kDisplayMarkerLabels));
  EXPECT_TRUE(e->Shows(LayoutEditor::kShowMarkers)) << "hiding the labels leaves the markers";
  EXPECT_FALSE(e->Shows(LayoutEditor::kShowMarkerLabels));
  EXPECT_LT(lineBefore, 100);
  EXPECT_GT(lineShown, 250) << "the header marker's line";
  EXPECT_LT(labelBefore, 20);
  EXPECT_GT(labelShown, 60) << "its label on the line";
  EXPECT_LT(Dark(window, label.left, label.top, label.right, label.bottom), 20) << "no label once hidden";

  // The page's right and bottom edges, in the look's colour.
  const TbRect limit{150, 480, 250, 482}, bottomLimit{288, 150, 290, 250};
  const TbRGBColor look = DisplayLookColor(kDisplayPageLimit);
  const COLORREF kLimit = RGB(look.red >> 8, look.green >> 8, look.blue >> 8);
  EXPECT_EQ(CountColour(window, limit, kLimit), 0);
  EXPECT_EQ(CountColour(window, bottomLimit, kLimit), 0);
  EXPECT_TRUE(DoDisplayMenuItem(kDisplayPageLimits));
  EXPECT_GT(CountColour(window, limit, kLimit), 150) << "the printed page's right edge";
  EXPECT_GT(CountColour(window, bottomLimit, kLimit), 150) << "its bottom edge";
  EXPECT_EQ(CountColour(window, TbRect{150, 600, 250, 602}, kLimit), 0) << "no page of 600 pixels";

  TbMenuHandle menu = TbNewMenu(kDisplayMenu, reinterpret_cast<const unsigned char*>("\x07" "Display"));
  for (int i = 0; i < 8; ++i) TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01x"));
  UpdateDisplayMenu(menu);
  for (int16_t item = 1; item <= 8; ++item)
    EXPECT_EQ(TbGetMenuItemMark(menu, item) != 0,
              item == kDisplayInheritedForm || item == kDisplayPage0 || item == kDisplayMarkers ||
                  item == kDisplayPageLimits)
        << item;
  TbDisposeMenu(menu);

  // Inheriting the Customers input form: its Name field shows under the form only while the inherited
  // form is shown.
  ASSERT_TRUE(e->SetFormProperty(kPropInheritedTable, PropertyValue::Number(2)));
  ASSERT_TRUE(e->SetFormProperty(kPropInheritedForm, PropertyValue::Text("Customers Input")));
  RefreshLayoutWindow();
  const int inheritedShown = Dark(window, 99, 44, 102, 60);
  EXPECT_TRUE(DoDisplayMenuItem(kDisplayInheritedForm));
  EXPECT_GT(inheritedShown, 0) << "the inherited Name field's left edge";
  EXPECT_EQ(Dark(window, 99, 44, 102, 60), 0) << "hidden";

  const uint8_t shown = e->DisplayOptions();
  CloseLayoutWindow();
  ASSERT_TRUE(OpenLayoutWindow(1, kPagedForm));
  EXPECT_EQ(CurrentLayoutEditor()->DisplayOptions(), shown) << "as the user left it";
}

// A form opened without the user's settings of it shows the form area, the rulers and the page limits
// as the editor's preferences give them (on unless set off), whatever its entry holds for them; the
// entry keeps the markers. The form is drawn 20 pixels in, inside the rulers.
TEST_F(LayoutWindowScreen, ANewEditorTakesTheFormAreaTheRulersAndThePageLimitsFromThePreferences) {
  constexpr int16_t kOther = 7;
  TableFormEntry input = FormEntry("Customers Input", kFormNumber), other = FormEntry("Customers Other", kOther);
  other.display = input.display = LayoutEditor::kShowMarkers | LayoutEditor::kShowRulers;
  ASSERT_TRUE(StoreTableFormList(kListNumber, {input, other}));
  ASSERT_TRUE(StoreForm(kOther, EmptyFormBytes()));
  for (int16_t option : {PlainLayoutView::kFormArea, PlainLayoutView::kRulers, PlainLayoutView::kPageLimits})
    SetDefaultDisplayOption(option, true);
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  LayoutEditor* e = CurrentLayoutEditor();
  EXPECT_EQ(e->DisplayOptions(), LayoutEditor::kShowFormArea | LayoutEditor::kShowRulers | LayoutEditor::kShowPageLimits |
                                     LayoutEditor::kShowInheritedForm | LayoutEditor::kShowPage0 | LayoutEditor::kShowMarkers);
  EXPECT_EQ(e->viewInset, 20);
  EXPECT_GT(e->vRulerRect.right, e->vRulerRect.left);
  // The Name field's left edge, 100 pixels in on the form.
  TbWindowPtr window = LayoutEditorWindow();
  EXPECT_GT(Dark(window, 119, 64, 122, 80), 0) << "the form 20 pixels in";
  EXPECT_EQ(Dark(window, 99, 44, 102, 60), 0);
  CloseLayoutWindow();

  SetDefaultDisplayOption(PlainLayoutView::kRulers, false);
  ASSERT_TRUE(OpenLayoutWindow(1, kOther));
  EXPECT_FALSE(CurrentLayoutEditor()->Shows(LayoutEditor::kShowRulers)) << "the preference over the entry";
  EXPECT_TRUE(CurrentLayoutEditor()->Shows(LayoutEditor::kShowMarkers)) << "the entry's own";
  EXPECT_TRUE(CurrentLayoutEditor()->Shows(LayoutEditor::kShowFormArea));
}

// The user's settings of the form in a format other than the two the editor reads show the rulers,
// page 0, the form area and the inherited form, whatever display byte they hold.
TEST_F(LayoutWindowScreen, SettingsOfAnotherFormatShowTheRulersPage0TheFormAreaAndTheInheritedForm) {
  std::vector<uint8_t> settings(48, 0);
  const int16_t rect[] = {60, 60, 500, 760}, otherMark = 1234;
  std::memcpy(settings.data(), rect, sizeof rect);
  std::memcpy(settings.data() + 30, &otherMark, 2);
  settings[47] = LayoutEditor::kShowMarkers;
  ASSERT_TRUE(AddPseudoResource(HandleOfBytes(settings), TbTypeCode(0x66000001u), kFormNumber));
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  EXPECT_EQ(CurrentLayoutEditor()->DisplayOptions(), 167);
  EXPECT_EQ(CurrentLayoutEditor()->viewInset, 20);
}

// The rulers in inches count the form pixels printing puts in an inch: a long tick every 96 pixels of
// the horizontal ruler, a short one every quarter inch between.
TEST_F(LayoutWindowScreen, TheRulersInInchesCountThePrintedInch) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  LayoutEditor* e = CurrentLayoutEditor();
  e->SetRulerUnit(2);
  ASSERT_TRUE(DoDisplayMenuItem(kDisplayRulers));
  TbWindowPtr window = LayoutEditorWindow();
  const int16_t top = e->hRulerRect.top;
  // Only the long ticks reach 5 pixels down, the labels stand lower.
  const auto longTick = [&](int16_t x) { return CountColour(window, TbRect{int16_t(top + 5), x, int16_t(top + 8), int16_t(x + 1)}, RGB(0, 0, 0)); };
  const auto tick = [&](int16_t x) { return CountColour(window, TbRect{int16_t(top + 1), x, int16_t(top + 3), int16_t(x + 1)}, RGB(0, 0, 0)); };
  EXPECT_GT(longTick(96), 0) << "one inch";
  EXPECT_GT(longTick(192), 0) << "two inches";
  EXPECT_EQ(longTick(72), 0) << "not a screen inch";
  EXPECT_GT(tick(24), 0) << "a quarter inch";
  EXPECT_EQ(tick(18), 0);
}

// The palette's Display pop-up lists the options in the order of the window's display value, each
// checked as it stands; the item released on switches that option alone.
TEST_F(LayoutWindowScreen, ThePalettesDisplayPopUpSwitchesTheOptionChosen) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbWindowPtr palette = LayoutPaletteWindow(), window = LayoutEditorWindow();
  LayoutEditor* e = CurrentLayoutEditor();
  const uint8_t kept = e->DisplayOptions();
  ASSERT_EQ(kept, LayoutEditor::kShowPage0 | LayoutEditor::kShowInheritedForm) << "as the preferences give them";
  const auto choose = [&](int16_t item) {
    const TbPoint button{int16_t(kPaletteHeight / 2), int16_t(kPaletteDisplayButton * kPaletteButtonWidth + 10)};
    const DisplayPoint press = Global(palette, button);
    const DisplayPoint under = Global(palette, TbPoint{kPaletteHeight, int16_t(kPaletteDisplayButton * kPaletteButtonWidth)});
    const DisplayPoint at{int16_t(under.v + (item - 1) * kTbNativeItemHeight + kTbNativeItemHeight / 2), int16_t(under.h + 30)};
    DisplayInjectMouseDown(press);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    ScriptedInput input({[&] {
      DisplayMoveMouse(at);
      DisplayInjectMouseUp(at);
    }});
    LayoutWindowEvent(event);
    EXPECT_EQ(input.Overrun(), 0u) << "the pop-up stayed open";
  };
  const auto faceInBand = [&] {
    const TbRGBColor c = DisplayLookColor(kDisplayRulerFace);
    const TbRect& r = window->port.portRect;
    // Inside the scroll bars' strips along the window's right and bottom edges.
    constexpr int16_t kBar = 15;
    return CountColour(window,
                       TbRect{int16_t(r.bottom - kBar - 6), 10, int16_t(r.bottom - kBar - 5), int16_t(r.right - kBar - 60)},
                       RGB(c.red >> 8, c.green >> 8, c.blue >> 8));
  };
  const int bandBefore = faceInBand();
  choose(2);
  EXPECT_EQ(e->DisplayOptions(), kept | LayoutEditor::kShowRulers) << "the rulers alone";
  EXPECT_GT(faceInBand(), bandBefore + 300) << "the horizontal ruler along the bottom";
  choose(1);
  EXPECT_TRUE(e->Shows(LayoutEditor::kShowFormArea));
  EXPECT_EQ(e->viewInset, 20);
  TbMenuHandle popup = MakeDisplayPopup(kDisplayPopupMenu, *e);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(TbCountMenuItems(popup), 6);
  // The form area, the rulers, the page limits, the inherited form, page 0, the markers.
  for (int16_t item = 1; item <= 6; ++item)
    EXPECT_EQ(TbGetMenuItemMark(popup, item) != 0, item != 3 && item != 6) << item;
  TbDisposeMenu(popup);
  choose(2);
  EXPECT_EQ(e->DisplayOptions(), kept | LayoutEditor::kShowFormArea);
  EXPECT_TRUE(e->Modified()) << "kept with the user's settings of the form";
}

// A form without print settings of its own has its page limits where the program's print settings put
// the page's printable area, as printing lays it out.
TEST_F(LayoutWindowScreen, WithoutPrintSettingsOfItsOwnTheFormTakesTheProgramsPage) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  int16_t width = 0, height = 0;
  CurrentLayoutEditor()->PrintedPage(&width, &height);
  // The page as printing lays it out without margins of a method's own.
  SetPrintMargins(-1, -1, -1, -1);
  UpdatePrintableRect();
  const TbRect printable = GetPrintableRect();
  EXPECT_EQ(width, printable.right - printable.left);
  EXPECT_EQ(height, printable.bottom - printable.top);
  EXPECT_GT(width, 100);
}

// A tool pressed on the palette and dragged onto the form makes its object with its top-left corner
// where it is released, as a step that Command-Z takes back; the palette keeps the tool it had. A drag
// released off the form makes nothing.
TEST_F(LayoutWindowScreen, AToolDraggedFromThePaletteIsPlacedWhereItIsReleased) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbWindowPtr palette = LayoutPaletteWindow(), layout = LayoutEditorWindow();
  LayoutEditor* editor = CurrentLayoutEditor();
  const auto count = [editor] {
    int n = 0;
    for (LayoutObject* o = editor->GetLayoutObjectAt(-1); o; o = o->next) ++n;
    return n;
  };
  const int before = count();
  const TbPoint rectTool{int16_t(kPaletteHeight / 2), int16_t(3 * kPaletteButtonWidth + 10)};
  const auto dragTo = [&](DisplayPoint to) {
    DisplayInjectMouseDown(Global(palette, rectTool));
    DisplayMoveMouse(Global(palette, TbPoint{int16_t(rectTool.v + 30), rectTool.h}));
    DisplayMoveMouse(to);
    DisplayInjectMouseUp(to);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
  };
  const TbPoint drop{330, 420};
  const TbPoint at = editor->WindowToFormPoint(drop);
  ASSERT_EQ(editor->ObjectAt(TbPoint{int16_t(at.v + 2), int16_t(at.h + 2)}), nullptr) << "a free place of the form";
  dragTo(Global(layout, drop));
  EXPECT_EQ(editor->CurrentTool(), kToolArrow) << "a drag chooses no tool";
  ASSERT_EQ(count(), before + 1);
  LayoutObject* made = editor->ObjectAt(TbPoint{int16_t(at.v + 2), int16_t(at.h + 2)});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetKind(), kKindRect);
  EXPECT_EQ(made->bounds.top, at.v);
  EXPECT_EQ(made->bounds.left, at.h);
  EXPECT_GT(Dark(layout, drop.h + 1, drop.v, drop.h + 40, drop.v + 2), 20) << "drawn in the window";
  // Released over the palette itself, off the form: nothing more.
  dragTo(Global(palette, TbPoint{rectTool.v, int16_t(rectTool.h + 2 * kPaletteButtonWidth)}));
  EXPECT_EQ(count(), before + 1);
  DisplayInjectKeyDown('z', 0x06, kDisplayCmdKey);
  TbEventRecord undo{};
  ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &undo));
  ASSERT_TRUE(TakeLayoutWindowsEvent(undo));
  EXPECT_EQ(count(), before) << "Command-Z took the drop back";
}

}  // namespace

// A subform shows the picture of the form it names as the runtime draws it, from its top-left
// corner and inside it, with its vertical scroll bar along its right; naming no form it is framed.
TEST_F(LayoutWindowScreen, ASubformShowsItsListFormsPictureAndItsScrollBar) {
  constexpr int16_t kOrdersList = 32, kRowsForm = 6;
  SetTableOfFields(2, kOrdersList, {kFieldLong, kFieldLong, kFieldReal, kFieldDate, kFieldAlpha});
  TbHandle rows = TbGetResource(TbFourCC("FOQ9"), 1322);
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(StoreForm(kRowsForm, std::vector<uint8_t>(*rows, *rows + TbGetHandleSize(rows))));

  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  LayoutEditor* editor = CurrentLayoutEditor();
  SubFormObject* subform = nullptr;
  for (LayoutObject* o = editor->GetLayoutObjectAt(0); o && !subform; o = o->next)
    if (o->IsSubForm()) subform = static_cast<SubFormObject*>(o);
  for (LayoutObject* o = editor->GetLayoutObjectAt(1); o && !subform; o = o->next)
    if (o->IsSubForm()) subform = static_cast<SubFormObject*>(o);
  ASSERT_NE(subform, nullptr);
  ASSERT_EQ(subform->tableNumber, -2);
  const std::string shown = subform->listFormName.empty() ? subform->detailFormName : subform->listFormName;
  ASSERT_FALSE(shown.empty());
  ASSERT_TRUE(StoreTableFormList(kOrdersList, {FormEntry(shown.c_str(), kRowsForm)}));
  subform->previewKey.clear();
  RefreshLayoutWindow();

  TbWindowPtr window = LayoutEditorWindow();
  const TbRect r = editor->FormToWindowRect(subform->bounds);
  const int height = r.bottom - r.top;
  // Inside the subform, clear of its frame: the row form's fields.
  EXPECT_GT(Dark(window, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2), 0);
  EXPECT_LT(Dark(window, r.left + 2, r.top + height / 2, r.right - 2, r.bottom - 2), (r.right - r.left) * height / 4)
      << "the picture is the form's own size, not stretched";
  if (subform->subFormFlags & 0x0200) EXPECT_GT(Dark(window, r.right + 1, r.top + 20, r.right + 15, r.bottom - 20), 0);

  // Naming a form its table does not have: the frame alone.
  ASSERT_TRUE(StoreTableFormList(kOrdersList, {FormEntry("Another", kRowsForm)}));
  subform->previewKey.clear();
  RefreshLayoutWindow();
  EXPECT_GT(Dark(window, r.left, r.top + 4, r.left + 1, r.bottom - 4), 0) << "the frame";
  EXPECT_EQ(Dark(window, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2), 0);
  CloseLayoutWindow();
  DisposeMemHandle(GetTableDescriptor(2));
}

// A drag, a knob's resize and an arrow key each make one step that Undo takes back and Redo does again.
TEST_F(LayoutWindowScreen, MovesAndResizesAreStepsUndoTakesBack) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbWindowPtr window = LayoutEditorWindow();
  LayoutEditor* editor = CurrentLayoutEditor();
  LayoutObject* field = editor->ObjectAt(TbPoint{52, 150});
  ASSERT_NE(field, nullptr);
  const TbRect before = field->bounds;
  EXPECT_FALSE(editor->CanUndo());
  Drag(window, TbPoint{52, 150}, TbPoint{52, 450});
  ASSERT_EQ(field->bounds.left, before.left + 300);
  ASSERT_TRUE(editor->CanUndo());
  ASSERT_TRUE(UndoLayoutEditing(true));
  // Undo puts back copies of the objects: found again where the field was.
  field = editor->ObjectAt(TbPoint{52, 150});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->bounds.top, before.top);
  EXPECT_EQ(field->bounds.left, before.left);
  EXPECT_EQ(Dark(window, before.left + 301, before.top + 2, before.left + 304, before.bottom - 2), 0)
      << "nothing left where the undone move had put it";
  ASSERT_TRUE(UndoLayoutEditing(false));
  field = editor->ObjectAt(TbPoint{52, 450});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->bounds.left, before.left + 300);
  ASSERT_TRUE(UndoLayoutEditing(true));

  // The bottom-right knob of the selected field.
  field = editor->ObjectAt(TbPoint{52, 150});
  ASSERT_NE(field, nullptr);
  Drag(window, TbPoint{52, 150}, TbPoint{52, 150});
  ASSERT_TRUE(field->selected);
  Drag(window, TbPoint{before.bottom, before.right}, TbPoint{before.bottom, int16_t(before.right - 40)});
  ASSERT_EQ(field->bounds.right, before.right - 40);
  ASSERT_TRUE(UndoLayoutEditing(true));
  field = editor->ObjectAt(TbPoint{52, 150});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->bounds.right, before.right);

  // The down arrow with the field selected.
  Drag(window, TbPoint{52, 150}, TbPoint{52, 150});
  ASSERT_TRUE(field->selected);
  DisplayInjectKeyDown(31, 0x7D);
  TbEventRecord key{};
  ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &key));
  ASSERT_TRUE(TakeLayoutWindowsEvent(key));
  ASSERT_EQ(field->bounds.top, before.top + 1);
  ASSERT_TRUE(UndoLayoutEditing(true));
  field = editor->ObjectAt(TbPoint{52, 150});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->bounds.top, before.top);
}

// A field deleted and the deletion undone keeps its method when the form is saved and closed; a field
// pasted and the paste undone leaves no copy of the method behind.
TEST_F(LayoutWindowScreen, AnUndoneDeletionKeepsItsMethodAndAnUndonePasteLeavesNoCopy) {
  ASSERT_TRUE(AddPseudoResource(HandleOfBytes({1, 2, 3}), kTypeMethodCode, 88));
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  LayoutEditor* editor = CurrentLayoutEditor();
  auto* field = static_cast<EditableObject*>(editor->ObjectAt(TbPoint{52, 150}));
  ASSERT_NE(field, nullptr);
  field->objectMethod = 88;
  Drag(LayoutEditorWindow(), TbPoint{52, 150}, TbPoint{52, 150});
  ASSERT_TRUE(field->selected);
  DisplayInjectKeyDown(127, 0x75);
  TbEventRecord key{};
  ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &key));
  ASSERT_TRUE(TakeLayoutWindowsEvent(key));
  ASSERT_EQ(editor->ObjectAt(TbPoint{52, 150}), nullptr);
  ASSERT_TRUE(UndoLayoutEditing(true));
  auto* back = static_cast<EditableObject*>(editor->ObjectAt(TbPoint{52, 150}));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->objectMethod, 88);

  // Copied, pasted (a copy of the method made) and the paste undone.
  back->selected = true;
  ASSERT_TRUE(editor->CopySelection());
  ASSERT_TRUE(editor->Paste());
  int16_t copy = 0;
  for (LayoutObject* o = editor->GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected && o->IsEditable() && static_cast<EditableObject*>(o)->objectMethod != 88)
      copy = static_cast<EditableObject*>(o)->objectMethod;
  ASSERT_NE(copy, 0) << "the pasted field has a method of its own";
  ASSERT_NE(GetPseudoResource(kTypeMethodCode, copy, false), nullptr);
  ASSERT_TRUE(UndoLayoutEditing(true));
  editor->SaveForm();
  CloseLayoutWindow();
  EXPECT_NE(GetPseudoResource(kTypeMethodCode, 88, false), nullptr) << "the field is back: its method stays";
  EXPECT_EQ(GetPseudoResource(kTypeMethodCode, copy, false), nullptr) << "no field holds the copy";
}

// The window shows the page being edited: a second page's objects, not the first page's.
TEST_F(LayoutWindowScreen, TheWindowShowsThePageBeingEdited) {
  constexpr int16_t kPagedForm = 6;
  ASSERT_TRUE(StoreTableFormList(kListNumber, {FormEntry("Customers Input", kFormNumber), FormEntry("Paged", kPagedForm)}));
  ASSERT_TRUE(StoreForm(kPagedForm, EmptyFormBytes()));
  ASSERT_TRUE(OpenLayoutWindow(1, kPagedForm));
  LayoutEditor* e = CurrentLayoutEditor();
  TbWindowPtr window = LayoutEditorWindow();
  const TbRect first{100, 100, 140, 200}, second{200, 300, 240, 400};
  ASSERT_NE(e->CreateObject(kToolRect, first), nullptr);
  ASSERT_TRUE(e->AddPageAtEnd());
  ASSERT_EQ(e->CurrentPage(), 2);
  ASSERT_NE(e->CreateObject(kToolRect, second), nullptr);
  e->SelectOnly(nullptr);
  RefreshLayoutWindow();
  EXPECT_EQ(Dark(window, first.left, first.top, first.right, first.bottom), 0) << "page 1 is not shown on page 2";
  EXPECT_GT(Dark(window, second.left, second.top, second.right, second.bottom), 200) << "page 2's rectangle";
  ASSERT_TRUE(DoPagesMenuCommand(1));
  EXPECT_GT(Dark(window, first.left, first.top, first.right, first.bottom), 200);
  EXPECT_EQ(Dark(window, second.left, second.top, second.right, second.bottom), 0);
}
