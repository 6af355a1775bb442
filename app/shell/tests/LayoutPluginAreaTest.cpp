// A plug-in area placed on a form in the layout window, with the program's built-in plug-ins
// registered: the palette's Area tool makes an area of no plug-in, its type becomes the quick report's
// declared area, and from then on the quick report draws it (its frame, icon and title), says that it
// has advanced properties and edits them; the area is saved with the form (the demo form's older
// layout) and read back as the same area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/PluginLoading.h"
#include "design/formeditor/LayoutPluginAreas.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/ObjectProperties.h"
#include "design/formobjects/PluginAreaServices.h"
#include "design/formobjects/PropertyNumbers.h"
#include "language/callback/PluginAreaDesign.h"
#include "language/callback/PluginCalls.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/display/DisplayScreen.h"
#include "services/quickreport/CQuickReportPackage.h"
#include "services/quickreport/QuickReportState.h"
#include "tests/AlertWatch.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kListNumber = 31, kFormNumber = 5;
constexpr int16_t kAreaButton = 7;

class LayoutPluginAreaScreen : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle d = NewTableDescriptor(1, 2);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldAlpha);
    const int16_t list = kListNumber;
    std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(1, d);
    ASSERT_TRUE(StoreTableFormList(kListNumber, {FormEntry("Customers Input", kFormNumber)}));
    TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(StoreForm(kFormNumber, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
    ASSERT_TRUE(RegisterBuiltInPlugins());
  }
  void TearDown() override {
    CloseLayoutWindow();
    UnloadPlugins();
    if (QuickReportPackage()) QuickReportEntry(-220, nullptr, &CurrentQuickReportCell(), nullptr);
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
    WindowScreen::TearDown();
  }
  static int32_t& CurrentQuickReportCell();

  static void Drag(TbWindowPtr window, TbPoint from, TbPoint to) {
    DisplayInjectMouseDown(Global(window, from));
    DisplayMoveMouse(Global(window, to));
    DisplayInjectMouseUp(Global(window, to));
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
  }
  // Pixels of the window's rectangle that are of the colour asked: dark, or red (high red, low green
  // and blue).
  static int Count(TbWindowPtr window, const TbRect& r, bool red) {
    HDC dc = TbGetPortHDCOf(&window->port);
    int n = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) {
        const COLORREF c = GetPixel(dc, x, y);
        const int R = GetRValue(c), G = GetGValue(c), B = GetBValue(c);
        n += red ? (R > 160 && G < 90 && B < 90) : (R < 64 && G < 64 && B < 64);
      }
    return n;
  }
  // The area made with the palette's tool by a drag over an empty part of the form.
  VarObject* PlaceArea() {
    TbWindowPtr palette = LayoutPaletteWindow();
    const TbPoint tool{int16_t(kPaletteHeight / 2), int16_t(kAreaButton * kPaletteButtonWidth + 10)};
    Drag(palette, tool, tool);
    EXPECT_EQ(CurrentLayoutEditor()->CurrentTool(), kToolPluginArea);
    Drag(LayoutEditorWindow(), TbPoint{230, 300}, TbPoint{330, 560});
    LayoutObject* made = CurrentLayoutEditor()->ObjectAt(TbPoint{280, 400});
    if (!made || !made->IsVariable()) return nullptr;
    return static_cast<VarObject*>(made);
  }

  std::unique_ptr<TemporaryStructure> fStructure;
};

int32_t& LayoutPluginAreaScreen::CurrentQuickReportCell() { return CurrentQuickReportState().started.packageCell; }

