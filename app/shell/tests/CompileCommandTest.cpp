// Design > Compile, chosen in a language process on the headless screen: the structure compiled by
// the compiler library, its errors listed in the compiler's window under their method, a double
// click on a message opening the method at its line through the method editor's hook; a clean
// compile's result in the message window, whose button opens the compiler's window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/ApplicationWindowKinds.h"
#include "app/shell/CompilerCommands.h"
#include "app/shell/IconToolBar.h"
#include "app/shell/UserModeWindow.h"
#include "design/methods/CompilerWindow.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "language/core/CompiledState.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CompilerBinding.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogPositions.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"

namespace {

// What the last call of the recording hook was given. The zeros are the reset state: the helper
// numbers methods from 1, so a method of 0 after a step means that nothing was opened.
struct Opened {
  int16_t method = 0;
  int32_t line = 0;
  std::string message;
};
// A global, since the hook that fills it is a plain function with no access to the fixture. It is
// reset before each test, and before each command whose opening is checked, so that an earlier
// opening can't pass for a new one.
Opened gOpened;

// Stands in for the editor's opening of a method at a line and answers true, as if it had opened.
// The message is a Pascal string, its length in byte 0 and its text from byte 1, and must not be
// null.
bool RecordOpening(int16_t method, int32_t line, const unsigned char* message, bool) {
  gOpened = {method, line, std::string(reinterpret_cast<const char*>(message + 1), message[0])};
  return true;
}

// Each test writes a few methods into a temporary structure, starts a command in a language
// process and then runs the scheduler itself, handing clicks and checks to the windows as they
// open. The steps run on the test's side between scheduler passes, so they may look at the windows
// directly.
class CompileCommandTest : public LanguageProcessFixture {
 protected:
  // The application services are kept and installed again around the preparation of the syntax, so
  // that the tests run with the ones that were in place before it.
  static void SetUpTestSuite() {
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ASSERT_GT(structure.File(), 0);
    ClearModalDialogScreen();
    // Points at a member of the fixture, so the teardown has to clear it before the fixture is
    // destroyed.
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
    gOpened = {};
    editor = Installed<MethodEditorServices>();
    // A copy of the installed table with one entry changed: the editor's other services keep
    // working, which the tests that open a real editor need.
    MethodEditorServices recording = editor;
    recording.openMethodAtLine = RecordOpening;
    InstallHook<MethodEditorServices>(recording);
    // The windows open at their forms' places, whatever an earlier run left in the preferences.
    positions = Installed<DialogPreferenceServices>();
    // The opening answers -1 in place of a preferences file and the closing does nothing.
    InstallHook<DialogPreferenceServices>(
        {.openPreferences = [] { return int16_t(-1); }, .closePreferences = [](int16_t) {}});
  }
  void TearDown() override {
    InstallHook<MethodEditorServices>(editor);
    InstallHook<DialogPreferenceServices>(positions);
    SetAlertsAllowed(false);
    // The processes end first: a message window a compile left open closes its dialog as its
    // process ends, over a window the screen's clearing would already have disposed of.
    LanguageProcessFixture::TearDown();
    ClearModalDialogScreen();
    // Cleared after the processes have ended, since their windows may still be closing until then.
    gVSystem = nullptr;
    // The compiler object outlives its windows, and the editor's error commands depend on it, so
    // one test's errors would otherwise still be there in the next.
    DeleteCompiler();
  }

