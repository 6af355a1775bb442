// The explorer on the headless screen over a structure of the client's own: the groups page with the
// default groups, a method's preview, its comment kept in the structure, and a double click that opens
// the method in the method editor; the shared lists' pages, a form made its table's input or output
// form and opened in the layout editor, new groups, drops on a group and the items' context menu.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/DesignToolBar.h"
#include "app/shell/tests/DesignWindowFixture.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/ME_Document.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/VObjectsLists.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/ExplorerCommands.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/DesignToolbarMessages.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/MethodFromText.h"
#include "design/structure/StructureRecords.h"
#include "forms/runtime/DialogForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogPositions.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/callback/ModuleMgr.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "tests/ComponentBlocks.h"
#include "tests/DialogClicks.h"
#include "tests/DialogTitleFit.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/VSystem.h"

namespace {

std::string Name(ObjectQ9* item) {
  const unsigned char* p = item->GetNamePtr();
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The line of an item in the list, 0 when it shows none.
int32_t LineOf(HierList* list, ObjectQ9* item) {
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (ItemOfHierLine(list, line) == item) return line;
  return 0;
}

// The drawn preview of the open explorer, of the pane's size; false when it shows no picture.
bool PreviewPixels(DecodedImage* image) {
  std::unique_ptr<VPicture> preview(TheExplorer()->GetVariablePicture("explo_preview"));
  if (!preview || !preview->GetPicture()) return false;
  if (!PicturePixels(static_cast<TbHandle>(preview->GetPicture()->GetData()), image)) return false;
  const TbRect pane = TheExplorer()->GetObjectRect("explo_preview");
  EXPECT_EQ(image->width, pane.right - pane.left);
  EXPECT_EQ(image->height, pane.bottom - pane.top);
  return true;
}
bool Dark(const DecodedImage& image, int32_t x, int32_t y) {
  const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
  return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x60;
}
bool Drawn(const DecodedImage& image, int32_t x, int32_t y) {
  return (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFF) != 0xFFFFFF;
}
int32_t DarkIn(const DecodedImage& image, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t dark = 0;
  for (int32_t y = top; y < std::min(bottom, image.height); ++y)
    for (int32_t x = left; x < std::min(right, image.width); ++x) dark += Dark(image, x, y);
  return dark;
}

std::string LineText(HierList* list, int32_t line) {
  UpdateHierListLines(list);
  HierItem item = GetHierListLineItem(list, line);
  unsigned char text[256] = {0};
  if (item) GetHierListItemText(item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class ExplorerWindowTest : public DesignWindowFixture {
 protected:
  void SetUp() override {
    DesignWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    alpha = NewProjectMethodNamed("Alpha", false);
    beta = NewProjectMethodNamed("Beta", false);
    ASSERT_GT(alpha, 0);
    ASSERT_GT(beta, 0);
  }
  void TearDown() override {
    ResetExplorerState();
    DesignWindowFixture::TearDown();
  }

  using Step = std::function<bool()>;
  void RunExplorer(int16_t page, std::vector<Step> steps) {
    const int16_t n = Spawn([page](LanguageTask*) { OpenExplorer(page); });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (next < steps.size() && TheExplorer() && TheExplorer()->IsOpen() && DisplayPendingInputCount() == 0 &&
          !TbEventAvail(kTbEveryEvent, nullptr) && steps[next]())
        ++next;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the explorer did not close; steps done: " << next;
    EXPECT_EQ(next, steps.size());
  }
  static Step ClickLine(int32_t line, int clicks = 1) {
    return [line, clicks] {
      HierList* list = TheExplorer()->CurrentList();
      TbRect row{};
      if (TbFrontWindow() != TheExplorer()->GetNativeWindow()) {
        TheExplorer()->BringToFront();
        return false;
      }
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      for (int i = 0; i < clicks; ++i) InjectClickInFrontWindow(row);
      return true;
    };
  }
  static Step Click(const char* variable) {
    return [variable] {
      auto* form = static_cast<VFormContext*>(TheExplorer()->GetContext()->form);
      VFormObject* object = form ? form->FindFormObjectByVariable(variable) : nullptr;
      if (!object || TbFrontWindow() != TheExplorer()->GetNativeWindow()) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  // A press with the command key on a line of the current list, released `rows` rows of the pop-up
  // menu below it (and `right` pixels to the right, in a sub-menu).
  static Step ContextPressLine(int32_t line, int16_t rows, int16_t right = 4) {
    return [line, rows, right] {
      HierList* list = TheExplorer()->CurrentList();
      TbRect row{};
      if (TbFrontWindow() != TheExplorer()->GetNativeWindow()) return false;
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      TbRect content{};
      TbGetWindowContentRect(TheExplorer()->GetNativeWindow(), &content);
      const DisplayPoint at{int16_t(content.top + (row.top + row.bottom) / 2), int16_t(content.left + row.left + 30)};
      DisplayInjectMouseDown(at, kDisplayCmdKey);
      const DisplayPoint release{int16_t(at.v + rows * kTbPopUpItemHeight), int16_t(at.h + right)};
      DisplayMoveMouse(release);
      DisplayInjectMouseUp(release);
      return true;
    };
  }
  static Step Check(std::function<void()> check) {
    return [check] {
      check();
      return true;
    };
  }
  // The current list's first line expanded, its lines laid out again.
  static Step ExpandFirstLine() {
    return Check([] {
      HierList* list = TheExplorer()->CurrentList();
      UpdateHierListLines(list);
      SetHierListItemExpanded(GetHierListLineItem(list, 1), list, true);
      MarkHierListChanged(list);
      UpdateHierListLines(list);
    });
  }
  // The groups page's New pressed and released on that row of its pop-up (1 a group).
  static Step ChooseNew(int16_t row, const char* button = "btNewGroup") {
    return [row, button] {
      auto* form = static_cast<VFormContext*>(TheExplorer()->GetContext()->form);
      VFormObject* object = form ? form->FindFormObjectByVariable(button) : nullptr;
      if (!object || TbFrontWindow() != TheExplorer()->GetNativeWindow()) return false;
      const auto& button = object->GetRecord()->rect;
      TbRect content{};
      TbGetWindowContentRect(TheExplorer()->GetNativeWindow(), &content);
      const DisplayPoint at{int16_t(content.top + (button.top + button.bottom) / 2), int16_t(content.left + button.left + 10)};
      DisplayInjectMouseDown(at);
      const DisplayPoint release{int16_t(content.top + button.bottom + (row - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
                                 int16_t(at.h + 4)};
      DisplayMoveMouse(release);
      DisplayInjectMouseUp(release);
      return true;
    };
  }

  int16_t alpha = 0, beta = 0;
};

TEST_F(ExplorerWindowTest, TheGroupsPageShowsTheDefaultGroupsWithTheirMembersBeneath) {
  RunExplorer(kPageGroups, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        HierList* list = TheExplorer()->CurrentList();
        EXPECT_EQ(LineText(list, 1), "All Objects") << "every object is in a default group";
        EXPECT_EQ(list->lineCount, 1) << "collapsed";
      }),
      ClickLine(1),
      Check([] {
        const std::vector<ObjectQ9*> selected = SelectedItems(TheExplorer()->CurrentList());
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected.front()->DrawPreview().substr(0, 19), "Group : All Objects");
        // Drawn: the group's icon, the heading in bold after the icons' column, then the subgroups' line
        // with its icon and its count at the counts' column.
        DecodedImage image;
        ASSERT_TRUE(PreviewPixels(&image)) << "the group's preview is drawn";
        EXPECT_GT(DarkIn(image, 37, 0, 200, 18), 30) << "the heading in bold";
        EXPECT_GT(DarkIn(image, 9, 0, 36, image.height), 20) << "the kinds' icons in their box";
        EXPECT_EQ(DarkIn(image, 0, 0, 8, image.height), 0) << "nothing left of the icons' box";
        EXPECT_GT(DarkIn(image, 229, 18, 245, 40), 5) << "the count at its column";
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("btNewGroup"));
      }),
      Check([] { TheExplorer()->Cancel(); }),
  });
}

// Every page button (and every other title of the window) shows whole at the look's font; the page
// buttons lie side by side, none covering the next, inside the window as it first opens.
TEST_F(ExplorerWindowTest, EveryPageButtonShowsItsWholeTitle) {
  RunExplorer(kPageGroups, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        for (const std::string& cut : TitlesThatDoNotFit(TheExplorer()->GetContext())) ADD_FAILURE() << cut;
        TbRect content{};
        TbGetWindowContentRect(TheExplorer()->GetNativeWindow(), &content);
        int16_t right = 0;
        for (const char* button : {"BtnExploGroups", "BtnExploTables", "BtnExploForms", "BtnExploMethods",
                                   "BtnExploCommands", "BtnExploConstants", "BtnExploComponents", "BtnExploTrash"}) {
          const TbRect r = TheExplorer()->GetObjectRect(button);
          EXPECT_GE(r.left, right) << button << " covers the button before it";
          right = r.right;
        }
        EXPECT_LE(right, content.right - content.left) << "the last page button lies inside the window";
      }),
      Check([] { TheExplorer()->Cancel(); }),
  });
}