TEST_F(LayoutPluginAreaScreen, TheQuickReportsAreaIsPlacedDrawnByItsPlugInAndSavedWithTheForm) {
  const std::vector<std::string> declared = DeclaredPluginAreaNames();
  ASSERT_NE(std::find(declared.begin(), declared.end(), kQuickReportAreaName), declared.end());
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  TbWindowPtr window = LayoutEditorWindow();
  LayoutEditor* editor = CurrentLayoutEditor();
  VarObject* area = PlaceArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->objectType, kObjectTypePluginArea);
  EXPECT_EQ(area->GetKind(), kKindPluginArea);
  EXPECT_TRUE(area->format.empty());
  EXPECT_EQ(GetPropertyState(*area, kPropAdvancedProperties), 0) << "no plug-in yet, no properties of one";

  // Its type offers the declared areas; the quick report's becomes its kind and names it.
  const std::vector<std::string> kinds = editor->KindChoicesOfSelection();
  ASSERT_NE(std::find(kinds.begin(), kinds.end(), kQuickReportAreaName), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Plug-in area"), kinds.end());
  LayoutObject* changed = editor->ChangeObjectKind(area, kQuickReportAreaName);
  ASSERT_NE(changed, nullptr);
  area = static_cast<VarObject*>(changed);
  EXPECT_EQ(area->format, kQuickReportAreaName);
  EXPECT_GT(area->GetKind(), kKindPluginArea);
  PropertyValue kind;
  ASSERT_TRUE(GetProperty(*area, kPropKindName, &kind));
  EXPECT_EQ(kind.text, kQuickReportAreaName);

  // The quick report draws it: its frame, its icon and, the form having no BLOB field named after
  // the variable, its title in red.
  RefreshLayoutWindow();
  const TbRect rect = editor->FormToWindowRect(area->bounds);
  EXPECT_TRUE(DrawPluginArea(*editor, *area, rect));
  const TbRect title{int16_t(rect.top + 2), int16_t(rect.left + 20), int16_t(rect.top + 20), rect.right};
  EXPECT_GT(Count(window, title, true), 10) << "the title of an area without its field";
  const TbRect icon{int16_t(rect.top + 3), int16_t(rect.left + 3), int16_t(rect.top + 19), int16_t(rect.left + 19)};
  EXPECT_GT(Count(window, icon, false), 20) << "the icon";
  const TbRect leftEdge{int16_t(rect.top + 24), rect.left, int16_t(rect.top + 40), int16_t(rect.left + 1)};
  EXPECT_EQ(Count(window, leftEdge, false), leftEdge.bottom - leftEdge.top) << "the frame";

  // It has advanced properties; the quick report has none to edit and hands no block back.
  EXPECT_EQ(GetPropertyState(*area, kPropAdvancedProperties), 1);
  area->choiceData = {1, 2, 3};  // shorter than any string list
  editor->SetModified(false);
  EXPECT_FALSE(EditPluginAreaProperties(*editor));
  EXPECT_EQ(area->choiceData, (std::vector<uint8_t>{1, 2, 3})) << "a refused edit keeps the area's block";
  EXPECT_TRUE(editor->Modified());

  const std::string variable = area->variableName;
  const TbPoint save{int16_t(kPaletteHeight / 2),
                     int16_t(kPaletteSaveButton * kPaletteButtonWidth + kPaletteButtonWidth / 2)};
  Drag(LayoutPaletteWindow(), save, save);
  EXPECT_FALSE(editor->Modified());
  CloseLayoutWindow();
  LayoutEditor reopened(kFormNumber);
  ASSERT_TRUE(reopened.LoadForm());
  LayoutObject* again = reopened.ObjectAt(TbPoint{280, 400});
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->IsVariable());
  const auto* kept = static_cast<VarObject*>(again);
  EXPECT_EQ(kept->objectType, kObjectTypePluginArea);
  EXPECT_EQ(kept->format, kQuickReportAreaName);
  EXPECT_EQ(kept->variableName, variable);
}

