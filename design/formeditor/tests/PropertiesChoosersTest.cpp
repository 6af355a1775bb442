// The properties window's object chooser (the form, the data objects by their data source, the other
// objects, the objects of inactive layers left out), its steps over the separators, its options, and
// the tabs of theme lists with their display modes, and the themes box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesChoosers.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VWindow.h"

namespace {

const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

class PropertiesChoosersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    field = editor->CreateObject(kToolField, TbRect{20, 10, 40, 110});
    field->name = "fAmount";
    button = editor->CreateObject(kToolButton, TbRect{60, 10, 80, 90});
    button->name = "bOK";
    static_cast<VarObject*>(button)->variableName = "vOK";
    rect = editor->CreateObject(kToolRect, TbRect{90, 10, 120, 90});
    rect->name = "Frame";
    text = editor->CreateObject(kToolText, TbRect{130, 10, 150, 90});
    text->name = "Caption";
    editor->SelectOnly(nullptr);
    const TbRect hidden{40, 40, 480, 360};
    window = TbNewCWindow(nullptr, &hidden, P("\x05Props"), true, 8, kTbInFrontOfAll, false, 0);
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 420);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 420, 0);
    panel->SetVisible(true);
    panel->Refresh();
  }
  void TearDown() override {
    delete host;
    TbDisposeWindow(window);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const ObjectChoice& c : panel->ObjectChoices()) out.push_back(c.text);
    return out;
  }
  bool Shows(int32_t property) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    return row && row->Row() > 0;
  }

  std::unique_ptr<LayoutEditor> editor;
  LayoutObject *field = nullptr, *button = nullptr, *rect = nullptr, *text = nullptr;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

TEST_F(PropertiesChoosersTest, TheChooserListsTheFormThenTheDataObjectsThenTheOthers) {
  const std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[1], "-");
  // Sorted by their texts; a field of no table has an empty data source.
  EXPECT_EQ(texts[2], " (fAmount)");
  EXPECT_EQ(texts[3], "vOK (bOK)");
  EXPECT_EQ(texts[4], "-");
  EXPECT_EQ((std::vector<std::string>(texts.begin() + 5, texts.end())), (std::vector<std::string>{"Caption", "Frame"}));
  EXPECT_EQ(panel->ChosenObject(), 1) << "nothing selected: the form";
  // Without the data sources and unsorted: the names, in the page's order, in one group.
  panel->SetChooserOptions(false, false);
  EXPECT_EQ(Texts(), (std::vector<std::string>{Texts()[0], "-", "fAmount", "bOK", "Frame", "Caption"}));
  // An object on an inactive layer is not offered.
  rect->layer = 3;
  editor->Header().layers[3].active = false;
  panel->Refresh();
  EXPECT_EQ(Texts(), (std::vector<std::string>{Texts()[0], "-", "fAmount", "bOK", "Caption"}));
}

TEST_F(PropertiesChoosersTest, ChoosingAnObjectSelectsItAndTheFormDeselectsAll) {
  panel->ChooseObject(7);  // "Frame"
  EXPECT_TRUE(rect->selected);
  EXPECT_EQ(editor->CountSelectedObjects(), 1);
  EXPECT_EQ(panel->ChosenObject(), 7);
  EXPECT_TRUE(Shows(kPropFillPattern));
  EXPECT_FALSE(Shows(kPropFormTitle));
  // The selection made in the editor is shown by the chooser; several objects show none.
  field->selected = true;
  panel->Refresh();
  EXPECT_EQ(panel->ChosenObject(), 0);
  panel->ChooseObject(1);
  EXPECT_FALSE(editor->HasSelection());
  EXPECT_TRUE(Shows(kPropFormTitle));
  // A separator chooses nothing.
  panel->ChooseObject(2);
  EXPECT_FALSE(editor->HasSelection());
}

TEST_F(PropertiesChoosersTest, StepsJumpOverTheSeparatorsAndBeepPastEitherEnd) {
  const int beeps = DisplayBeepCount();
  panel->StepObject(-1);
  EXPECT_EQ(DisplayBeepCount(), beeps + 1) << "before the form";
  panel->StepObject(1);
  EXPECT_EQ(panel->ChosenObject(), 3) << "over the first separator";
  panel->StepObject(1);
  EXPECT_EQ(panel->ChosenObject(), 4);
  panel->StepObject(1);
  EXPECT_EQ(panel->ChosenObject(), 6) << "over the second";
  EXPECT_TRUE(text->selected);
  panel->StepObject(1);
  panel->StepObject(1);
  EXPECT_EQ(DisplayBeepCount(), beeps + 2) << "past the last";
  EXPECT_EQ(panel->ChosenObject(), 7);
}