// A method's preview is its first lines drawn as the editor draws them: its comment in the comments'
// colour, on the screen inside the method pane.
TEST_F(ExplorerWindowTest, AMethodsPreviewDrawsItsLinesInTheirKindsColours) {
  ASSERT_EQ(CreateProjectMethodFromText("Gamma", "If (True)\r` a note of the method\rEnd if\r", false), kMethodMade);
  ME_Appearance& look = TheMethodEditorState().appearance;
  look.read = true;
  look.styles[kStyleComment] = ME_Style{.red = 255, .green = 0, .blue = 0, .face = 0};
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      ClickLine(5),
      [] {
        const TbRect pane = TheExplorer()->GetObjectRect("explo_me_editor");
        TbRect content{};
        TbGetWindowContentRect(TheExplorer()->GetNativeWindow(), &content);
        int red = 0;
        for (int16_t v = pane.top; v < pane.bottom; ++v)
          for (int16_t h = pane.left; h < pane.right; ++h) {
            const uint32_t pixel = DisplayGetScreenPixel(content.left + h, content.top + v);
            red += ((pixel >> 16) & 0xFF) > 180 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90;
          }
        return red > 10;
      },
      Check([] { TheExplorer()->Cancel(); }),
  });
}

// A method made from a text (as the web-services wizard makes its proxies) is listed by the open
// explorer at once; a second text under the same name is refused and the first method keeps its code;
// a name of 31 characters is cut to 30.
TEST_F(ExplorerWindowTest, AMethodMadeFromATextIsListedAndNeverReplacesOneOfItsName) {
  static int16_t gamma = 0;
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        ASSERT_EQ(CreateProjectMethodFromText("Gamma", "ALERT(\"one\")\r", false), kMethodMade);
        unsigned char name[32];
        ToPString("Gamma", name);
        MethodSite site;
        const int16_t position = FindProjectMethod(name, site);
        ASSERT_GT(position, 0);
        gamma = ProjectMethodAt(position).number;
      }),
      [] { return LineText(TheExplorer()->CurrentList(), 5) == "Gamma"; },
      Check([] {
        TbHandle code = Get1PseudoResource(TbFourCC("CCQ9"), gamma);
        ASSERT_NE(code, nullptr);
        const int32_t size = TbGetHandleSize(code);
        EXPECT_EQ(CreateProjectMethodFromText("Gamma", "ALERT(\"two\")\rALERT(\"three\")\r", false), kMethodNotMade);
        EXPECT_EQ(TbGetHandleSize(Get1PseudoResource(TbFourCC("CCQ9"), gamma)), size) << "the first code kept";
        EXPECT_EQ(CreateProjectMethodFromText("", "ALERT(\"x\")\r", false), kMethodNotMade);
        EXPECT_EQ(CreateProjectMethodFromText("Empty", "", false), kMethodNotMade);
        const std::string longName(31, 'L');
        ASSERT_EQ(CreateProjectMethodFromText(longName, "ALERT(\"x\")\r", false), kMethodMade);
        unsigned char cut[32];
        ToPString(std::string(30, 'L'), cut);
        MethodSite site;
        EXPECT_GT(FindProjectMethod(cut, site), 0) << "cut to 30 characters";
      }),
      Check([] { TheExplorer()->Cancel(); }),
  });
}

TEST_F(ExplorerWindowTest, AMethodsPreviewAndCommentShowAndADoubleClickOpensItInTheMethodEditor) {
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        HierList* list = TheExplorer()->CurrentList();
        EXPECT_EQ(LineText(list, 1), "Database Methods");
        EXPECT_EQ(LineText(list, 2), "Project Methods");
        EXPECT_EQ(LineText(list, 3), "Alpha");
        EXPECT_EQ(LineText(list, 4), "Beta");
      }),
      ClickLine(4),
      Check([] {
        EXPECT_EQ(TheExplorer()->GetVariableLongText("explo_preview"), "Project Method : Beta");
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bDel"));
        TheExplorer()->SetVariableLong("cShowb2", 1);
        TheExplorer()->RefreshExplorerPreview();
        TheExplorer()->SetVariableLongText("explo_comment", "Sums the orders.");
      }),
      Click("cShowb1"),  // back to the preview: the comment is kept
      [this] {
        TbHandle comment = Get1PseudoResource(TbFourCC("CCHE"), beta);
        if (!comment) return false;
        EXPECT_EQ(std::string(*comment, size_t(TbGetHandleSize(comment))), "Sums the orders.");
        return true;
      },
      ClickLine(3, 2),
      [this] { return FindMethodEditor(alpha) != nullptr && FindMethodEditor(alpha)->IsOpen(); },
      Check([this] {
        EXPECT_EQ(FindMethodEditor(beta), nullptr);
        // Renamed while its editor is open: the editor's window takes the new name.
        std::string name = "Gamma";
        ASSERT_TRUE(RenameProjectMethod(alpha, &name));
        unsigned char title[256] = {0};
        TbGetWTitle(FindMethodEditor(alpha)->GetNativeWindow(), title);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Gamma");
        FindMethodEditor(alpha)->Cancel();
        TheExplorer()->Cancel();
      }),
  });
  // The editor's own process ends it, before the screen goes with the fixture.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (FindMethodEditor(alpha) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
  EXPECT_EQ(FindMethodEditor(alpha), nullptr) << "the method editor stayed open";
}

// The explorer's event routine: Return in a list opens its selection, as a double click does.
TEST_F(ExplorerWindowTest, ReturnInAListOpensItsSelectionInTheMethodEditor) {
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      ClickLine(4),
      [] { return TheExplorer()->GetVariableLongText("explo_preview") == "Project Method : Beta"; },
      [] {
        DisplayInjectKeyDown('\r', 0);
        DisplayInjectKeyUp('\r', 0);
        return true;
      },
      [this] { return FindMethodEditor(beta) != nullptr && FindMethodEditor(beta)->IsOpen(); },
      Check([this] {
        EXPECT_EQ(FindMethodEditor(alpha), nullptr) << "only the selected method";
        FindMethodEditor(beta)->Cancel();
        TheExplorer()->Cancel();
      }),
  });
}

TEST_F(ExplorerWindowTest, TheFirstOpeningShowsTheFormsAndTheNextTheUsersLastPageInItsPlace) {
  TbRect closedAt{};
  RunExplorer(0, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] { EXPECT_EQ(TheExplorer()->Page(), kPageForms) << "no record of the user's yet"; }),
      Check([] { TheExplorer()->SwitchExplorerPage(kPageTrash, false); }),
      Check([&closedAt] {
        closedAt = TheExplorer()->GetWindowBounds();
        TheExplorer()->Cancel();
      }),
  });
  ASSERT_NE(Get1PseudoResource(TbFourCC("expl"), -1), nullptr) << "the Designer's record";
  RunExplorer(0, {
      [] { return TheExplorer()->Page() != 0; },
      Check([&closedAt] {
        EXPECT_EQ(TheExplorer()->Page(), kPageTrash);
        const TbRect now = TheExplorer()->GetWindowBounds();
        EXPECT_EQ(now.top, closedAt.top);
        EXPECT_EQ(now.left, closedAt.left);
        TheExplorer()->Cancel();
      }),
  });
}

// The explorer's place as this machine's preferences keep it for its form, put back as it was (or taken
// away) when the test ends: the other tests open the explorer where it stood before.
class KeptDialogPlace {
 public:
  explicit KeptDialogPlace(const char* form) {
    fName[0] = uint8_t(std::strlen(form));
    std::memcpy(fName + 1, form, fName[0]);
    fFound = FindSavedDialogPosition(fName, &fPlace);
  }
  // The place taken away while the test runs: the window opens at its form's own place.
  void Forget() { Put(false); }
  ~KeptDialogPlace() { Put(fFound); }