  // Writes the methods as the structure's own, numbered from 1 in the order given, then loads the
  // name list from what was written. In each list entry byte 0 is the name's length, the name
  // follows and the number is at byte 32, so a name may have at most 31 bytes. With Good and
  // Faulty, the second entry holds length 6 and number 2. An ASSERT that fails here leaves this
  // helper but not the test that called it.
  void Methods(const std::vector<std::pair<std::string, std::vector<std::string>>>& methods) {
    std::vector<uint8_t> list(methods.size() * kMethodEntrySize, 0);
    for (size_t i = 0; i < methods.size(); ++i) {
      const int16_t number = int16_t(i + 1);
      const size_t at = i * kMethodEntrySize;
      list[at] = uint8_t(methods[i].first.size());
      std::memcpy(&list[at + 1], methods[i].first.data(), list[at]);
      std::memcpy(&list[at + 32], &number, 2);
      const std::vector<uint8_t> code = AssembleMethod(methods[i].second);
      ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), number, 0));
    }
    // The list is written after the methods' code and before the names are loaded, as the loading
    // has to find it.
    ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0));
    LoadMethodNameList();
  }

  using Step = std::function<bool()>;
  // The menu item chosen in a process of its own, then the steps done, each once the front window
  // (the one given) is open and the input before it has been taken, until every window is closed.
  void Choose(int16_t item, std::vector<std::pair<VDialQ9* (*)(), Step>> steps) {
    // The spawned lambda captures nothing, so the item reaches it through a static, which is still
    // there whenever the process gets to run.
    static int16_t chosen;
    chosen = item;
    Follow(Spawn([](LanguageTask*) { DoUserMenuChoice((int32_t(kDesignMenuId) << 16) | chosen); }), std::move(steps));
  }
  // The steps done as above while process n runs.
  void Follow(int16_t n, std::vector<std::pair<VDialQ9* (*)(), Step>> steps) {
    // A number that is not positive means that no process was started, and there would be nothing
    // to follow.
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    size_t next = 0;
    // The end of the process is not enough to stop: a window it opened can outlast it, so both
    // windows are watched too. The time limit turns a window that nobody closes into a failure
    // instead of an endless loop.
    while ((ProcessIsAlive(n) || OpenCompilerWindow() || OpenCompilerMessageWindow()) &&
           std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      // The order of the conditions matters. The index is checked before the step is read, and the
      // step runs last, once its window is open and the display's input and the event queue are
      // empty, so it sees the effect of the previous click. A step that answers false is tried
      // again on the next pass, so it must not have sent any input by then.
      if (next < steps.size() && IsDialogOpen(steps[next].first()) && DisplayPendingInputCount() == 0 &&
          !TbEventAvail(kTbEveryEvent, nullptr) && steps[next].second())
        ++next;
    }
    EXPECT_FALSE(OpenCompilerWindow() || OpenCompilerMessageWindow()) << "a window stayed open; steps done: " << next;
    // Also catches windows that closed too early, with steps still to do.
    EXPECT_EQ(next, steps.size());
  }
  // Passed to the steps as a function, not as a window: the window does not exist yet when the
  // steps are listed, so it is looked up on each pass.
  static VDialQ9* Compiler() { return OpenCompilerWindow(); }
  // The compiler window must be open, as the result is not checked for null.
  static int16_t Height() {
    int16_t width = 0, height = 0;
    OpenCompilerWindow()->GetWindowSize(&width, &height);
    return height;
  }
  // Carries the height from one step to later ones, whose lambdas capture nothing.
  static inline int16_t gHeight = 0;
  static inline int16_t gMessageProcess = 0;
  static VDialQ9* Message() { return OpenCompilerMessageWindow(); }
  static HierList* List() { return OpenCompilerWindow() ? OpenCompilerWindow()->List() : nullptr; }
  static Step DoubleClickRow(int32_t line) {
    return [line] {
      TbRect row{};
      HierList* list = List();
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      InjectClickInFrontWindow(row);
      InjectClickInFrontWindow(row);
      return true;
    };
  }
  // The object is found and its rectangle read when the step runs, so a click goes to where the
  // object is by then. A variable that no object has makes the step wait until the time limit, and
  // the failure then shows as a count of steps done.
  static Step Click(VDialQ9* (*window)(), const char* variable) {
    return [window, variable] {
      VFormObject* object =
          static_cast<VFormContext*>(window()->GetContext()->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  // Waits until the shown lines equal the expected ones, so a wrong text appears as a step never
  // done and not as a comparison. It also expects an error count of 1, so it suits lists with a
  // single error.
  static Step CheckLines(const std::vector<std::string>& expected) {
    return [expected] {
      std::vector<std::string> shown;
      HierList* list = List();
      // Brings the lines up to date before they are counted and read.
      if (list) UpdateHierListLines(list);
      for (int32_t line = 1; list && line <= list->lineCount; ++line) {
        unsigned char text[256] = {0};
        GetHierListItemText(GetHierListLineItem(list, line), text);
        shown.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
      }
      if (shown != expected) return false;
      EXPECT_EQ(OpenCompilerWindow()->GetVariableLong("vCountErrors"), 1);
      return true;
    };
  }
  // Makes a step of a check that is done once, whatever it finds. An ASSERT that fails inside it
  // ends that check alone; the steps after it still run and close the window.
  static Step Check(std::function<void()> check) {
    return [check] {
      check();
      return true;
    };
  }

  TemporaryStructure structure;
  VSystem fSystem;
  // The services as they were before the test, put back when it ends.
  MethodEditorServices editor{};
  DialogPreferenceServices positions{};
};

TEST_F(CompileCommandTest, ErrorsListUnderTheirMethodAndADoubleClickOpensTheLine) {
  Methods({{"Good", {"$x:=1"}}, {"Faulty", {"$x:=1", "$y:=2", "$x:=\"text\""}}});
  Choose(kDesignCompileItem, {{Compiler, CheckLines({"Faulty", "3: the variable $x is Long integer and here Text"})},
                              {Compiler, DoubleClickRow(2)},
                              {Compiler, Check([] {
                                 EXPECT_FALSE(OpenCompilerWindow()->IsObjectEnabled("bCleanObjects"));
                                 EXPECT_EQ(OpenCompilerWindow()->GetVariableText("vCompilResult"), "")
                                     << "opened after the compile: its result is not the window's";
                               })},
                              {Compiler, Click(Compiler, "bClose")}});
  EXPECT_EQ(gOpened.method, 2);
  EXPECT_EQ(gOpened.line, 3);
  // The compiler is still there after its window has closed, with the result of the last compile.
  ASSERT_NE(GetCompiler(), nullptr);
  EXPECT_FALSE(GetCompiler()->lastSuccess);
}

// One run goes through the whole life of a clean compile: its message, the window opened from
// there, the window grown and shrunk, and the compiled code deleted.
TEST_F(CompileCommandTest, ACleanCompileIsToldInTheMessageWindowWhichOpensTheCompilerWindow) {
  Methods({{"Good", {"$x:=1", "<>done:=$x+1"}}});
  Choose(kDesignCompileItem,
         {{Message, Check([] {
            EXPECT_EQ(OpenCompilerMessageWindow()->GetVariableText("vMsg"), CompilerText(39));
            // Kept before the two further messages, so that the next step can tell a reused window
            // from a newly started one.
            gMessageProcess = TheMethodEditorState().compilerMessageProcess;
            ShowCompilerMessage("second");
            ShowCompilerMessage("third");
          })},
          {Message, Check([] {
             EXPECT_EQ(OpenCompilerMessageWindow()->GetVariableText("vMsg"), "third") << "the one window's text replaced";
             EXPECT_EQ(TheMethodEditorState().compilerMessageProcess, gMessageProcess) << "no second window was started";
           })},
          {Message, Click(Message, "bShowCompilerWindow")},
          {Compiler, Check([] {
             EXPECT_EQ(OpenCompilerMessageWindow(), nullptr);
             EXPECT_TRUE(OpenCompilerWindow()->IsObjectEnabled("bCleanObjects")) << "the structure has compiled code";
             EXPECT_FALSE(OpenCompilerWindow()->IsObjectEnabled("bCompile"));
           })},
          {Compiler, Check([] { gHeight = Height(); })},
          {Compiler, Click(Compiler, "bExpandCompilo")},
          {Compiler, Check([] {
             EXPECT_TRUE(static_cast<ACompilerWindow*>(OpenCompilerWindow())->Expanded());
             EXPECT_EQ(Height(), gHeight + kCompilerWindowGrowth);
           })},
          {Compiler, Click(Compiler, "bExpandCompilo")},
          {Compiler, Check([] { EXPECT_EQ(Height(), gHeight) << "grown and shrunk again"; })},
          {Compiler, Click(Compiler, "bCleanObjects")},
          {Compiler, Check([] {
             EXPECT_FALSE(HasCompiledCode());
             EXPECT_FALSE(OpenCompilerWindow()->IsObjectEnabled("bCleanObjects"));
           })},
          {Compiler, Click(Compiler, "bClose")}});
  // This resource is there after a clean compile, as the last test checks, so its absence shows
  // that the button deleted the stored code and not just the state in memory.
  EXPECT_EQ(Get1PseudoResource(TbFourCC("MX64"), 1), nullptr);
}

// The check is started from the open window, which therefore shows its result text; a window
// opened after a failed compile leaves that text empty.
TEST_F(CompileCommandTest, TheCheckOfTheSyntaxFromTheWindowListsTheErrors) {
  Methods({{"Faulty", {"$x:=1", "$x:=\"text\""}}});
  Choose(kDesignCompilerWindowItem,
         {{Compiler, Click(Compiler, "bCheckSyntax")},
          {Compiler, CheckLines({"Faulty", "2: the variable $x is Long integer and here Text"})},
          {Compiler, Check([] { EXPECT_EQ(OpenCompilerWindow()->GetVariableText("vCompilResult"), CompilerText(42)); })},
          {Compiler, Click(Compiler, "bClose")}});
}

// From an error chosen in the compiler window, the method editor's Next and Previous Error open
// the following and the preceding errors at their lines, across methods, and are disabled past the ends.
TEST_F(CompileCommandTest, TheEditorGoesToTheNextAndThePreviousError) {
  Methods({{"Good", {"$x:=1"}},
           {"Faulty", {"$x:=1", "$y:=1", "$x:=\"a\"", "$y:=\"b\""}},
           {"Other", {"$z:=1", "$z:=\"c\""}}});
  // The double click makes the first error the current one. The window is then closed, so the
  // commands that follow show that the place among the errors outlasts it.
  Choose(kDesignCompileItem, {{Compiler, DoubleClickRow(2)}, {Compiler, Click(Compiler, "bClose")}});
  ASSERT_EQ(gOpened.method, 2);
  ASSERT_EQ(gOpened.line, 3);
  ASSERT_GT(OpenMethodEditor(1), 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The editor opens during later scheduler passes, so it is awaited before its view is asked for.
  while (!(FindMethodEditor(1) && FindMethodEditor(1)->IsOpen()) && std::chrono::steady_clock::now() < limit)
    RunSchedulerPass(true);
  ASSERT_NE(FindMethodEditor(1), nullptr);
  ME_EditorView* view = FindMethodEditor(1)->ActiveView();
  ASSERT_NE(view, nullptr);
  const int32_t next = MenuCommand(kMethodMenu, 5), previous = MenuCommand(kMethodMenu, 6);
  struct Step {
    int32_t command;
    int16_t method;
    int32_t line;
    bool nextAfter, previousAfter;
  };
  EXPECT_FALSE(view->CommandEnabled(previous)) << "the first error has none before it";
  for (const Step& s : {Step{next, 2, 4, true, true}, Step{next, 3, 2, false, true}, Step{previous, 2, 4, true, true},
                        Step{previous, 2, 3, true, false}}) {
    SCOPED_TRACE(s.line);
    ASSERT_TRUE(view->CommandEnabled(s.command));
    // Reset so that a command that opens nothing leaves method 0 and can't pass on the previous
    // opening.
    gOpened = {};
    EXPECT_TRUE(view->DoCommand(s.command));
    EXPECT_EQ(gOpened.method, s.method);
    EXPECT_EQ(gOpened.line, s.line);
    EXPECT_EQ(view->CommandEnabled(next), s.nextAfter);
    EXPECT_EQ(view->CommandEnabled(previous), s.previousAfter);
  }
  // Deleted while the editor is still open: the view has to look for the compiler each time it is
  // asked whether a command is enabled.
  DeleteCompiler();
  EXPECT_FALSE(view->CommandEnabled(next)) << "without a compiler";
  FindMethodEditor(1)->Close(false);
  while (FindMethodEditor(1) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
}

// Going to the next error while the window is open selects that message in the tree; a method with an
// error is drawn bold, its messages plain.
TEST_F(CompileCommandTest, GoingToTheNextErrorSelectsItInTheOpenWindow) {
  Methods({{"Faulty", {"$x:=1", "$y:=1", "$x:=\"a\"", "$y:=\"b\""}}});
  Choose(kDesignCompileItem, {{Compiler, Check([] {
                                 GoToCompilerError(true);
                                 HierItem selected = GetHierListSelectedItem(List());
                                 ASSERT_NE(selected, nullptr);
                                 unsigned char text[256];
                                 GetHierListItemText(selected, text);
                                 EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]).substr(0, 3), "4: ");
                                 // An item is a handle, a pointer to the pointer to its record,
                                 // hence the second dereference before the cast.
                                 EXPECT_EQ(reinterpret_cast<HierListItem*>(*selected)->style, 0);
                                 HierItem method = List()->firstItem;
                                 ASSERT_NE(method, nullptr);
                                 EXPECT_EQ(reinterpret_cast<HierListItem*>(*method)->style, 1);
                               })},
                              {Compiler, Click(Compiler, "bClose")}});
  EXPECT_EQ(gOpened.line, 4);
}

// The design menus' File > Close, chosen while the window is in front, closes it; the window is made
// with the compiler's icon and registered under its kind, whose handler closes it too.
TEST_F(CompileCommandTest, FileCloseAndTheKindsCloseCloseTheWindow) {
  // Built before the window opens, since the window's kind and its handler are looked up in this
  // table; it is cleared again at the end of the test.
  BuildWindowKindTable(false);
  Methods({{"Good", {"$x:=1"}}});
  SCOPED_TRACE("File > Close");
  // No step clicks the close button. The posted choice has to close the window, or the helper
  // reports at its time limit that it stayed open.
  Choose(kDesignCompilerWindowItem,
         {{Compiler, Check([] {
            TbWindowPtr window = OpenCompilerWindow()->GetNativeWindow();
            EXPECT_EQ(GetWindowIcon(window), kCompilerWindowIcon);
            EXPECT_EQ(GetNextWindowIcon(), kDefaultWindowIcon) << "the next window gets the default icon";
            EXPECT_EQ(WindowKindCode(window), kCompilerWindowKind);
            PostToolbarMenuChoice(kCompilerFileMenu, kCompilerCloseItem);
          })}});
  SCOPED_TRACE("the kind's close");
  Choose(kDesignCompilerWindowItem, {{Compiler, Check([] {
                                        TbWindowPtr window = OpenCompilerWindow()->GetNativeWindow();
                                        WindowKindHookProc hook = WindowKindHook(FindEntry(window));
                                        ASSERT_EQ(hook, CompilerWindowEvents);
                                        // Calls the handler directly with code 2, the request to
                                        // close, and expects 1 as its answer; the helper then
                                        // checks that the window has gone.
                                        EXPECT_EQ(hook(window, 0, 2, nullptr, 0), 1);
                                      })}});
  ClearWindowKindTable();
}

// Another choice made while the window is in front is left for the design environment to carry out.
TEST_F(CompileCommandTest, OtherMenuChoicesGoToTheDesignEnvironment) {
  // Static because the hook's lambda captures nothing, and emptied first because it would keep its
  // contents if the test were repeated in the same program.
  static std::vector<int32_t> passed;
  passed.clear();
  const CompilerWindowServices kept = Installed<CompilerWindowServices>();
  CompilerWindowServices recording = kept;
  recording.designMenuChoice = [](int16_t menu, int16_t item) {
    // The menu goes in the upper 16 bits and the item in the lower 16, the same packing that the
    // expected value below uses.
    passed.push_back(int32_t(menu) << 16 | item);
    return true;
  };
  InstallHook<CompilerWindowServices>(recording);
  Methods({{"Good", {"$x:=1"}}});
  Choose(kDesignCompilerWindowItem,
         {{Compiler, Check([] { PostToolbarMenuChoice(kDesignMenuId, kDesignStructureItem); })},
          {Compiler, Check([] { EXPECT_EQ(passed, std::vector<int32_t>{int32_t(kDesignMenuId) << 16 | kDesignStructureItem}); })},
          {Compiler, Click(Compiler, "bClose")}});
  // Put back before the final check, so the recording hook is gone whatever that check finds.
  InstallHook<CompilerWindowServices>(kept);
  EXPECT_EQ(passed.size(), 1u) << "the window's own close is not passed on";
}

TEST_F(CompileCommandTest, WhatAnOpenEditorShowsIsStoredAndCompiled) {
  Methods({{"Good", {"$x:=1"}}});
  ASSERT_GT(OpenMethodEditor(1), 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(FindMethodEditor(1) && FindMethodEditor(1)->IsOpen()) && std::chrono::steady_clock::now() < limit)
    RunSchedulerPass(true);
  MethodEditor* editor = FindMethodEditor(1);
  ASSERT_NE(editor, nullptr);
  // Replaces the method's single line with two; the carriage return separates them.
  editor->Document().ReplaceLines(0, 1, u"$x:=1\r$x:=\"text\"");
  editor->Document().SetDirty(true);  // as typing leaves it
  // The editor's numbers are reals.
  Choose(kDesignCompileItem, {{Compiler, CheckLines({"Good", "2: the variable $x is Real and here Text"})},
                              {Compiler, Click(Compiler, "bClose")}});
  // Looked up again instead of using the earlier pointer, since the editor may have gone while the
  // compile ran.
  if (MethodEditor* open = FindMethodEditor(1)) open->Close(false);
  while (FindMethodEditor(1) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
  EXPECT_EQ(FindMethodEditor(1), nullptr);
}

// What the compiler tells the design process: 1 (also the toolbar's compile button) opens the
// compiler window, the result of a compile or a syntax check is shown in the message window, and
// any other value shows nothing.
TEST_F(CompileCommandTest, TheCompilersMessagesOpenItsWindowOrShowTheResult) {
  Methods({{"Good", {"$x:=1"}}});
  // The value reaches the process through a static. Each process is followed to its end before the
  // next value is set, so none can read a later one.
  static uint16_t value;
  auto told = [this](uint16_t v) {
    value = v;
    return Spawn([](LanguageTask*) { CompilerProcessMessage(value); });
  };
  Follow(told(kCompilerOpenWindowValue), {{Compiler, Click(Compiler, "bClose")}});
  // Each of these values is also the number of the text shown for it, which is why the same number
  // is sent to the process and given to CompilerText.
  for (int16_t result : {kCompilerMessageFullFailed, kCompilerMessageFullDone, kCompilerMessageCheckFailed,
                         kCompilerMessageCheckDone}) {
    SCOPED_TRACE(result);
    static int16_t shown;
    shown = result;
    Follow(told(uint16_t(result)),
           {{Message, Check([] { EXPECT_EQ(OpenCompilerMessageWindow()->GetVariableText("vMsg"), CompilerText(shown)); })},
            {Message, Click(Message, "bShowCompilerWindow")},
            {Compiler, Click(Compiler, "bClose")}});
  }
  for (uint16_t other : {0, 2, 56, 58, 59}) {
    SCOPED_TRACE(other);
    // With no steps, the helper just waits for the process to end; a window that opened by mistake
    // would stay open until the time limit and fail there.
    Follow(told(other), {});
  }
}

TEST_F(CompileCommandTest, ACleanStructureCompilesToNativeCode) {
  Methods({{"Good", {"$x:=1", "<>done:=$x+1"}}});
  // Turned off again after the set-up: nothing here would answer a message window, and the process
  // has to end by itself.
  SetAlertsAllowed(false);
  const int16_t n = Spawn([](LanguageTask*) { EXPECT_TRUE(RunCompileCommand()); });
  ASSERT_GT(n, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
  }
  // Tells a compile that ran out of time from one that ended without storing its code.
  EXPECT_FALSE(ProcessIsAlive(n));
  EXPECT_NE(Get1PseudoResource(TbFourCC("MX64"), 1), nullptr);
}

}  // namespace