// An area whose plug-in is not loaded still reads as the area it names and shows as a frame with
// that name; the object container's area is drawn by its plug-in but is no kind to choose; one made
// back into an area of none loses the name.
TEST_F(LayoutPluginAreaScreen, AnAreaOfNoLoadedPlugInIsAFrameWithItsName) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  LayoutEditor* editor = CurrentLayoutEditor();
  VarObject* area = PlaceArea();
  ASSERT_NE(area, nullptr);
  area->format = "%Elsewhere";
  EXPECT_EQ(area->GetKind(), kKindPluginArea);
  PropertyValue kind;
  ASSERT_TRUE(GetProperty(*area, kPropKindName, &kind));
  EXPECT_EQ(kind.text, "Elsewhere");
  RefreshLayoutWindow();
  const TbRect rect = editor->FormToWindowRect(area->bounds);
  EXPECT_FALSE(DrawPluginArea(*editor, *area, rect));
  EXPECT_EQ(GetPropertyState(*area, kPropAdvancedProperties), 0);
  const TbRect title{int16_t(rect.top + 2), int16_t(rect.left + 2), int16_t(rect.top + 18), int16_t(rect.left + 70)};
  EXPECT_GT(Count(LayoutEditorWindow(), title, false), 10) << "the name of the area it stands for";
  EXPECT_EQ(Count(LayoutEditorWindow(), title, true), 0);

  // The object container's area, which its plug-in places by its own command, is drawn by it too
  // but is not offered as a kind.
  area->format = "_OLE Tools";
  EXPECT_TRUE(DrawPluginArea(*editor, *area, rect));
  const std::vector<std::string> kinds = editor->KindChoicesOfSelection();
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), "_OLE Tools"), kinds.end());
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), "OLE Tools"), kinds.end());

  area->format = kQuickReportAreaName;
  LayoutObject* none = editor->ChangeObjectKind(area, "Plug-in area");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(static_cast<VarObject*>(none)->format.empty());
  EXPECT_EQ(none->GetKind(), kKindPluginArea);
}

// The properties window over the area: its "Advanced properties" row shows while the area's plug-in
// says it has them, and its button lets the quick report edit them, which shows that it has none.
TEST_F(LayoutPluginAreaScreen, ThePropertiesWindowsButtonLetsTheAreasPlugInEditItsProperties) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  LayoutEditor* editor = CurrentLayoutEditor();
  VarObject* area = PlaceArea();
  ASSERT_NE(area, nullptr);
  const TbRect hidden{40, 40, 480, 360};
  TbWindowPtr window = TbNewCWindow(nullptr, &hidden, reinterpret_cast<const unsigned char*>("\x05Props"), true, 8,
                                    kTbInFrontOfAll, false, 0);
  auto* host = new VWindow(nullptr, window);
  const VRect place(0, 0, 300, 420);
  auto* panel = new PropertiesPanel(host, &place, editor);
  panel->SetSize(300, 420, 0);
  panel->SetVisible(true);
  host->TakeFocus();
  panel->Refresh();
  {
    TruePropertyDisplayer* none = panel->List()->RowOfProperty(kPropAdvancedProperties);
    EXPECT_TRUE(!none || !none->Shown()) << "an area of no plug-in has none";
  }

  area = static_cast<VarObject*>(editor->ChangeObjectKind(area, kQuickReportAreaName));
  ASSERT_NE(area, nullptr);
  panel->Refresh();
  TruePropertyDisplayer* row = panel->List()->RowOfProperty(kPropAdvancedProperties);
  ASSERT_NE(row, nullptr);
  ASSERT_GT(row->Row(), 0);
  ASSERT_NE(row->GetControl(), nullptr);
  editor->SetModified(false);
  {
    SetAlertsAllowed(true);
    AlertWatch watch;
    DisplayInjectKeyDown(13, 0x24);
    // What the row's button sends up to the panel when it is pressed.
    panel->SendMessage(row->GetControl(), kPropAdvancedProperties, 0);
    EXPECT_EQ(AlertWatch::Calls(), 1);
    EXPECT_EQ(AlertWatch::Message(), "This area has no advanced properties.");
    SetAlertsAllowed(false);
  }
  EXPECT_TRUE(editor->Modified()) << "the form counts as changed whatever the plug-in did";
  delete host;
  TbDisposeWindow(window);
}

}  // namespace