TEST_F(PropertiesChoosersTest, EachTabShowsItsThemesInItsDisplayMode) {
  ASSERT_EQ(panel->Tabs().size(), 2u);
  field->selected = true;
  panel->Refresh();
  EXPECT_FALSE(Shows(kPropFormTitle));
  // The second tab shows every row, those that do not apply greyed.
  panel->SendMessage(panel->Tabs()[1], kThemeTabsCommand, kFirstThemeTabCommand + 1);
  ASSERT_TRUE(Shows(kPropFormTitle));
  EXPECT_FALSE(panel->List()->RowOfProperty(kPropFormTitle)->Enabled());
  EXPECT_TRUE(panel->List()->RowOfProperty(kPropLeft)->Enabled());
  panel->SendMessage(panel->Tabs()[0], kThemeTabsCommand, kFirstThemeTabCommand);
  EXPECT_FALSE(Shows(kPropFormTitle));
}

TEST_F(PropertiesChoosersTest, TheThemesBoxIsTickedAtFirstAndAClickKeepsItsStateForTheNextWindow) {
  VCheckBox* box = panel->ThemesBox();
  ASSERT_TRUE(box && box->IsVisible());
  EXPECT_EQ(panel->GetCommand(kThemesCommand)->GetLong(), 1);
  EXPECT_TRUE(panel->List()->ThemesShown());
  int32_t x = 0, y = 0;
  box->GetWindowPosition(&x, &y);
  // Below the list, beside the chooser's two options.
  int32_t listX = 0, listY = 0;
  panel->List()->GetWindowPosition(&listX, &listY);
  EXPECT_GT(y, listY + panel->List()->GetHeight() - 1);
  // Each box of the strip holds its title beside its box.
  for (VCheckBox* option : panel->OptionBoxes()) {
    ASSERT_TRUE(option);
    VPainter* painter = option->GetPainter();
    ASSERT_TRUE(painter);
    ASSERT_TRUE(option->GetText());
    const float width = painter->GetTextWidth(*option->GetText());
    option->ReleasePainter();
    EXPECT_LE(width + 20, float(option->GetWidth())) << option->GetCommandNumber();
  }
  // The box follows the pointer, which the screen puts over it.
  TbRect content{};
  TbGetWindowContentRect(window, &content);
  DisplayMoveMouse(DisplayPoint{int16_t(content.top + y + 8), int16_t(content.left + x + 6)});
  VClic down(x + 6, y + 8, 0, false, false, false, false, false, 1, 0);
  host->HandleClick(down);
  VClic up(x + 6, y + 8, 0, true, false, false, false, false, 1, 0);
  host->HandleClick(up);
  EXPECT_EQ(panel->GetCommand(kThemesCommand)->GetLong(), 0);
  EXPECT_FALSE(panel->List()->ThemesShown());
  // A new window shows the box as it was left.
  const VRect place(0, 0, 300, 420);
  auto* again = new PropertiesPanel(host, &place, editor.get());
  EXPECT_EQ(again->GetCommand(kThemesCommand)->GetLong(), 0);
  EXPECT_FALSE(again->List()->ThemesShown());
}

TEST(ThemeListTest, TheStoredFormIsReadToItsEndAndMissingListsAreBuiltIn) {
  const uint8_t stored[] = {0, 0, 3, 0x27, 3, 'O', 'n', 'e', 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 7, 0xD0, 0, 0, 7, 0xD3, 9};
  CCustomThemeList list;
  ASSERT_TRUE(ReadThemeList(stored, sizeof stored, &list));
  EXPECT_EQ(list.reference, 807);
  EXPECT_EQ(list.name, "One");
  EXPECT_EQ(list.displayMode, 2);
  EXPECT_EQ(list.themes, (std::vector<int32_t>{2000, 2003})) << "a part of a number at the end is no theme";
  EXPECT_FALSE(ReadThemeList(stored, 10, &list)) << "a name running past the data";
  ASSERT_TRUE(BuildDefaultThemeList(1001, &list));
  EXPECT_EQ(list.name, "Xbcd");
  EXPECT_EQ(list.displayMode, 2);
  EXPECT_EQ(list.themes.size(), 31u);
  EXPECT_FALSE(BuildDefaultThemeList(1002, &list));
  // The program's own lists stand in for the built-in ones.
  const std::vector<CCustomThemeList>& lists = LoadThemeLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].name, "Selection");
  EXPECT_EQ(lists[1].displayMode, 2);
}

}  // namespace
