// The method editor's panels of design-object lists on the headless screen, over a structure of the
// client's own: four panels of the default kinds sharing the column, a panel added and removed with the
// shares the column gives them, a panel given another kind, and a double click on a list's line that
// inserts what the item stands for at the caret; the settings written and read again by a second window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "design/methods/DesignMethodsState.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/VObjectsLists.h"
#include "app/shell/tests/DesignWindowFixture.h"
#include "app/shell/tests/MethodEditorSteps.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/TableNaming.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StoredResources.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/VSystem.h"

namespace {

// Checks the column of list panels beside the method's text: how it is shared out, what its lists
// show, and how clicks and keys act on it. A test hands RunEditor a list of steps that work on the
// open editor, either by calling it directly or by injecting mouse and key events whose effect a
// later step checks. Panels that show the same kind use one shared list, whose use count drops
// when a panel or the window goes, and LineText reads what such a list shows on a line. The test
// of saved settings also points the program's settings at a file of its own and puts the former
// services back at its end.
std::string LineText(HierList* list, int32_t line) {
  UpdateHierListLines(list);
  HierItem item = GetHierListLineItem(list, line);
  unsigned char text[256] = {0};
  if (item) GetHierListItemText(item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The settings service is a plain function that takes nothing from the test, so the file it
// answers with is kept here. It has to be filled in before SettingsSpec is installed.
TbFileSpec gSettings;
bool SettingsSpec(TbFileSpec* spec) {
  *spec = gSettings;
  return true;
}

class MethodEditorPanelsTest : public DesignWindowFixture {
 protected:
  void SetUp() override {
    DesignWindowFixture::SetUp();
    // The base SetUp may have failed and returned early; making a method without its structure
    // would only hide the first failure.
    if (HasFatalFailure()) return;
    alpha = NewProjectMethodNamed("Alpha", false);
    ASSERT_GT(alpha, 0);
    RenewObjectsLists();
  }
  void TearDown() override {
    // The shared lists go first, while the structure they were made from is still open.
    TheDesignMethodsState().objectsLists.reset();
    DesignWindowFixture::TearDown();
  }

  using Step = std::function<bool()>;
  static MethodEditor* Editor(int16_t method) { return OpenEditorOf(method); }
  // Opens the method's editor and takes the steps; the last step closes the window.
  void RunEditor(std::vector<Step> steps) { RunMethodEditorSteps(alpha, std::move(steps)); }
  Step Do(std::function<void(MethodEditor&)> check) {
    // Does not ask which window is in front and always counts as taken. It is for steps that work
    // on the editor object itself, and it needs the editor to be open.
    return [this, check] {
      check(*Editor(alpha));
      return true;
    };
  }
  // Clicks on a line of a panel's list, as a user's presses come (two for a double click).
  Step ClickLine(int16_t panel, int32_t line, int clicks) {
    return [this, panel, line, clicks] {
      MethodEditor* editor = Editor(alpha);
      TbRect row{};
      if (!PanelLineInFront(editor, panel, line, &row)) return false;
      // Both clicks of a double click are injected in the same step, so nothing else comes between
      // them.
      for (int i = 0; i < clicks; ++i) InjectClickInFrontWindow(row);
      return true;
    };
  }

  int16_t alpha = 0;
};

// Equal shares are 100 divided by the number of panels: 25 for four, 20 after one is added, and 25
// again once it is removed.
TEST_F(MethodEditorPanelsTest, TheDefaultPanelsShareTheColumnAndAddingOrRemovingOneSharesItAgain) {
  RunEditor({
      Do([](MethodEditor& e) {
        ASSERT_EQ(e.PanelCount(), 4);
        const std::vector<int16_t> kinds{e.PanelKind(1), e.PanelKind(2), e.PanelKind(3), e.PanelKind(4)};
        EXPECT_EQ(kinds, (std::vector<int16_t>{1, 4, 5, 11})) << "tables and fields, forms, methods, themes";
        for (int16_t p = 1; p <= 4; ++p) EXPECT_FLOAT_EQ(e.PanelShare(p), 25) << p;
        int16_t width = 0, height = 0;
        e.GetWindowSize(&width, &height);
        // The fraction is cut off, not rounded: a window 640 wide gives 211.2 and so a column of
        // 211.
        EXPECT_EQ(e.PanelWidth(), int32_t(0.33 * width)) << "a third of the window";
        EXPECT_EQ(LineText(e.PanelList(1), 1), "Customers");
        EXPECT_EQ(LineText(e.PanelList(3), 1), "Alpha");
        // A panel's title is the string of list 189 whose number is the panel's kind.
        EXPECT_EQ(e.PanelTitle(1), TbIndText(189, 1));
        // The editor ends where the column's splitter begins.
        EXPECT_EQ(e.GetObjectRect("editor").right, width - e.PanelWidth() - 46);
        // With a width of 640 and a column of 211, the editor's right edge is at 383 and the first
        // list starts at 409.
        EXPECT_EQ(e.GetObjectRect("me_lh_liste1").left, width - e.PanelWidth() - 41 + 21);
      }),
      Do([](MethodEditor& e) {
        e.AddPanel();
        ASSERT_EQ(e.PanelCount(), 5);
        for (int16_t p = 1; p <= 5; ++p) EXPECT_NEAR(e.PanelShare(p), 20, 0.001) << p;
        EXPECT_EQ(e.PanelKind(5), 6) << "the first kind no panel shows (the current table's fields need a table)";
        // The form objects of unused panels stay on the form and are moved far down, so a top of
        // 10000 or more stands for hidden.
        EXPECT_LT(e.GetObjectRect("me_lh_liste5").top, 10000) << "shown";
        e.RemovePanel(5);
        ASSERT_EQ(e.PanelCount(), 4);
        for (int16_t p = 1; p <= 4; ++p) EXPECT_NEAR(e.PanelShare(p), 25, 0.001) << p;
        EXPECT_GE(e.GetObjectRect("me_lh_liste5").top, 10000) << "moved out of sight";
        e.RemovePanel(1);
        // Removing the first panel leaves the kinds 4, 5 and 11, so the methods' list is now found
        // in panel 2.
        EXPECT_EQ(e.PanelKind(1), 4) << "the later panels move up";
        EXPECT_EQ(LineText(e.PanelList(2), 1), "Alpha") << "with their lists";
        // No other panel showed the tables, so the count falls to 0; with a second panel of that
        // kind the list would still be in use.
        EXPECT_EQ(ObjectsLists().UseCount(kSlotTableFields), 0) << "the removed panel's list let go";
      }),
      Do([](MethodEditor& e) { e.Close(true); }),
  });
  EXPECT_EQ(ObjectsLists().UseCount(kSlotProjectMethods), 0) << "the closed window's panels let their lists go";
}

TEST_F(MethodEditorPanelsTest, DraggingASplitterSharesTheColumnAgainAndADoubleClickUndoesIt) {
  // A press on the splitter's bar, the mouse moved and released as a user's drag comes.
  const auto drag = [this](const char* splitter, int16_t dv, int16_t dh) {
    // Returns false after bringing the editor forward, so the drag is made only once the editor is
    // the front window.
    return [this, splitter, dv, dh] {
      MethodEditor* editor = Editor(alpha);
      if (TbFrontWindow() != editor->GetNativeWindow()) {
        editor->BringToFront();
        return false;
      }
      const TbRect r = editor->GetObjectRect(splitter);
      TbRect content{};
      // The first window in the list is the front one, which the check above has just shown to be
      // the editor.
      TbGetWindowContentRect(TbGetWindowList(), &content);
      const DisplayPoint from{.v = int16_t(content.top + (r.top + r.bottom) / 2), .h = int16_t(content.left + (r.left + r.right) / 2)};
      const DisplayPoint to{.v = int16_t(from.v + dv), .h = int16_t(from.h + dh)};
      // Press, move and release are injected together, and the step after this one sees the column
      // as the finished drag left it.
      DisplayInjectMouseDown(from);
      DisplayMoveMouse(to);
      DisplayInjectMouseUp(to);
      return true;
    };
  };
  // The column's width before the drag, kept outside the steps because two of them share it by
  // reference. The column is on the right, so moving its splitter 60 to the left makes it 60
  // wider.
  int32_t width = 0;
  RunEditor({
      Do([&width](MethodEditor& e) { width = e.PanelWidth(); }),
      drag("me_split1", 40, 0),
      Do([](MethodEditor& e) {
        EXPECT_GT(e.PanelShare(1), 30) << "the first panel grew";
        EXPECT_LT(e.PanelShare(2), 20) << "at the second one's cost";
        // The splitter between the first two panels trades height between them alone; the third
        // keeps its share but for rounding to whole pixels.
        EXPECT_NEAR(e.PanelShare(3), 25, 1.5);
        float sum = 0;
        for (int16_t p = 1; p <= 4; ++p) sum += e.PanelShare(p);
        EXPECT_NEAR(sum, 100, 0.01);
      }),
      drag("me_Split_liste", 0, -60),
      Do([&width](MethodEditor& e) { EXPECT_EQ(e.PanelWidth(), width + 60) << "the column widened"; }),
      Do([](MethodEditor& e) {
        // Splitter 1 lies between panels and resets their shares; splitter 0 is the column's own
        // and resets its width.
        e.SplitterDoubleClicked(1);
        for (int16_t p = 1; p <= 4; ++p) EXPECT_FLOAT_EQ(e.PanelShare(p), 25) << p;
        e.SplitterDoubleClicked(0);
        int16_t w = 0, h = 0;
        e.GetWindowSize(&w, &h);
        EXPECT_EQ(e.PanelWidth(), int32_t(0.33 * w)) << "a third of the window again";
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorPanelsTest, ADoubleClickOnAListsLineInsertsItsNameAtTheCaret) {
  RunEditor({
      Do([](MethodEditor& e) {
        // Changing the kind of a panel changes its title and its list together, which the next two
        // checks confirm.
        e.SetPanelKind(4, 10);
        EXPECT_EQ(e.PanelTitle(4), TbIndText(189, 10));
        EXPECT_EQ(LineText(e.PanelList(4), 1), "ABSOLUTE") << "every command, by name";
        e.Document().SetSelection(0, 0);
      }),
      ClickLine(4, 1, 2),
      Do([](MethodEditor& e) {
        const std::string text = TbUtf16ToUtf8(ME_PlainText(e.Document().Text()));
        EXPECT_NE(text.find("ABSOLUTE"), std::string::npos) << text;
      }),
      ClickLine(1, 1, 2),
      Do([](MethodEditor& e) {
        const std::string text = TbUtf16ToUtf8(ME_PlainText(e.Document().Text()));
        EXPECT_NE(text.find("[Customers]"), std::string::npos) << "a table as the language writes it: " << text;
        EXPECT_TRUE(e.GetVariableText("ME_String2Insert").empty()) << "emptied after the insertion";
      }),
      Do([](MethodEditor& e) { e.Close(false); }),
  });
}

TEST_F(MethodEditorPanelsTest, KeysGoToTheMethodTextAfterAToolbarButtonIsClicked) {
  // The click moves the focus as a user's click would; the key after it shows whether typing still
  // reaches the method.
  const auto clickButton = [this](const char* button) -> Step {
    return [this, button] {
      MethodEditor* editor = Editor(alpha);
      if (TbFrontWindow() != editor->GetNativeWindow()) {
        editor->BringToFront();
        return false;
      }
      InjectClickInFrontWindow(editor->GetObjectRect(button));
      return true;
    };
  };
  const auto key = [](uint8_t character, uint8_t code, uint16_t modifiers) -> Step {
    return [=] {
      DisplayInjectKeyDown(character, code, modifiers);
      return true;
    };
  };
  RunEditor({
      Do([](MethodEditor& e) { e.Document().SetSelection(0, 0); }),
      clickButton("me_tb_16"),
      key('q', 12, 0),
      Do([](MethodEditor& e) {
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the text begins with q, where the caret was put before the click.
        const std::string text = TbUtf16ToUtf8(ME_PlainText(e.Document().Text()));
        EXPECT_EQ(text.rfind("q", 0), 0u) << "typed into the method: " << text;
      }),
      clickButton("me_tb_15"),
      key('a', 0, kDisplayCmdKey),
      Do([](MethodEditor& e) {
        EXPECT_EQ(e.Document().Selection().start, 0);
        EXPECT_EQ(e.Document().Selection().end, int32_t(e.Document().Text().size())) << "Ctrl+A selected the text";
        e.Close(false);
      }),
  });
}

// The smallest size is 380 by 350, and each side is held to its limit on its own.
TEST_F(MethodEditorPanelsTest, TheWindowIsNeverMadeSmallerThanItsLimits) {
  struct Case { int16_t width, height, expectedWidth, expectedHeight; };
  // One case too narrow, one too low, one both, and one within the limits that must come out
  // unchanged: 200 by 600 becomes 380 by 600.
  const Case kCases[] = {{200, 600, 380, 600}, {500, 100, 500, 350}, {100, 100, 380, 350}, {640, 420, 640, 420}};
  std::vector<Step> steps;
  for (const Case& c : kCases) {
    // The case is captured by value, and the size is read in a step after the one that changes it.
    steps.push_back(Do([c](MethodEditor& e) { e.ResizeWindow(c.width, c.height); }));
    steps.push_back(Do([c](MethodEditor& e) {
      int16_t width = 0, height = 0;
      e.GetWindowSize(&width, &height);
      EXPECT_EQ(width, c.expectedWidth) << c.width << "x" << c.height;
      EXPECT_EQ(height, c.expectedHeight) << c.width << "x" << c.height;
      EXPECT_LE(e.GetObjectRect("editor").bottom, height) << "laid out in the window";
    }));
  }
  // The user's drag of the grow box: the window stops at its limits and lays its panels out again.
  steps.push_back([this] {
    MethodEditor* editor = Editor(alpha);
    if (TbFrontWindow() != editor->GetNativeWindow()) {
      editor->BringToFront();
      return false;
    }
    TbRect content{};
    TbGetWindowContentRect(editor->GetNativeWindow(), &content);
    // The press is three pixels inside the bottom right corner, where the grow box is. Points are
    // given with the vertical value first.
    const DisplayPoint from{int16_t(content.bottom - 3), int16_t(content.right - 3)};
    // Asks for a content 200 wide and 150 high, below both limits, so the window must stop at 380
    // by 350.
    const DisplayPoint to{int16_t(content.top + 150), int16_t(content.left + 200)};
    DisplayInjectMouseDown(from);
    DisplayMoveMouse(to);
    DisplayInjectMouseUp(to);
    return true;
  });
  steps.push_back(Do([](MethodEditor& e) {
    int16_t width = 0, height = 0;
    e.GetWindowSize(&width, &height);
    EXPECT_EQ(width, 380);
    EXPECT_EQ(height, 350);
    EXPECT_EQ(e.GetObjectRect("editor").right, width - e.PanelWidth() - 46) << "the panels follow the window";
  }));
  steps.push_back(Do([](MethodEditor& e) { e.Close(false); }));
  RunEditor(std::move(steps));
}

TEST_F(MethodEditorPanelsTest, ATableRenamedInTheStructureShowsAtOnceInTheOpenPanels) {
  RunEditor({
      Do([](MethodEditor& e) {
        // A second panel of tables, so that panels 1 and 3 show the same shared list.
        e.SetPanelKind(3, 1);
        HierList* shared = ObjectsLists().List(kSlotTableFields);
        // Remembered to tell a rename from a rebuilt list: the texts would look the same in both
        // cases, but the first item would be a new one.
        HierItem before = shared->firstItem;
        // The length byte and the letters are separate literals because C is a hexadecimal digit
        // and would otherwise be read as part of \x07.
        ASSERT_TRUE(RenameTable(1, reinterpret_cast<const unsigned char*>("\x07" "Clients")));
        EXPECT_EQ(LineText(e.PanelList(1), 1), "Clients");
        EXPECT_EQ(LineText(e.PanelList(3), 1), "Clients") << "both panels show the one list";
        EXPECT_EQ(shared->firstItem, before) << "renamed in place";
        // The forms are listed under their tables, so the new name must show on that list's first
        // line as well.
        EXPECT_EQ(LineText(e.PanelList(2), 1), "Clients") << "the forms' list too";
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorPanelsTest, TheOpenersTableGivesTheNewPanelTheFieldsOfTheCurrentTable) {
  // Has to be set before the editor opens, because the window takes the name as it opens. The
  // second run below finds none, so the name is used up by the first window.
  MethodEditor::SetPendingTableName(reinterpret_cast<const unsigned char*>("\x09" "Customers"));
  RunEditor({
      Do([](MethodEditor& e) {
        EXPECT_EQ(e.CurrentTable(), "Customers");
        e.AddPanel();
        // Without a current table the added panel is of kind 6, as the first test shows; with one,
        // kind 3 comes before it.
        EXPECT_EQ(e.PanelKind(5), 3) << "the current table's fields, now that there is one";
        // One line for each field of table 1, which is Customers.
        EXPECT_EQ(e.PanelList(5)->lineCount, DescriptorFieldCount(TableDescriptor(1)));
        e.Close(false);
      }),
  });
  RunEditor({
      Do([](MethodEditor& e) {
        EXPECT_TRUE(e.CurrentTable().empty()) << "the name served one window";
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorPanelsTest, TheSavedPanelsComeBackInTheNextWindow) {
  // A settings file of the test's own, where the editor keeps its panels.
  TbPathToFileSpec((structure.Folder() / "settings.RSR").c_str(), &gSettings);
  TbCreateResFileSpec(&gSettings, TbFourCC("Q9Q9"), TbFourCC("pref"), -1);
  // The services are installed as a whole, so the test copies the current set, changes just the
  // settings file in the copy, and keeps the first for the end.
  const ApplicationServices saved = Installed<ApplicationServices>();
  ApplicationServices services = saved;
  services.settingsFileSpec = SettingsSpec;
  InstallHook<ApplicationServices>(services);
  RunEditor({
      Do([](MethodEditor& e) {
        // Kind 14 and a fifth panel both differ from the defaults, so the second window cannot
        // show them by chance.
        e.SetPanelKind(2, 14);
        e.AddPanel();
        e.MenuCommand(300, 21);
        e.Close(false);
      }),
  });
  RunEditor({
      Do([](MethodEditor& e) {
        ASSERT_EQ(e.PanelCount(), 5);
        EXPECT_EQ(e.PanelKind(2), 14) << "constants";
        for (int16_t p = 1; p <= 5; ++p) EXPECT_NEAR(e.PanelShare(p), 20, 0.001) << p;
        e.Close(false);
      }),
  });
  // Settings of an older version give the default panels with the lists shown.
  const uint8_t older = 4;
  // Overwrites only this one byte, so the panels saved above are still in the file and must be
  // passed over for the defaults.
  ASSERT_EQ(WriteResourceData(TbFourCC("LPME"), 2, &older, 1, false), 0);
  RunEditor({
      Do([](MethodEditor& e) {
        EXPECT_EQ(e.PanelCount(), 4);
        EXPECT_EQ(e.PanelKind(2), 4);
        EXPECT_TRUE(e.ListsShown());
        // The preferences changed with the lists hidden: the open window follows.
        const uint8_t hidden = 0;
        // The byte is written before SaveEditorSettings is called, so the call finds the lists
        // already set to hidden.
        ASSERT_EQ(WriteResourceData(TbFourCC("LPME"), 7, &hidden, 1, false), 0);
        SaveEditorSettings();
        EXPECT_FALSE(e.ListsShown());
        EXPECT_GE(e.GetObjectRect("me_lh_liste1").top, 10000) << "out of sight";
        int16_t width = 0, height = 0;
        e.GetWindowSize(&width, &height);
        // Without the column the editor's right edge is 23 from the window's; with it, the
        // distance was the column's width plus 46.
        EXPECT_EQ(e.GetObjectRect("editor").right, width - 23) << "the editor takes the width";
        e.Close(false);
      }),
  });
  // The hook is global: left in place, it would send later tests to this test's settings file.
  InstallHook<ApplicationServices>(saved);
}

}  // namespace