 private:
  void Put(bool kept) {
    const int16_t file = Installed<DialogPreferenceServices>().openPreferences();
    if (file == -1) return;
    const int16_t saved = TbCurResFile();
    TbUseResFile(file);
    if (TbHandle now = TbGet1NamedResource(kDialogPositionType, fName)) {
      if (kept && TbGetHandleSize(now) >= 8) {
        const int16_t sides[4] = {fPlace.top, fPlace.left, fPlace.bottom, fPlace.right};
        std::memcpy(*now, sides, sizeof sides);
        TbChangedResource(now);
        TbWriteResource(now);
      } else if (!kept) {
        TbRemoveResource(now);
        TbDisposeHandle(now);
      }
    }
    TbUseResFile(saved);
    Installed<DialogPreferenceServices>().closePreferences(file);
  }

  unsigned char fName[256] = {0};
  TbRect fPlace{};
  bool fFound = false;
};

// A place kept while the design toolbar was away lies too high once the toolbar is back: the window
// opens below the toolbar with its title bar showing, its size kept.
TEST_F(ExplorerWindowTest, AKeptPlaceUnderTheToolbarOpensBelowIt) {
  const KeptDialogPlace kept("Explorer");
  // Where it opens without a record of the user's (the place the other tests see too).
  static TbRect usual{};
  RunExplorer(0, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        usual = TheExplorer()->GetWindowBounds();
        TheExplorer()->Cancel();
      }),
  });
  TbRect area{};
  TbGetDocumentArea(&area);
  static int16_t titleTop = 0;
  titleTop = int16_t(area.top + GetToolBarHeight(-1) + 18);
  const int16_t height = int16_t(usual.bottom - usual.top);
  const int16_t record[11] = {int16_t(titleTop - 30), usual.left, int16_t(titleTop - 30 + height), usual.right, 2,
                              kPageTrash, int16_t(titleTop - 30), usual.left, int16_t(titleTop - 30 + height), usual.right, 0};
  ASSERT_TRUE(AddNewPseudoResource(record, sizeof record, TbFourCC("expl"), -1));
  RunExplorer(0, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        const TbRect now = TheExplorer()->GetWindowBounds();
        EXPECT_EQ(now.top, titleTop) << "moved down just below the toolbar";
        EXPECT_EQ(now.left, usual.left);
        EXPECT_EQ(now.bottom - now.top, usual.bottom - usual.top) << "its height kept";
        // Closed where it usually opens, the place kept for the other tests stays as it was.
        TbMoveWindow(TheExplorer()->GetNativeWindow(), usual.left, usual.top, false);
        TheExplorer()->Cancel();
      }),
  });
}

TEST_F(ExplorerWindowTest, ADatabaseMethodWithoutCodeGetsItsCodeAndOpensInTheMethodEditor) {
  ASSERT_EQ(DatabaseMethodNumber(1), 0) << "the exit method has no code yet";
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      Check([] { EXPECT_EQ(LineText(TheExplorer()->CurrentList(), 2), "Exit Method"); }),
      ClickLine(2),
      Check([] {
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bOpen"));
        EXPECT_EQ(TheExplorer()->GetVariableText("explo_item_visible"), "explo_preview") << "no code yet";
      }),
      Click("bOpen"),
      [] { return DatabaseMethodNumber(1) > 0 && FindMethodEditor(DatabaseMethodNumber(1)) != nullptr; },
      Check([] {
        // With its code the database method's lines show in the method pane.
        TheExplorer()->RefreshExplorerPreview();
        EXPECT_EQ(TheExplorer()->GetVariableText("explo_item_visible"), "");
        FindMethodEditor(DatabaseMethodNumber(1))->Cancel();
        TheExplorer()->Cancel();
      }),
  });
  EXPECT_GT(DatabaseMethodNumber(1), 0) << "its number kept in the database methods table";
}

// A database method's line deletes its code for good once the confirmation is accepted (it has no trash);
// refused, the code stays. Its slot of the database methods table is emptied.
TEST_F(ExplorerWindowTest, DeletingADatabaseMethodsLineAsksAndThenDeletesItsCodeForGood) {
  int16_t number = 0;
  ASSERT_TRUE(SaveMethodCode(&number, nullptr, 0, nullptr));
  ASSERT_GT(number, 0);
  TbHandle table = Get1PseudoResource(kDatabaseMethodType, 0);
  ASSERT_NE(table, nullptr);
  ASSERT_GE(TbGetHandleSize(table), 2);
  std::memcpy(*table, &number, 2);
  ChangedPseudoResource(table);
  ASSERT_EQ(DatabaseMethodNumber(1), number);
  SetAlertsAllowed(true);  // the confirmation is answered with keys
  const auto answer = [](uint8_t key) -> Step {
    return [key] {
      if (TbFrontWindow() == TheExplorer()->GetNativeWindow()) return false;  // the confirmation not up yet
      DisplayInjectKeyDown(key, 0);
      return true;
    };
  };
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      ClickLine(2),
      Check([] { EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bDel")); }),
      Click("bDel"),
      answer(27),
      Check([number] {
        EXPECT_EQ(DatabaseMethodNumber(1), number) << "refused: the code stays";
        EXPECT_NE(GetPseudoResource(kMethodCodeType, number, false), nullptr);
      }),
      Click("bDel"),
      answer(13),
      Check([number] {
        EXPECT_EQ(DatabaseMethodNumber(1), -1) << "its slot emptied";
        EXPECT_EQ(GetPseudoResource(kMethodCodeType, number, false), nullptr) << "its code gone";
        TheExplorer()->Cancel();
      }),
  });
  SetAlertsAllowed(false);
}

// The editors of the object methods a form's objects name close with the form (a group's member's
// too); an editor of a method no object names stays.
TEST_F(ExplorerWindowTest, TheEditorsOfTheMethodsAFormsObjectsNameClose) {
  const int16_t gamma = NewProjectMethodNamed("Gamma", false);
  ASSERT_GT(gamma, 0);
  std::vector<StoredObject> objects(1);
  objects[0].objectMethod = alpha;
  objects[0].members.resize(1);
  objects[0].members[0].objectMethod = beta;
  const auto opened = [this, gamma] {
    for (int16_t m : {alpha, beta, gamma})
      if (!FindMethodEditor(m) || !FindMethodEditor(m)->IsOpen()) return false;
    return true;
  };
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      Check([this, gamma] {
        for (int16_t m : {alpha, beta, gamma}) OpenMethodEditor(m);
      }),
      opened,
      Check([&objects] { CloseContainedObjectEditors(objects); }),
      [this] { return FindMethodEditor(alpha) == nullptr && FindMethodEditor(beta) == nullptr; },
      Check([gamma] {
        ASSERT_NE(FindMethodEditor(gamma), nullptr) << "no object names it";
        FindMethodEditor(gamma)->Cancel();
        TheExplorer()->Cancel();
      }),
  });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (FindMethodEditor(gamma) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
}

// A window selected while a method editor is in front comes forward over it and is the active one;
// a click on its part the editor leaves uncovered does the same.
TEST_F(ExplorerWindowTest, AWindowSelectedOrClickedOverAMethodEditorComesToTheFront) {
  const auto editorInFront = [this] {
    MethodEditor* editor = FindMethodEditor(alpha);
    if (!editor || !editor->IsOpen()) return false;
    if (TbFrontWindow() != editor->GetNativeWindow()) {
      editor->BringToFront();
      return false;
    }
    return true;
  };
  const auto explorerInFront = [] {
    TbWindowPtr explorer = TheExplorer()->GetNativeWindow();
    return TbFrontWindow() == explorer && TbIsWindowHilited(explorer);
  };
  int tries = 0;
  const auto waitForExplorer = [&tries, explorerInFront](const char* how) -> Step {
    return [&tries, explorerInFront, how] {
      if (explorerInFront()) return true;
      if (++tries < 200) return false;
      ADD_FAILURE() << "the explorer stayed behind the editor when " << how;
      return true;
    };
  };
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      Check([this] { OpenMethodEditor(alpha); }),
      editorInFront,
      Check([this, &tries] {
        // Apart, so that the explorer shows a part of itself beside the editor.
        TbMoveWindow(FindMethodEditor(alpha)->GetNativeWindow(), 300, 80, false);
        TbMoveWindow(TheExplorer()->GetNativeWindow(), 10, 80, false);
        EXPECT_FALSE(TbIsWindowHilited(TheExplorer()->GetNativeWindow()));
        tries = 0;
        OpenExplorer(kPageMethods);  // as the design menus bring it
      }),
      waitForExplorer("selected"),
      editorInFront,
      Check([&tries] {
        TbRect content{};
        TbGetWindowContentRect(TheExplorer()->GetNativeWindow(), &content);
        const DisplayPoint at{int16_t(content.top + 40), int16_t(content.left + 20)};
        tries = 0;
        DisplayInjectMouseDown(at);
        DisplayInjectMouseUp(at);
      }),
      waitForExplorer("clicked"),
      editorInFront,
      Check([] { DisplayInjectKeyDown('q', 0, 0); }),
      [this] {
        // Back in front, the editor takes the keys again.
        const std::u16string text = ME_PlainText(FindMethodEditor(alpha)->Document().Text());
        return text.find(u'q') != std::u16string::npos;
      },
      Check([this] {
        FindMethodEditor(alpha)->Close(false);
        TheExplorer()->Cancel();
      }),
  });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (FindMethodEditor(alpha) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
}

