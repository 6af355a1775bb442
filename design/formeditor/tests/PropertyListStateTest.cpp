// The property list's folded and open themes are kept in the settings file ('PRLA' 0): a theme
// folded in one properties window opens folded in the next, in a later run too, and the block's
// first twelve bytes (options kept by others) stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/VWindow.h"

namespace {

// Runs the properties window against a settings file in a temporary folder and compares the stored
// block with the themes on screen. The fixture routes the application's settings hook to that
// file, and each test then opens and closes the panel over one window and one editor. A fold
// reaches the block by the time Close returns, so the tests read it only after closing. Opening
// again shows what the next window makes of it.
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

std::string& SettingsPath() {
  static std::string path;
  return path;
}

// Fails while the path is empty, so the hook names a file only between SetUp and TearDown.
bool SettingsSpec(TbFileSpec* spec) {
  if (SettingsPath().empty()) return false;
  return TbPathToFileSpec(SettingsPath().c_str(), spec) == kTbNoErr;
}

class PropertyListStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsPath() = folder / "settings.rsr";
    TbFileSpec spec{};
    TbPathToFileSpec(SettingsPath().c_str(), &spec);
    TbCreateResFileSpec(&spec, TbFourCC("Q9CL"), TbFourCC("pref"), -1);
    ASSERT_EQ(TbResError(), kTbNoErr);
    ApplicationServices services = Installed<ApplicationServices>();
    // The whole set of services is kept, since only the settings entry is replaced and TearDown
    // must put back the rest unchanged.
    saved = services;
    services.settingsFileSpec = SettingsSpec;
    InstallHook<ApplicationServices>(services);
    ForgetFormEditorSettings();
    editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    field = editor->CreateObject(kToolField, TbRect{20, 10, 40, 110});
    const TbRect hidden{40, 40, 480, 360};
    window = TbNewCWindow(nullptr, &hidden, P("\x05Props"), true, 8, kTbInFrontOfAll, false, 0);
  }
  void TearDown() override {
    // The panel goes first, while the hook still leads to the temporary file and the window under
    // the host still exists.
    Close();
    TbDisposeWindow(window);
    InstallHook<ApplicationServices>(saved);
    SettingsPath().clear();
    ForgetFormEditorSettings();
  }
  // The field is selected before the refresh because the themes listed, and so the length of the
  // block, depend on the selection.
  void Open() {
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 420);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 420, 0);
    panel->SetVisible(true);
    field->selected = true;
    panel->Refresh();
  }
  void Close() {
    delete host;  // the panel with it
    // Cleared so that a second Close, as in TearDown after a test has closed its own window,
    // deletes nothing.
    host = nullptr;
    panel = nullptr;
  }
  ThemePropertyDisplayer* Theme(const std::string& name) {
    for (ThemePropertyDisplayer* t : panel->List()->ShownThemes())
      if (t->GetName() == name) return t;
    return nullptr;
  }
  // Gives an empty vector when the block cannot be read. The bytes are copied out before the
  // handle is disposed.
  std::vector<uint8_t> Stored() {
    TbHandle h = nullptr;
    if (GetStoredResource(TbFourCC("PRLA"), 0, &h, false) != 0 || !h) return {};
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
    TbDisposeHandle(h);
    return bytes;
  }

  TempFolder folder;
  ApplicationServices saved{};
  std::unique_ptr<LayoutEditor> editor;
  LayoutObject* field = nullptr;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

TEST_F(PropertyListStateTest, AFoldedThemeStaysFoldedInTheNextWindowAndTheNextRun) {
  // Options that other parts keep in the block's head.
  const uint8_t head[12] = {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(WriteResourceData(TbFourCC("PRLA"), 0, head, 12, false), 0);
  Open();
  ThemePropertyDisplayer* text = Theme("Text");
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->Expanded()) << "a block without themes leaves them open";
  const int16_t open = panel->List()->RowCount();
  text->SetExpanded(false);
  panel->Refresh();
  EXPECT_LT(panel->List()->RowCount(), open);
  Close();

  const std::vector<uint8_t> block = Stored();
  Open();
  const size_t themes = panel->List()->ShownThemes().size();
  // One byte follows the head for each shown theme, in list order: the third theme's byte is at 12
  // + 2 = 14, with 0 for folded and 1 for open.
  ASSERT_EQ(block.size(), 12 + themes);
  EXPECT_TRUE(std::equal(head, head + 12, block.begin())) << "the head is kept";
  size_t at = 0;
  for (ThemePropertyDisplayer* t : panel->List()->ShownThemes()) {
    EXPECT_EQ(block[12 + at], t->GetName() == "Text" ? 0 : 1) << t->GetName();
    ++at;
  }
  EXPECT_FALSE(Theme("Text")->Expanded()) << "the next window";
  Close();

  // A later run reads the block again from the file.
  TheFormEditorState().propertyListState.clear();
  // The state in memory and the settings already read must both go, or the reopened window could
  // show the fold without reading the file.
  ForgetFormEditorSettings();
  Open();
  EXPECT_FALSE(Theme("Text")->Expanded());
  EXPECT_TRUE(Theme("Objects")->Expanded());
  const auto& shown = panel->List()->ShownThemes();
  // The position is taken while the panel lives; Close destroys the list that the reference points
  // into.
  const size_t textAt = size_t(std::find(shown.begin(), shown.end(), Theme("Text")) - shown.begin());
  Theme("Text")->SetExpanded(true);
  Close();
  EXPECT_EQ(Stored().at(12 + textAt), 1);
}

TEST_F(PropertyListStateTest, ADamagedOrShortBlockOpensEveryTheme) {
  // The zeros matter: read as theme bytes they would mean folded, yet three bytes do not even fill
  // the twelve-byte head.
  const uint8_t shortBlock[3] = {0, 0, 0};
  ASSERT_EQ(WriteResourceData(TbFourCC("PRLA"), 0, shortBlock, 3, false), 0);
  Open();
  for (ThemePropertyDisplayer* t : panel->List()->ShownThemes()) EXPECT_TRUE(t->Expanded()) << t->GetName();
  const size_t themes = panel->List()->ShownThemes().size();
  Close();
  // Closing writes a block of full length again, so the three bytes grow to twelve plus one per
  // theme.
  EXPECT_EQ(Stored().size(), 12 + themes);
}

}  // namespace
