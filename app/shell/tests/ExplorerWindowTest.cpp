// The explorer on the headless screen over a structure of the client's own: the groups page with the
// default groups, a method's preview, its comment kept in the structure, and a double click that opens
// the method in the method editor.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/tests/DesignWindowFixture.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/MethodFromText.h"
#include "design/structure/StructureRecords.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"

namespace {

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
  static Step Check(std::function<void()> check) {
    return [check] {
      check();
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
        EXPECT_EQ(TheExplorer()->GetVariableLongText("explo_preview").substr(0, 19), "Group : All Objects");
        EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bNew"));
      }),
      Check([] { TheExplorer()->Cancel(); }),
  });
}

// A method's preview is its first lines drawn as the editor draws them: its comment in the comments'
// colour, on the screen inside the method pane.
TEST_F(ExplorerWindowTest, AMethodsPreviewDrawsItsLinesInTheirKindsColours) {
  ASSERT_EQ(CreateMethodFromText("Gamma", "If (True)\r` a note of the method\rEnd if\r", false), kMethodMade);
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
      [this] { return FindMethodEditor(alpha) != nullptr; },
      Check([this] {
        EXPECT_EQ(FindMethodEditor(beta), nullptr);
        FindMethodEditor(alpha)->Cancel();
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

TEST_F(ExplorerWindowTest, ADatabaseMethodWithoutCodeGetsItsCodeAndOpensInTheMethodEditor) {
  ASSERT_EQ(DatabaseMethodNumber(1), 0) << "the start-up method has no code yet";
  RunExplorer(kPageMethods, {
      [] { return TheExplorer()->Page() != 0; },
      Check([] {
        HierList* list = TheExplorer()->CurrentList();
        UpdateHierListLines(list);
        SetHierListItemExpanded(GetHierListLineItem(list, 1), list, true);
        MarkHierListChanged(list);
        EXPECT_EQ(LineText(list, 2), "Start-up Method");
      }),
      ClickLine(2),
      Check([] { EXPECT_TRUE(TheExplorer()->IsObjectEnabled("bOpen")); }),
      Click("bOpen"),
      [] { return DatabaseMethodNumber(1) > 0 && FindMethodEditor(DatabaseMethodNumber(1)) != nullptr; },
      Check([] {
        FindMethodEditor(DatabaseMethodNumber(1))->Cancel();
        TheExplorer()->Cancel();
      }),
  });
  EXPECT_GT(DatabaseMethodNumber(1), 0) << "its number kept in the database methods table";
}

}  // namespace