// The plug-ins page draws a plug-in's preview: its name in bold; one that may not be called also says
// so in red below it.
TEST_F(ExplorerWindowTest, APlugInsPreviewNamesItAndSaysInRedWhenItIsDisabled) {
  const auto entry = [](const char* name, int16_t number, bool active) {
    PluginEntry e{};
    e.name[0] = uint8_t(std::strlen(name));
    std::memcpy(e.name + 1, name, e.name[0]);
    e.resFile = -1;
    e.number = number;
    e.active = active ? 1 : 0;
    return e;
  };
  ClearPluginTable();
  ASSERT_GT(AddPluginEntry(entry("Alpha Tools", 15001, true)), 0);
  ASSERT_GT(AddPluginEntry(entry("Beta Tools", 15002, false)), 0);
  const auto red = [](const DecodedImage& image) {
    int32_t n = 0;
    for (uint32_t p : image.pixels) n += (p >> 16 & 0xFF) > 0xA0 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
    return n;
  };
  RunExplorer(kPageComponents, {
      [] { return TheExplorer()->Page() != 0; },
      ClickLine(1),
      Check([red] {
        DecodedImage image;
        ASSERT_TRUE(PreviewPixels(&image)) << TheExplorer()->GetVariableLongText("explo_preview");
        EXPECT_GT(DarkIn(image, 5, 0, 120, 20), 30) << "its name in bold";
        EXPECT_EQ(red(image), 0) << "an enabled plug-in has no red line";
      }),
      ClickLine(2),
      Check([red] {
        DecodedImage image;
        ASSERT_TRUE(PreviewPixels(&image)) << TheExplorer()->GetVariableLongText("explo_preview");
        EXPECT_GT(DarkIn(image, 5, 0, 120, 20), 30) << "its name in bold";
        EXPECT_GT(red(image), 20) << "the disabled line";
        TheExplorer()->Cancel();
      }),
  });
  ClearPluginTable();
}

// The components page lists the structure's components after the plug-ins, each with its groups
// beneath; a component's line draws its preview as a group's does.
TEST_F(ExplorerWindowTest, TheComponentsPageListsAComponentAfterThePlugInsWithItsGroupsBeneath) {
  PluginEntry plugin{};
  std::memcpy(plugin.name, "\x0b" "Alpha Tools", 12);
  plugin.resFile = -1;
  plugin.number = 15001;
  plugin.active = 1;
  ClearPluginTable();
  ASSERT_GT(AddPluginEntry(plugin), 0);
  const int16_t descriptor = TableEntryWord(1, kEntryDescriptorId);
  const int16_t component[] = {252, kItemTable, descriptor, kItemGroup, 7, -1};
  const int16_t group[] = {252, kItemMethod, alpha, -1};
  ASSERT_TRUE(WriteNewPseudoResource(component, sizeof component, kModuleType, 5, 0));
  SetPseudoResourceName(kModuleType, 5, reinterpret_cast<const unsigned char*>("\x07" "Billing"));
  ASSERT_TRUE(WriteNewPseudoResource(group, sizeof group, kModuleGroupType, 7, 0));
  SetPseudoResourceName(kModuleGroupType, 7, reinterpret_cast<const unsigned char*>("\x08" "Invoices"));
  ReleaseGroupMgr();
  RunExplorer(kPageComponents, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        HierList* list = TheExplorer()->CurrentList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(LineText(list, 1), "Alpha Tools");
        EXPECT_EQ(LineText(list, 2), "Billing");
        UpdateHierListLines(list);
        HierItem billing = GetHierListLineItem(list, 2);
        ASSERT_NE(billing, nullptr);
        SetHierListItemExpanded(billing, list, true);
        MarkHierListChanged(list);
        EXPECT_EQ(LineText(list, 3), "Invoices");
      }),
      ClickLine(2),
      Check([] {
        DecodedImage image;
        ASSERT_TRUE(PreviewPixels(&image)) << TheExplorer()->GetVariableLongText("explo_preview");
        EXPECT_GT(DarkIn(image, 40, 0, 200, 20), 30) << "the component's heading beside its icon";
        HierList* list = TheExplorer()->CurrentList();
        UpdateHierListLines(list);
        SetHierListItemExpanded(GetHierListLineItem(list, 3), list, true);
        MarkHierListChanged(list);
        EXPECT_EQ(LineText(list, 4), "Alpha") << "the component group's method";
      }),
      ClickLine(4),
      Check([] {
        EXPECT_EQ(TheExplorer()->GetVariableText("explo_item_visible"), "") << "its code in the method pane";
        // Its comment is kept as any method's.
        TheExplorer()->SetVariableLong("cShowb2", 1);
        TheExplorer()->RefreshExplorerPreview();
        TheExplorer()->SetVariableLongText("explo_comment", "Bills the month.");
      }),
      Click("cShowb1"),
      [this] {
        TbHandle comment = Get1PseudoResource(TbFourCC("CCHE"), alpha);
        if (!comment) return false;
        EXPECT_EQ(std::string(*comment, size_t(TbGetHandleSize(comment))), "Bills the month.");
        TheExplorer()->Cancel();
        return true;
      },
  });
  ReleaseGroupMgr();
  BuildGroupMgr(true);
  HierList groups{};
  InitHierList(&groups, false, 255);
  TheGroupMgr()->FillTopLevelList(&groups);
  for (int32_t line = 1; line <= 3; ++line) EXPECT_NE(LineText(&groups, line), "Billing") << "not a group";
  DisposeHierList(&groups);
  ClearPluginTable();
}

// A table its component keeps unreadable is not drawn: its preview is its kind and name alone.
TEST_F(ExplorerWindowTest, ATableAComponentKeepsUnreadableShowsNoBox) {
  Component component;
  component.lists[2] = {{1, kModuleLevelUnreadable, 0}};
  ASSERT_TRUE(AddPseudoResource(DescriptionBlock(component), kTypeModuleDescription, 1));
  CPseudoResFile* const kept = gStructurePseudoResFile;
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure.File()));
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  ASSERT_FALSE(TheModuleMgr()->IsObjectViewable(TbFourCC("FIQ9"), 1)) << "the component keeps the table";
  ReleaseGroupMgr();
  RunExplorer(kPageTables, {
      [] { return TheExplorer()->Page() != 0; },
      ClickLine(1),
      Check([] {
        DecodedImage image;
        EXPECT_FALSE(PreviewPixels(&image)) << "no drawn box";
        EXPECT_EQ(TheExplorer()->GetVariableLongText("explo_preview"), "Table : Customers");
        TheExplorer()->Cancel();
      }),
  });
  CloseDatabaseModules();
  SetStructurePseudoResFile(kept);
}

// The commands and constants pages show the method editor's own lists, held while the explorer is open
// and sorted by name each time their page is shown.
TEST_F(ExplorerWindowTest, TheCommandsAndConstantsPagesShowTheSharedListsSortedWhileTheExplorerHoldsThem) {
  RunExplorer(kPageCommands, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        EXPECT_EQ(ObjectsLists().UseCount(kSlotCommandThemes), 1);
        EXPECT_EQ(ObjectsLists().UseCount(kSlotConstants), 1);
        HierList* list = TheExplorer()->CurrentList();
        UpdateHierListLines(list);
        ASSERT_GT(list->lineCount, 2) << "the themes of the shipped commands";
        for (int32_t line = 2; line <= list->lineCount; ++line)
          EXPECT_LE(LineText(list, line - 1), LineText(list, line)) << "line " << line;
        EXPECT_FALSE(TheExplorer()->IsObjectEnabled("bDel")) << "nothing is deleted here";
      }),
      Click("BtnExploConstants"),
      Check([] {
        EXPECT_EQ(TheExplorer()->Page(), kPageConstants);
        EXPECT_FALSE(TheExplorer()->IsObjectEnabled("bOpen"));
        TheExplorer()->Cancel();
      }),
  });
  EXPECT_EQ(ObjectsLists().UseCount(kSlotCommandThemes), 0) << "released at the closing";
  EXPECT_EQ(ObjectsLists().UseCount(kSlotConstants), 0);
}

