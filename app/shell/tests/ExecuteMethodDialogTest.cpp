// The execute-method dialog, chosen from the client's File menu in a language process on the
// headless screen: the methods listed by name without the hidden one, the one clicked run by
// Execute, and nothing run when the dialog is cancelled; it opens where its user left it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/ExecuteMethodDialog.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StoredResources.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"

namespace {

// Stored in the attributes byte of a method's list entry; the dialog's list is expected to leave
// out a method that carries it.
constexpr uint8_t kHidden = 1;

struct Method {
  const char* name;
  int16_t code;
  uint8_t attributes;
  const char* line;
};
// Stored out of alphabetical order, so the listing shows that the dialog sorts: Zeta is the first
// entry here but row 2 on the screen, after Alpha. Each method assigns its own name to <>vRan,
// which tells the tests which one ran.
const Method kMethods[] = {{"Zeta", 91, 0, "<>vRan:=\"Zeta\""},
                           {"Alpha", 92, 0, "<>vRan:=\"Alpha\""},
                           {"Secret", 93, kHidden, "<>vRan:=\"Secret\""}};

// Reads the interprocess variable the test methods write, which is visible whichever process ran
// the method. A value that is not text gives an empty string, the same answer as when nothing ran.
std::string Ran() {
  static const unsigned char kName[] = "\x06<>vRan";
  LangValue value;
  GetNamedVariable(kScopeInterprocess, kName, value, 0);
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  return LangValueText(value, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                               : std::string();
}

class ExecuteMethodDialogTest : public LanguageProcessFixture {
 protected:
  static void SetUpTestSuite() {
    // The application services are saved around the preparation and installed again after it, so
    // the tests run with the ones that were there before.
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ASSERT_GT(structure.File(), 0);
    // Zero-filled, so bytes not written below stay 0. In an entry, byte 0 is the name's length,
    // the name follows from byte 1, the code number is at 32 and the attributes at 34. For Zeta,
    // the first entry, that is 4 at byte 0 and 91 at byte 32.
    std::vector<uint8_t> list(std::size(kMethods) * kMethodEntrySize, 0);
    for (size_t i = 0; i < std::size(kMethods); ++i) {
      const Method& m = kMethods[i];
      const size_t at = i * kMethodEntrySize;
      list[at] = uint8_t(std::strlen(m.name));
      std::memcpy(&list[at + 1], m.name, list[at]);
      std::memcpy(&list[at + 32], &m.code, 2);
      list[at + 34] = m.attributes;
      const std::vector<uint8_t> code = AssembleMethod({m.line});
      // The code is stored under the same number as the list entry holds; that number is the link
      // between a method's name and its code.
      ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), m.code, 0));
    }
    ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0));
    // Has to follow the writing of the list resource, so that the names loaded are those of this
    // test.
    LoadMethodNameList();
    // What an earlier test's method left.
    LangValue none;
    // Without this reset a "Zeta" from an earlier test would let a later one pass with no method
    // run, and the cancelled case would fail.
    none.tag = kLangShortString;
    none.string[0] = 0;
    static const unsigned char kName[] = "\x06<>vRan";
    SetNamedVariable(kScopeInterprocess, kName, none, 0);
    ClearModalDialogScreen();
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }

  using Step = std::function<bool()>;
  // Chooses the menu item in a spawned process and plays the steps while running scheduler passes.
  // A step that returns false is tried again on a later pass; one that returns true gives way to
  // the next. The last step has to close the dialog, or the loop runs to its 20-second limit and
  // the expectations fail.
  void ChooseExecuteMethod(std::vector<Step> steps) {
    const int16_t n = Spawn([](LanguageTask*) {
      // The menu choice is packed in one long: the menu's number in the high 16 bits, the item in
      // the low 16.
      DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationExecuteMethodItem);
    });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      // A step waits until the dialog is open and the injected input and posted events are used
      // up, so it sees the effect of the step before. Dialog() is tested before the step is called
      // because the steps dereference it.
      if (next < steps.size() && Dialog() && DisplayPendingInputCount() == 0 &&
          !TbEventAvail(kTbEveryEvent, nullptr) && steps[next]())
        ++next;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the dialog did not close; steps done: " << next;
    EXPECT_EQ(next, steps.size());
  }
  static DialogContext* Dialog() { return OpenExecuteMethodDialog(); }
  static HierList* List() { return HierListFromReference(uint32_t(GetDialogVariableLong(Dialog(), "listeProc"))); }
  // Finds the object when the step runs, not when the list of steps is built, as the dialog does
  // not exist yet at that point. An object not found means another try.
  static Step Click(const char* variable) {
    return [variable] {
      VFormObject* object = static_cast<VFormContext*>(Dialog()->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  // Lines count from 1 in the order shown. Until the list is laid out it has no line height or no
  // geometry for the row, and the step reports false so that it is tried again.
  static Step ClickRow(int32_t line) {
    return [line] {
      TbRect row{};
      HierList* list = List();
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      InjectClickInFrontWindow(row);
      return true;
    };
  }
  // Follows the items from the first through their next links; an item is a handle, so it is
  // dereferenced once to reach its record. It returns true even when the names differ, so the
  // remaining steps still close the dialog.
  static Step CheckListed(const std::vector<std::string>& names) {
    return [names] {
      std::vector<std::string> shown;
      for (HierItem item = List() ? List()->firstItem : nullptr; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
        unsigned char text[256] = {0};
        GetHierListItemText(item, text);
        shown.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
      }
      EXPECT_EQ(shown, names);
      return true;
    };
  }

  TemporaryStructure structure;
  VSystem fSystem;
};

TEST_F(ExecuteMethodDialogTest, ListsTheMethodsByNameAndRunsTheOneClicked) {
  // Row 2 is Zeta because the hidden Secret takes no row.
  ChooseExecuteMethod({CheckListed({"Alpha", "Zeta"}), ClickRow(2), Click("bex")});
  EXPECT_EQ(Ran(), "Zeta");
}

// Where to run: here or on the server, and no client without a server; a new process only here.
TEST_F(ExecuteMethodDialogTest, RunsTheMethodInANewProcessWhenAsked) {
  ChooseExecuteMethod({[] {
                         EXPECT_EQ(GetDialogArraySize(Dialog(), "vClientsLists"), 2) << "here and on the server";
                         EXPECT_EQ(GetDialogArraySelection(Dialog(), "vClientsLists"), 1);
                         return true;
                       },
                       ClickRow(2), Click("cbnewprocess"), Click("bex")});
  EXPECT_EQ(CurrentAppShellState().methodProcesses, 1) << "a process of its own, \"P_1\"";
  // The new process may still be at work when the dialog's own process has ended, so the result is
  // waited for instead of read at once.
  ASSERT_TRUE(Pass([] { return Ran() == "Zeta"; }));
}

TEST_F(ExecuteMethodDialogTest, TheDialogOpensWhereItsUserLeftItAndOnTheScreen) {
  // Static, so that the step, which captures nothing, can fill it and the test can read it after
  // each run.
  static TbPoint shown;
  const auto where = [] {
    TbWindowPtr window = DialogWindow(Dialog());
    if (!window) return false;
    // The port's corner is in the window's own coordinates and is converted to the screen's, the
    // ones the window is moved in and its place is kept in.
    shown = TbPoint{window->port.portRect.top, window->port.portRect.left};
    TbPortLocalToGlobal(&window->port, &shown);
    return true;
  };
  ChooseExecuteMethod({where, [] {
                         // The horizontal position comes first: 130 is the left edge and 90 the
                         // top, as the kept rectangle shows below.
                         TbMoveWindow(DialogWindow(Dialog()), 130, 90, false);
                         return true;
                       },
                       Click("bCancel")});
  const TbPoint first = shown;
  TbRect kept{};
  ReadUserRect(TbFourCC("rex1"), &kept);
  EXPECT_EQ(kept.left, 130);
  EXPECT_EQ(kept.top, 90);
  ChooseExecuteMethod({where, Click("bCancel")});
  EXPECT_EQ(shown.h, 130) << "first shown at " << first.h;
  EXPECT_EQ(shown.v, 90);
  // A place off the screen (another, larger screen's) is brought back onto this one.
  const TbRect far{9000, 9000, 9200, 9300};
  // Overwrites the place kept by the run before, so the next opening starts from a position beyond
  // the screen.
  ASSERT_EQ(WriteResourceData(TbFourCC("rex1"), UserResourceId(), &far, int32_t(sizeof far), true), 0);
  ChooseExecuteMethod({where, Click("bCancel")});
  const DisplayRect screen = DisplayGetScreenBounds();
  // The window's corner must lie more than 40 pixels inside the right edge and more than 20 above
  // the bottom, so a part of the window can be seen.
  EXPECT_LT(shown.h, screen.right - 40);
  EXPECT_LT(shown.v, screen.bottom - 20);
}

TEST_F(ExecuteMethodDialogTest, CancelledRunsNothing) {
  // Alpha is selected before cancelling, so a method run by mistake would leave "Alpha" in the
  // variable.
  ChooseExecuteMethod({ClickRow(1), Click("bCancel")});
  EXPECT_EQ(Ran(), "");
}

}  // namespace

namespace {

// What the method editor asks of the design process: 'EXND' runs the method at the position in the
// process that receives the message, before the message's handling ends; 'EXEN' in a process of its
// own (counted among the method processes); another message is not a run.
TEST_F(ExecuteMethodDialogTest, TheRunMessagesRunTheMethodAtTheirPositionHereOrInANewProcess) {
  // Looks up by code number, 91 being Zeta; the messages carry the position found, and 0 would
  // mean there is none.
  const uint16_t position = uint16_t(FindMethodPosition(91));
  ASSERT_GT(position, 0);
  const struct {
    uint32_t message;
    bool run;
    bool here;
  } kCases[] = {{TbFourCC("EXND"), true, true}, {TbFourCC("EXEN"), true, false}, {TbFourCC("COMP"), false, false}};
  for (const auto& c : kCases) {
    LangValue none;
    none.tag = kLangShortString;
    none.string[0] = 0;
    static const unsigned char kName[] = "\x06<>vRan";
    // Emptied for each case: otherwise the "Zeta" left by 'EXND' would satisfy the check for
    // 'EXEN'.
    SetNamedVariable(kScopeInterprocess, kName, none, 0);
    const int32_t processes = CurrentAppShellState().methodProcesses;
    bool handled = false;
    std::string ranAtOnce;
    const int16_t n = Spawn([&](LanguageTask*) {
      handled = RunMethodMessage(c.message, position);
      // Read in the same process directly after the call, which is how a run completed within the
      // message is told from one still to come.
      ranAtOnce = Ran();
    });
    ASSERT_GT(n, 0);
    ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }));
    EXPECT_EQ(handled, c.run);
    if (c.here) {
      EXPECT_EQ(ranAtOnce, "Zeta") << "in the receiving process, before the message was done";
    }
    // The count is compared with the one taken before the message: 'EXND' and 'COMP' leave it as
    // it was, 'EXEN' adds 1.
    EXPECT_EQ(CurrentAppShellState().methodProcesses, processes + (c.run && !c.here ? 1 : 0));
    if (c.run) {
      EXPECT_TRUE(Pass([] { return Ran() == "Zeta"; }));
    }
  }
}

// An error the last method left (its dialog's Edit or close box keeps it) does not stop the next
// method the user runs in the same process before its first line.
TEST_F(ExecuteMethodDialogTest, AnErrorLeftByTheLastMethodDoesNotStopTheNextRun) {
  const uint16_t position = uint16_t(FindMethodPosition(92));
  ASSERT_GT(position, 0);
  std::string ran;
  // Starts at -1, so the 0 expected at the end can come only from the process having read the
  // error after the run.
  int16_t left = -1;
  const int16_t n = Spawn([&](LanguageTask*) {
    // Set inside the spawned process, the one that then handles the message, so the method starts
    // with an error already pending.
    PendingRuntimeError() = 20;
    RunMethodMessage(TbFourCC("EXND"), position);
    ran = Ran();
    left = PendingRuntimeError();
  });
  ASSERT_GT(n, 0);
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(ran, "Alpha");
  EXPECT_EQ(left, 0);
}

}  // namespace