class ExplorerFormsTest : public ExplorerWindowTest {
 protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    if (HasFatalFailure()) return;
    std::memcpy(&listNumber, *GetTableDescriptor(1) + kDescriptorFieldListNumber, 2);
    ASSERT_NE(listNumber, 0);
    ASSERT_TRUE(StoreTableFormList(listNumber, {FormEntry("Entry", 77), FormEntry("Listing", 78)}));
    TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
    ASSERT_NE(demo, nullptr);
    for (int16_t number : {77, 78})
      ASSERT_TRUE(StoreForm(number, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
    // The descriptor holds the list it loaded: the new one in its place.
    SetDescriptorFieldList(GetTableDescriptor(1), GetPseudoResource(kTableFormListType, listNumber, false));
    ReleaseGroupMgr();  // the explorer's model is built again, with the forms
  }
  void TearDown() override {
    CloseLayoutWindow();
    ExplorerWindowTest::TearDown();
  }
  static int16_t HeadWord(int32_t at) {
    TbHandle forms = TableFormList(GetTableDescriptor(1));
    int16_t word = -1;
    if (forms && TbGetHandleSize(forms) >= kFormListHeadSize) std::memcpy(&word, *forms + at, 2);
    return word;
  }
  int16_t listNumber = 0;
};

// Emptying the trash deletes its forms for good: the entry leaves the table's form list, the later
// form moves up with the output position that names it, the layout is gone, and the explorer lists
// the form left. A table's input form put into the trash with its table stays there.
TEST_F(ExplorerFormsTest, EmptyingTheTrashDeletesItsFormsButNotTheTablesInputForm) {
  RunExplorer(kPageForms, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        TbHandle forms = TableFormList(GetTableDescriptor(1));
        const int16_t output = 2;
        std::memcpy(*forms + kFormListOutputPosition, &output, 2);
        GroupMgr* mgr = TheGroupMgr();
        ASSERT_NE(mgr, nullptr);
        ObjectQ9* entry = mgr->FindByKindAndId(kItemForm, 77);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->CanMoveToTrash());
        MoveItemsToTrash({entry});
        ASSERT_TRUE(entry->InTrash());
        EmptyTrash();
        EXPECT_EQ(mgr->FindByKindAndId(kItemForm, 77), nullptr) << "its item is gone";
        forms = TableFormList(GetTableDescriptor(1));
        ASSERT_EQ(TableFormCount(forms), 1);
        EXPECT_EQ(TableFormAt(forms, 1).number, 78);
        EXPECT_EQ(HeadWord(kFormListOutputPosition), 1) << "the output form moved up with its entry";
        EXPECT_EQ(HeadWord(kFormListInputPosition), 0);
        EXPECT_EQ(Get1PseudoResource(TbFourCC("FOQ9"), 77), nullptr) << "the layout is gone";
        EXPECT_NE(Get1PseudoResource(TbFourCC("FOQ9"), 78), nullptr);
        auto* listing = static_cast<ObjectQ9Form*>(mgr->FindByKindAndId(kItemForm, 78));
        ASSERT_NE(listing, nullptr);
        EXPECT_EQ(listing->FormIndex(), 0);
        EXPECT_EQ(Name(listing), "[Customers]Listing");
        // The input form goes into the trash only with its table, and emptying leaves it there.
        const int16_t input = 1;
        std::memcpy(*forms + kFormListInputPosition, &input, 2);
        ASSERT_TRUE(listing->SetInTrash(true, false));
        EmptyTrash();
        EXPECT_EQ(TableFormCount(TableFormList(GetTableDescriptor(1))), 1) << "the input form stays";
        EXPECT_EQ(mgr->FindByKindAndId(kItemForm, 78), listing);
        EXPECT_TRUE(listing->InTrash());
      }),
      Check([] { TheExplorer()->Cancel(); }),
  });
}

TEST_F(ExplorerFormsTest, TheOutputBoxMakesTheSelectedFormTheTablesOutputFormAndUncheckingItChangesNothing) {
  RunExplorer(kPageForms, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      ClickLine(3),
      Check([] {
        EXPECT_EQ(LineText(TheExplorer()->CurrentList(), 3), "[Customers]Listing");
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("coutput"));
        EXPECT_EQ(TheExplorer()->GetVariableLong("coutput"), 0);
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bDel"));
      }),
      Click("coutput"),
      [] { return HeadWord(kFormListOutputPosition) == 2; },
      Check([] {
        EXPECT_EQ(HeadWord(kFormListInputPosition), 0);
        EXPECT_EQ(TheExplorer()->GetVariableLong("coutput"), 1);
        EXPECT_FALSE(TheExplorer()->IsObjectEnabled("bDel")) << "the output form stays out of the trash";
      }),
      Click("coutput"),
      Check([] {
        EXPECT_EQ(TheExplorer()->GetVariableLong("coutput"), 1) << "checked again";
        EXPECT_EQ(HeadWord(kFormListOutputPosition), 2);
      }),
      ClickLine(2),
      Click("cinput"),
      [] { return HeadWord(kFormListInputPosition) == 1; },
      Check([] {
        EXPECT_EQ(HeadWord(kFormListOutputPosition), 2);
        EXPECT_EQ(TheExplorer()->GetVariableLong("cinput"), 1);
        EXPECT_EQ(TheExplorer()->GetVariableLong("coutput"), 0);
        TheExplorer()->Cancel();
      }),
  });
}

TEST_F(ExplorerFormsTest, ADoubleClickOnAFormOpensItInTheLayoutEditor) {
  RunExplorer(kPageForms, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      ClickLine(3, 2),
      [] { return CurrentLayoutEditor() != nullptr; },
      Check([] {
        EXPECT_EQ(CurrentLayoutEditor()->ResourceNumber(), 78);
        TheExplorer()->Cancel();
      }),
  });
}

// The forms page draws a form as the forms runtime draws it, scaled into the pane under its name in
// bold: the rectangle filled as its pattern says, the field's entry area inside it; the demo's older
// flat layout with its labels and its buttons; the table's line draws the table's box.
TEST_F(ExplorerFormsTest, TheFormsPageDrawsTheFormsObjectsAndTheTablesBox) {
  const StoredFormBytes f(false);
  const std::string layout =
      f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(300, 120)) + f.Chunk("PAG#", f.W(1)) +
                          f.Chunk("RECT", f.Bounds(0, 0, 100, 280) + f.P("Frame")) + f.Chunk("PAGE", f.W(0)) +
                          f.Chunk("FILD", f.Field(1, 1, "Field1", 0, "")) +
                          f.Chunk("TEXT", f.Text("Hello", "Label1")) + f.Chunk("PAGE", f.W(1)));
  ASSERT_TRUE(StoreForm(77, std::vector<uint8_t>(layout.begin(), layout.end())));
  RunExplorer(kPageForms, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      ClickLine(2),
      Check([] {
        DecodedImage form;
        ASSERT_TRUE(PreviewPixels(&form)) << "a drawn form: " << TheExplorer()->GetVariableLongText("explo_preview");
        EXPECT_GT(DarkIn(form, 5, 0, 200, 18), 30) << "the form's name above";
        EXPECT_GT(DarkIn(form, 8, 22, 130, 30), 800) << "the rectangle, filled";
        EXPECT_LT(DarkIn(form, 32, 35, 120, 48), 20) << "the field's entry area, white inside it";
        EXPECT_EQ(DarkIn(form, 0, 0, 4, form.height), 0) << "nothing left of the margin";
      }),
      ClickLine(3),
      Check([] {
        // The older flat layout (the demo's form), the whole form scaled into the pane.
        DecodedImage form;
        ASSERT_TRUE(PreviewPixels(&form)) << "a drawn form: " << TheExplorer()->GetVariableLongText("explo_preview");
        EXPECT_GT(DarkIn(form, 5, 0, 200, 18), 30) << "the form's name above";
        EXPECT_GT(DarkIn(form, 5, 18, 40, 100), 60) << "the labels' texts";
        EXPECT_GT(DarkIn(form, 5, 138, 160, 150), 60) << "the buttons at the form's foot";
        EXPECT_EQ(DarkIn(form, 0, 0, 4, form.height), 0) << "nothing left of the margin";
      }),
      ClickLine(1),
      Check([] {
        DecodedImage table;
        ASSERT_TRUE(PreviewPixels(&table)) << "the table's box";
        int32_t frame = 0;
        for (int32_t y = 0; y < table.height; ++y) frame += Dark(table, 5, y);
        EXPECT_GT(frame, 12) << "the box's left edge at the margin";
        TheExplorer()->Cancel();
      }),
  });
}

// The forms page's menu of a form: its sixth item makes the form its table's input form.
// The methods page's tables folder holds each table with its forms beneath: a table's line makes its
// trigger with New and shows it once made, a form's line its form's method; Delete takes the trigger
// away for good once the user agrees.
TEST_F(ExplorerFormsTest, TheMethodsPagesTablesMakeShowAndDeleteTheirTriggersAndFormMethods) {
  SetAlertsAllowed(true);  // the confirmation is answered with a key
  // The folder and its table opened, the line of that text found (0 when it is not there).
  const auto lineOf = [](const std::string& text) {
    HierList* list = TheExplorer()->CurrentList();
    UpdateHierListLines(list);
    for (int32_t line = 1; line <= list->lineCount; ++line) {
      HierItem item = GetHierListLineItem(list, line);
      if (LineText(list, line) == "Tables" || LineText(list, line) == "Customers")
        SetHierListItemExpanded(item, list, true);
    }
    MarkHierListChanged(list);
    UpdateHierListLines(list);
    for (int32_t line = 1; line <= list->lineCount; ++line)
      if (LineText(list, line) == text) return line;
    return int32_t(0);
  };
  const auto click = [lineOf](const std::string& text) -> Step {
    return [lineOf, text] {
      const int32_t line = lineOf(text);
      return line > 0 && ClickLine(line)();
    };
  };
  const auto trigger = [] { return DescriptorTriggerMethod(GetTableDescriptor(1)); };
  const auto formMethod = [] { return TableForms(1).at(0).methodNumber; };
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      click("Customers"),
      Check([trigger] {
        ASSERT_EQ(trigger(), 0);
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("btNewMethod")) << "a trigger to make";
        EXPECT_FALSE(TheExplorer()->IsObjectEnabled("bOpen"));
        EXPECT_FALSE(TheExplorer()->IsObjectEnabled("bDel"));
      }),
      ChooseNew(1, "btNewMethod"),
      // Made and opened in the method editor, which the user closes.
      [trigger] { return trigger() > 0 && FindMethodEditor(trigger()) != nullptr && (FindMethodEditor(trigger())->Close(true), true); },
      click("Entry"),
      Check([formMethod] {
        ASSERT_EQ(formMethod(), 0);
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("btNewMethod")) << "a form method to make";
      }),
      ChooseNew(1, "btNewMethod"),
      [formMethod] {
        return formMethod() > 0 && FindMethodEditor(formMethod()) != nullptr &&
               (FindMethodEditor(formMethod())->Close(true), true);
      },
      click("Customers"),
      Check([trigger] {
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bOpen"));
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bDel"));
        EXPECT_FALSE(TheExplorer()->IsObjectEnabled("btNewMethod")) << "it has one";
        EXPECT_EQ(TheExplorer()->GetVariableText("explo_item_visible"), "") << "its code in the method pane";
        EXPECT_NE(GetPseudoResource(kMethodCodeType, trigger(), false), nullptr);
      }),
      Click("bDel"),
      [] {
        if (TbFrontWindow() == TheExplorer()->GetNativeWindow()) return false;  // the confirmation not up yet
        DisplayInjectKeyDown(13, 0);
        return true;
      },
      [trigger] { return trigger() == 0; },
      Check([formMethod] {
        EXPECT_GT(formMethod(), 0) << "the form's method stays";
        TheExplorer()->Cancel();
      }),
  });
  SetAlertsAllowed(false);
}

// The forms page lists each subtable field of a table after its forms, the subtable's forms beneath:
// a subform is drawn, becomes the subtable's input form and opens in the form editor, and the
// subtable's line offers a new form of its table.
TEST_F(ExplorerFormsTest, TheFormsPageListsASubtablesFormsUnderItsFieldAndTheyBecomeItsInputForm) {
  int16_t field = 0;
  ASSERT_EQ(AddFieldToTable(0, 1, 0, reinterpret_cast<const unsigned char*>("\x05" "Lines"), kFieldSubtable, 0,
                            kNewFieldFlags, &field),
            0);
  TbHandle subtable = DescriptorSubtable(GetTableDescriptor(1), field);
  ASSERT_NE(subtable, nullptr);
  int16_t subList = 0;
  std::memcpy(&subList, *subtable + kDescriptorFieldListNumber, 2);
  ASSERT_TRUE(StoreTableFormList(subList, {FormEntry("Detail", 90), FormEntry("Line", 91)}));
  SetDescriptorFieldList(subtable, GetPseudoResource(kTableFormListType, subList, false));
  TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
  ASSERT_NE(demo, nullptr);
  ASSERT_TRUE(StoreForm(91, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
  ReleaseGroupMgr();
  const auto subtableInput = [subtable] {
    TbHandle forms = TableFormList(subtable);
    int16_t word = -1;
    if (forms && TbGetHandleSize(forms) >= kFormListHeadSize) std::memcpy(&word, *forms + kFormListInputPosition, 2);
    return word;
  };
  RunExplorer(kPageForms, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      Check([] {
        HierList* list = TheExplorer()->CurrentList();
        EXPECT_EQ(LineText(list, 4), "\tLines");
        SetHierListItemExpanded(GetHierListLineItem(list, 4), list, true);
        MarkHierListChanged(list);
        EXPECT_EQ(LineText(list, 5), "[Customers]Lines'Detail");
        EXPECT_EQ(LineText(list, 6), "[Customers]Lines'Line");
      }),
      ClickLine(4),
      Check([] { EXPECT_TRUE(TheExplorer()->IsObjectEnabled("btNewForm")) << "a new form of the table"; }),
      ClickLine(6),
      Check([] {
        DecodedImage form;
        ASSERT_TRUE(PreviewPixels(&form)) << TheExplorer()->GetVariableLongText("explo_preview");
        EXPECT_GT(DarkIn(form, 5, 0, 200, 18), 30) << "its name above its objects";
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("cinput"));
        EXPECT_EQ(TheExplorer()->GetVariableLong("cinput"), 0);
      }),
      Click("cinput"),
      [subtableInput] { return subtableInput() == 2; },
      Check([] {
        EXPECT_EQ(HeadWord(kFormListInputPosition), 0) << "the table's own forms are left as they were";
        EXPECT_EQ(TheExplorer()->GetVariableLong("cinput"), 1);
        EXPECT_FALSE(TheExplorer()->IsObjectEnabled("bDel")) << "the subtable's input form stays out of the trash";
      }),
      ClickLine(6, 2),
      [] { return CurrentLayoutEditor() != nullptr; },
      Check([] {
        EXPECT_EQ(CurrentLayoutEditor()->ResourceNumber(), 91) << "the subform in the form editor";
        TheExplorer()->Cancel();
      }),
  });
}

TEST_F(ExplorerFormsTest, TheFormsMenuMakesTheFormItsTablesInputForm) {
  RunExplorer(kPageForms, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      ContextPressLine(3, 5),
      [] { return HeadWord(kFormListInputPosition) == 2; },
      Check([] {
        EXPECT_EQ(HeadWord(kFormListOutputPosition), 0);
        EXPECT_EQ(TheExplorer()->GetVariableLong("cinput"), 1);
        TheExplorer()->Cancel();
      }),
  });
}

// New on the groups page: the label of new groups, then the same label with a counter; a group dropped
// on another goes into it, and back onto its own subgroup nothing moves.
TEST_F(ExplorerWindowTest, NewGroupsTakeTheLabelWithACounterAndADropMovesNoGroupIntoItsOwnSubgroup) {
  RunExplorer(kPageGroups, {
      [] { return TheExplorer()->Page() != 0; },
      ChooseNew(1),
      Check([] { AbortHierListEdit(TheExplorer()->CurrentList()); }),
      ClickLine(1),
      ChooseNew(1),
      Check([] {
        AbortHierListEdit(TheExplorer()->CurrentList());
        GroupMgr* mgr = TheGroupMgr();
        ObjectQ9* first = mgr->FindByName(kItemGroup, reinterpret_cast<const unsigned char*>("\x05" "Group"));
        ObjectQ9* second = mgr->FindByName(kItemGroup, reinterpret_cast<const unsigned char*>("\x07" "Group_1"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->parent, nullptr) << "nothing was selected: the top level";
        ASSERT_NE(second->parent, nullptr) << "inside the selected group";
        EXPECT_EQ(Name(second->parent), "All Objects");
        // The first new group dropped on the line of All Objects.
        HierList* list = TheExplorer()->CurrentList();
        UpdateHierListLines(list);
        const int32_t from = LineOf(list, first), onto = LineOf(list, second->parent);
        ASSERT_GT(from, 0);
        SelectHierListItem(list, GetHierListLineItem(list, from), false, nullptr);
        DropSelectionOnGroup(onto);
        EXPECT_EQ(first->parent, second->parent);
        // All Objects onto its own subgroup: refused.
        UpdateHierListLines(list);
        SelectHierListItem(list, GetHierListLineItem(list, LineOf(list, second->parent)), false, nullptr);
        DropSelectionOnGroup(LineOf(list, first));
        EXPECT_EQ(second->parent->parent, nullptr);
        EXPECT_EQ(first->parent, second->parent);
        TheExplorer()->Cancel();
      }),
  });
}

// The item menu of the groups page, chosen with the command key: Delete puts the method into the
// trash; on the trash page, the first entry of its item menu's group sub-menu takes it out again.
TEST_F(ExplorerWindowTest, TheGroupsPagesItemMenuTrashesAMethodAndTheTrashPagesGroupMenuTakesItBack) {
  ObjectQ9* method = nullptr;
  RunExplorer(kPageGroups, {
      [] { return TheExplorer()->Page() != 0; },
      Check([this, &method] {
        GroupMgr* mgr = TheGroupMgr();
        method = mgr->FindByKindAndId(kItemMethod, alpha);
        ASSERT_NE(method, nullptr);
        mgr->TakeOutOfGroup(method, true);
        mgr->FlushRefresh();
        TheExplorer()->RebuildLists();
      }),
      [&method] { return LineOf(TheExplorer()->CurrentList(), method) > 0; },
      [&method] { return ContextPressLine(LineOf(TheExplorer()->CurrentList(), method), kItemMenuDelete - 1)(); },
      [&method] { return method->InTrash(); },
      Check([&method] {
        EXPECT_EQ(Name(method), "(Alpha)");
        EXPECT_EQ(LineOf(TheExplorer()->CurrentList(), method), 0) << "no longer on the groups page";
      }),
      Click("BtnExploTrash"),
      [&method] { return TheExplorer()->Page() == kPageTrash && LineOf(TheExplorer()->CurrentList(), method) > 0; },
      // The sub-menu lies to the right of the menu, its first entry beside the menu's first item.
      [&method] { return ContextPressLine(LineOf(TheExplorer()->CurrentList(), method), 0, kTbPopUpWidth + 20)(); },
      [&method] { return !method->InTrash(); },
      Check([this, &method] {
        EXPECT_EQ(Name(method), "Alpha");
        EXPECT_GT(FindMethodPosition(alpha), 0);
        TheExplorer()->Cancel();
      }),
  });
}

// Control on the trash's page button pops up the trash's menu instead of turning the page: its one
// entry, answered yes, empties the trash; the page stays the one shown.
TEST_F(ExplorerWindowTest, ControlOnTheTrashsButtonEmptiesTheTrashAfterTheQuestion) {
  ObjectQ9* method = nullptr;
  SetAlertsAllowed(true);  // the question is answered with a key
  const auto controlChooseFirst = [] {
    auto* form = static_cast<VFormContext*>(TheExplorer()->GetContext()->form);
    VFormObject* object = form ? form->FindFormObjectByVariable("BtnExploTrash") : nullptr;
    if (!object || TbFrontWindow() != TheExplorer()->GetNativeWindow()) return false;
    const auto& button = object->GetRecord()->rect;
    TbRect content{};
    TbGetWindowContentRect(TheExplorer()->GetNativeWindow(), &content);
    const DisplayPoint at{int16_t(content.top + (button.top + button.bottom) / 2), int16_t(content.left + button.left + 10)};
    DisplayInjectMouseDown(at, kDisplayControlKey);
    const DisplayPoint release{int16_t(content.top + button.bottom + kTbPopUpItemHeight / 2), int16_t(at.h + 4)};
    DisplayMoveMouse(release);
    DisplayInjectMouseUp(release, kDisplayControlKey);
    return true;
  };
  RunExplorer(kPageGroups, {
      [] { return TheExplorer()->Page() != 0; },
      Check([this, &method] {
        method = TheGroupMgr()->FindByKindAndId(kItemMethod, alpha);
        ASSERT_NE(method, nullptr);
        MoveItemsToTrash({method});
        ASSERT_TRUE(method->InTrash());
      }),
      controlChooseFirst,
      [] { return TbFrontWindow() != TheExplorer()->GetNativeWindow(); },  // the question is up
      [] {
        DisplayInjectKeyDown(13, 0);
        return true;
      },
      [this] { return TheGroupMgr()->FindByKindAndId(kItemMethod, alpha) == nullptr; },
      Check([this] {
        EXPECT_EQ(FindMethodPosition(alpha), 0) << "the method is deleted for good";
        EXPECT_EQ(TheExplorer()->Page(), kPageGroups) << "the page did not turn";
        EXPECT_EQ(TheExplorer()->GetVariableLong("explo_etat_corbeille"), 0) << "the trash shows empty";
        TheExplorer()->Cancel();
      }),
  });
  SetAlertsAllowed(false);
}

// The tables page's preview: a field's name and type (an alpha with its length), a table's fields.
TEST_F(ExplorerWindowTest, TheTablesPagePreviewsAFieldsTypeAndATablesFields) {
  int16_t field = 0;
  ASSERT_EQ(AddFieldToTable(0, 1, 0, reinterpret_cast<const unsigned char*>("\x04" "Name"), kFieldAlpha, 20,
                            kNewFieldFlags, &field), 0);
  ASSERT_EQ(AddFieldToTable(0, 1, 0, reinterpret_cast<const unsigned char*>("\x04" "Born"), kFieldDate, 0,
                            kNewFieldFlags, &field), 0);
  RunExplorer(kPageTables, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      ClickLine(2),
      Check([] { EXPECT_EQ(TheExplorer()->GetVariableLongText("explo_preview"), "Name : Alpha 20"); }),
      ClickLine(3),
      Check([] { EXPECT_EQ(TheExplorer()->GetVariableLongText("explo_preview"), "Born : Date"); }),
      ClickLine(1),
      Check([] {
        // The table as the structure window draws it: its box at the margin, its frame dark, a title band,
        // a row per field; nothing left of it.
        DecodedImage image;
        ASSERT_TRUE(PreviewPixels(&image));
        const auto dark = [&](int32_t x, int32_t y) { return Dark(image, x, y); };
        int32_t frameRows = 0, left = 0;
        for (int32_t y = 0; y < image.height; ++y) {
          frameRows += dark(5, y);
          for (int32_t x = 0; x < 5; ++x) left += dark(x, y);
        }
        EXPECT_GT(frameRows, 3 * 12) << "the box's left edge past its title and its two field rows";
        EXPECT_EQ(left, 0) << "nothing left of the margin";
        TheExplorer()->Cancel();
      }),
  });
}

// The methods page's New: its pop-up's second item opens the web-services wizard, which the shell's
// toolbar hook reaches, over the explorer.
TEST_F(ExplorerWindowTest, TheMethodsPagesNewOpensTheWebServicesWizard) {
  const DesignToolbarServices saved = Installed<DesignToolbarServices>();
  InstallHook<DesignToolbarServices>({.carryOut = CarryOutShellToolbarMessage});
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() == kPageMethods; },
      ClickLine(2),
      [] { return TheExplorer()->IsObjectEnabled("btNewMethod"); },
      ChooseNew(2, "btNewMethod"),
      // The wizard's dialog in front: the form of its services list.
      [] {
        DialogContext* context = GetWindowDialogContext(TbFrontWindow());
        VDialQ9* dialog = context ? VDialQ9::GetBoundObject(context) : nullptr;
        auto* form = dialog && dialog != TheExplorer() ? static_cast<VFormContext*>(dialog->GetContext()->form) : nullptr;
        if (!form || !form->FindFormObjectByVariable("hlSoapWebServiceDetails")) return false;
        EXPECT_EQ(TheExplorer()->GetVariableLong("popup_value"), 2);
        dialog->Cancel();
        return true;
      },
      [] { return TbFrontWindow() == TheExplorer()->GetNativeWindow(); },
      Check([] { TheExplorer()->Cancel(); }),
  });
  InstallHook<DesignToolbarServices>(saved);
}

// The explorer's field and form lines dragged by the mouse onto the layout window: the field of the
// tables page becomes a field object bound to it, a form of another table of the forms page a subform
// showing it as its list form, each with its top-left corner where the mouse was released.
// The mouse moved along a path while a drag waits for it, once the press was taken from the queue; the
// button released after the last point.
class DragPath {
 public:
  explicit DragPath(std::deque<DisplayPoint> path) : fPath(std::move(path)) {
    EXPECT_EQ(pipe(fPipe), 0);
    EXPECT_EQ(write(fPipe[1], "x", 1), 1);  // always readable: every wait runs the next step
    HostWatchDescriptor(fPipe[0], POLLIN, &DragPath::Step, this);
  }
  ~DragPath() {
    if (fWatching) HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }
  DragPath(const DragPath&) = delete;
  DragPath& operator=(const DragPath&) = delete;

 private:
  static void Step(int, short, void* data) {
    auto* self = static_cast<DragPath*>(data);
    if (DisplayPendingInputCount() > 0 || TbEventAvail(kTbMouseDownMask, nullptr)) return;
    if (self->fPath.empty()) {
      DisplayInjectMouseUp(DisplayGetMouse());
      HostUnwatchDescriptor(self->fPipe[0]);
      self->fWatching = false;
      return;
    }
    DisplayMoveMouse(self->fPath.front());
    self->fPath.pop_front();
  }
  std::deque<DisplayPoint> fPath;
  int fPipe[2] = {-1, -1};
  bool fWatching = true;
};

class ExplorerLayoutDropTest : public ExplorerFormsTest {
 protected:
  void TearDown() override {
    dragInput.reset();
    ExplorerFormsTest::TearDown();
  }
  void SetUp() override {
    ExplorerFormsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(AddFieldToTable(0, 1, 0, reinterpret_cast<const unsigned char*>("\x04" "Name"), kFieldAlpha, 20,
                              kNewFieldFlags, &name), 0);
    int16_t orders = 0;
    ASSERT_EQ(AddTableResources(0, reinterpret_cast<const unsigned char*>("\x06" "Orders"), false, true, 300, 10,
                                &orders), 0);
    ASSERT_EQ(orders, 2);
    int16_t list = 0;
    std::memcpy(&list, *GetTableDescriptor(2) + kDescriptorFieldListNumber, 2);
    ASSERT_NE(list, 0);
    ASSERT_TRUE(StoreTableFormList(list, {FormEntry("Lines", 79)}));
    TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
    ASSERT_TRUE(StoreForm(79, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
    SetDescriptorFieldList(GetTableDescriptor(2), GetPseudoResource(kTableFormListType, list, false));
    // Customers' Listing in the chunked layout, which holds every kind of object, empty.
    const StoredFormBytes f(false);
    const std::string empty = f.Group("LAYO", f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) + f.Chunk("PAGE", f.W(1)));
    ASSERT_TRUE(StoreForm(78, std::vector<uint8_t>(empty.begin(), empty.end())));
    ReleaseGroupMgr();
  }
  // The first line of the current list with that text, expanded; 0 for none.
  static int32_t ExpandLine(const std::string& text) {
    HierList* list = TheExplorer()->CurrentList();
    UpdateHierListLines(list);
    for (int32_t line = 1; line <= list->lineCount; ++line) {
      if (LineText(list, line) != text) continue;
      SetHierListItemExpanded(GetHierListLineItem(list, line), list, true);
      MarkHierListChanged(list);
      UpdateHierListLines(list);
      return line;
    }
    return 0;
  }
  // A point of the layout window's view, on the screen, that no other window covers, and its form point.
  static bool FreePointOfTheForm(int16_t across, DisplayPoint* global, TbPoint* form) {
    LayoutEditor* editor = CurrentLayoutEditor();
    TbWindowPtr window = LayoutEditorWindow();
    if (!editor || !window) return false;
    const TbRect view = editor->viewRect;
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    bool found = false;
    for (int16_t v = int16_t(view.top + 20); v < view.bottom - 20 && !found; v = int16_t(v + 10))
      for (int16_t h = int16_t(view.left + across); h < view.right - 40 && !found; h = int16_t(h + 10)) {
        TbPoint p{v, h};
        const TbPoint at = editor->WindowToFormPoint(p);
        TbLocalToGlobal(&p);
        TbWindowPtr under = nullptr;
        if (TbFindWindow(p, &under) != kTbInContent || under != window || editor->ObjectAt(at)) continue;
        *global = DisplayPoint{p.v, p.h};
        *form = at;
        found = true;
      }
    TbSetPort(saved);
    return found;
  }
  // The line pressed and dragged in steps to the point, released there.
  static void DragLine(int32_t line, DisplayPoint to) {
    HierList* list = TheExplorer()->CurrentList();
    TbRect row{}, content{};
    ASSERT_TRUE(GetHierListLineGeometry(list, line, &row, nullptr));
    TbGetWindowContentRect(TheExplorer()->GetNativeWindow(), &content);
    const DisplayPoint from{int16_t(content.top + (row.top + row.bottom) / 2), int16_t(content.left + row.left + 40)};
    // The moves come while the drag waits for the mouse, the release after the last.
    std::deque<DisplayPoint> path;
    for (int step = 1; step <= 8; ++step)
      path.push_back(DisplayPoint{int16_t(from.v + (to.v - from.v) * step / 8), int16_t(from.h + (to.h - from.h) * step / 8)});
    for (int still = 0; still < 8; ++still) path.push_back(to);
    dragInput = std::make_unique<DragPath>(std::move(path));
    DisplayInjectMouseDown(from);
  }
  static inline std::unique_ptr<DragPath> dragInput;
  template <class Kind>
  static Kind* Placed(std::function<bool(const Kind&)> wanted) {
    LayoutEditor* editor = CurrentLayoutEditor();
    for (LayoutObject* o = editor ? editor->GetLayoutObjectAt(-1) : nullptr; o; o = o->next)
      if (auto* k = dynamic_cast<Kind*>(o); k && k->selected && wanted(*k)) return k;
    return nullptr;
  }

  int16_t name = 0;
};

TEST_F(ExplorerLayoutDropTest, AFieldAndAFormOfAnotherTableDraggedFromTheExplorerArePlacedOnTheForm) {
  // The explorer at its form's own place, whatever other tests left kept for it, leaves part of the form free.
  KeptDialogPlace kept("Explorer");
  kept.Forget();
  static DisplayPoint to;
  static TbPoint at;
  static int16_t field;
  field = name;
  RunExplorer(kPageForms, {
      [] { return TheExplorer()->Page() != 0; },
      ExpandFirstLine(),
      ClickLine(3, 2),
      [] { return CurrentLayoutEditor() != nullptr; },
      Check([] {
        TheExplorer()->BringToFront();
        TheExplorer()->SwitchExplorerPage(kPageTables, false);
      }),
      Check([] { ASSERT_EQ(ExpandLine("Customers"), 1); }),
      Check([] {
        ASSERT_TRUE(FreePointOfTheForm(10, &to, &at)) << "the explorer covers the whole form";
        DragLine(2, to);
      }),
      [] { return Placed<FieldObject>([](const FieldObject& f) { return f.fieldNumber == field && f.bounds.left == at.h; }) != nullptr; },
      Check([] {
        const FieldObject* placed = Placed<FieldObject>([](const FieldObject& f) { return f.fieldNumber == field && f.bounds.left == at.h; });
        EXPECT_EQ(placed->tableNumber, 1);
        EXPECT_EQ(placed->bounds.top, at.v);
        EXPECT_EQ(placed->bounds.left, at.h);
        EXPECT_TRUE(placed->selected);
        TheExplorer()->BringToFront();
        TheExplorer()->SwitchExplorerPage(kPageForms, false);
      }),
      Check([] {
        const int32_t orders = ExpandLine("Orders");
        ASSERT_GT(orders, 0);
        ASSERT_EQ(LineText(TheExplorer()->CurrentList(), orders + 1), "[Orders]Lines");
      }),
      Check([] {
        ASSERT_TRUE(FreePointOfTheForm(10, &to, &at));
        HierList* list = TheExplorer()->CurrentList();
        for (int32_t line = 1; line <= list->lineCount; ++line)
          if (LineText(list, line) == "[Orders]Lines") DragLine(line, to);
      }),
      [] { return Placed<SubFormObject>([](const SubFormObject& f) { return f.bounds.top == at.v && f.bounds.left == at.h; }) != nullptr; },
      Check([] {
        const SubFormObject* subform = Placed<SubFormObject>([](const SubFormObject& f) { return f.bounds.top == at.v && f.bounds.left == at.h; });
        EXPECT_EQ(subform->tableNumber, -2);
        EXPECT_EQ(subform->listFormName, "Lines");
        EXPECT_EQ(subform->detailFormName, "");
        EXPECT_EQ(subform->bounds.top, at.v);
        EXPECT_EQ(subform->bounds.left, at.h);
        TheExplorer()->Cancel();
      }),
  });
}

}  // namespace
