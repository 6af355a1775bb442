// The formula editor run by typed keys on the headless screen: OK stays unusable while a bracket is
// open and accepts once it is closed, the caller's tokens replaced only then; a cancel leaves them as
// they were; a formula given as text comes back normalised, by a method too (EDIT FORMULA). Over a
// database's structure: its lists of fields and routines, and what a button, a list's double click
// and a theme's pop-up insert at the caret.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "design/methods/FormulaEditor.h"
#include "design/methods/DesignMethodsState.h"
#include "language/core/ACommandEnabler.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/DesignDialogProcedures.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "app/shell/tests/ShellCommandFixture.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "design/methods/LineStream.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

namespace {

class FormulaEditorDialog : public DialogProcessFixture {
 protected:
  static void Type(const char* text) {
    for (const char* p = text; *p; ++p) TbPostEvent(kTbKeyDown, uint8_t(*p));
  }
};

TEST_F(FormulaEditorDialog, OkWaitsForTheClosingParenthesis) {
  RunWithEvents([&] {
    TbHandle tokens = NewLineStream();
    ASSERT_NE(tokens, nullptr);
    Type("(1+2");
    Type("\r");  // refused: the parenthesis is open
    Type(")\r");
    EXPECT_TRUE(EditFormula(0, tokens, 3, true, kFormulaFileType, true));
    EXPECT_EQ(FormulaText(0, tokens), "(1+2)");
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
    TbDisposeHandle(tokens);
  });
}

TEST_F(FormulaEditorDialog, ACancelLeavesTheCallersTokens) {
  RunWithEvents([&] {
    TbHandle tokens = ParseFormulaText(0, "1+1");
    ASSERT_NE(tokens, nullptr);
    const int32_t size = TbGetHandleSize(tokens);
    const std::string before(*tokens, size_t(size));
    Type("*5");
    TbPostEvent(kTbKeyDown, 0x1B);
    EXPECT_FALSE(EditFormula(0, tokens, 3, true, kFormulaFileType, true));
    ASSERT_EQ(TbGetHandleSize(tokens), size);
    EXPECT_EQ(std::string(*tokens, size_t(size)), before);
    TbDisposeHandle(tokens);
  });
}

// On a block of tokens: none given makes one, freed again on a cancel; an accepted one is the caller's.
TEST_F(FormulaEditorDialog, TheTokensEditorMakesTheBlockAndFreesItOnACancel) {
  RunWithEvents([&] {
    TbHandle tokens = nullptr;
    TbPostEvent(kTbKeyDown, 0x1B);
    EXPECT_FALSE(EditFormulaTokens(0, &tokens, 3, true));
    EXPECT_EQ(tokens, nullptr);
    TbFlushEvents(kTbEveryEvent, 0);
    Type("2*3\r");
    EXPECT_TRUE(EditFormulaTokens(0, &tokens, 3, true));
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(FormulaText(0, tokens), "2*3");
    const std::string before(*tokens, size_t(TbGetHandleSize(tokens)));
    Type("+1");
    TbPostEvent(kTbKeyDown, 0x1B);
    EXPECT_FALSE(EditFormulaTokens(0, &tokens, 3, true));
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(std::string(*tokens, size_t(TbGetHandleSize(tokens))), before) << "the block given, as it was";
    TbDisposeHandle(tokens);
  });
}

TEST_F(FormulaEditorDialog, AnAssignmentIsRefusedOnlyWhereTheCallerSaysSo) {
  RunWithEvents([&] {
    for (const int32_t kind : {0, 3}) {
      TbHandle tokens = NewLineStream();
      Type("vA:=1\r");
      TbPostEvent(kTbKeyDown, 0x1B);  // ends the dialog that the Return left open
      const bool accepted = EditFormula(0, tokens, kind, true, kFormulaFileType, true);
      EXPECT_EQ(accepted, kind == 3) << kind;
      TbDisposeHandle(tokens);
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

TEST_F(FormulaEditorDialog, AFormulaTextComesBackNormalised) {
  RunWithEvents([&] {
    const char source[] = "( 1+2 )";
    TbHandle text = TbNewHandle(int32_t(sizeof source - 1));
    std::memcpy(*text, source, sizeof source - 1);
    Type("\r");
    EXPECT_TRUE(EditFormulaText(0, text));
    EXPECT_EQ(std::string(*text, size_t(TbGetHandleSize(text))), "(1+2)");
    TbDisposeHandle(text);
  });
}

class FormulaEditorCommand : public ShellCommandFixture {
 protected:
  void SetUp() override {
    ShellCommandFixture::SetUp();
    SetProgramIsServer(false);  // the editor is the client's; the server's command does nothing
  }
  Outcome RunWithKeys(const std::vector<std::string>& lines, const char* keys) {
    for (const char* p = keys; *p; ++p) TbPostEvent(kTbKeyDown, uint8_t(*p));
    Outcome outcome;
    const int16_t n = SpawnLines(lines, {"t", "got"}, outcome);
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    EXPECT_FALSE(ProcessIsAlive(n)) << "the method did not end";
    return outcome;
  }
};

TEST_F(FormulaEditorCommand, AMethodEditsAFormulaTextAndReadsOk) {
  const struct {
    const char* keys;
    const char* text;
    const char* ok;
  } cases[] = {
      // The formula's text is selected at the opening: what is typed replaces it.
      {"( 1+2 )*2\r", "(1+2)*2", "1"},  // accepted: the variable takes the normalised text
      {"(1+2\r\x1B", "( 1+2 )", "0"},    // refused by the open parenthesis, then cancelled: unchanged
  };
  for (const auto& c : cases) {
    const Outcome o = RunWithKeys({"t:=\"( 1+2 )\"", "%EDIT FORMULA%(t)", "got:=OK"}, c.keys);
    EXPECT_EQ(o.error, 0) << c.keys;
    EXPECT_EQ(o.values.at("t"), c.text) << c.keys;
    EXPECT_EQ(o.values.at("got"), c.ok) << c.keys;
  }
}

// The editor on the table of people, run in a process of its own while the test drives the screen.
class FormulaEditorLists : public FormulaEditorCommand {
 protected:
  void SetUp() override {
    FormulaEditorCommand::SetUp();
    AddMethod(1, "DoubleIt", {"$0:=$1*2"});
    AddMethod(2, "Other", {"$0:=1"});
    LoadMethodNameList();
    GetCommandEnabler()->SetAllowedMethods(PackAllowedMethods({"Double@"}));
    TheDesignMethodsState().formulaListKind = kFieldListWithRelated;
  }
  void TearDown() override {
    GetCommandEnabler()->SetAllowedMethods(nullptr);
    FormulaEditorCommand::TearDown();
  }

  struct Run {
    TbHandle tokens = nullptr;
    ADialEditCalc* dialog = nullptr;
    bool ended = false;
    bool accepted = false;
    std::vector<std::string> fields, routines;
    std::string formula;
  };

  static std::vector<std::string> Texts(HierList* list, bool withChildren) {
    std::vector<std::string> texts;
    for (HierItem item = list->firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
      unsigned char text[256];
      GetHierListItemText(item, text);
      std::string line(reinterpret_cast<char*>(text + 1), text[0]);
      if (withChildren)
        for (HierItem c = GetHierListItemChildren(item); c; c = reinterpret_cast<HierListItem*>(*c)->next) {
          GetHierListItemText(c, text);
          line += std::string(line.find('(') == std::string::npos ? "(" : ",") + std::string(reinterpret_cast<char*>(text + 1), text[0]);
        }
      if (line.find('(') != std::string::npos) line += ")";
      texts.push_back(line);
    }
    return texts;
  }

  void Open(Run& run) {
    run.tokens = NewLineStream();
    ASSERT_NE(run.tokens, nullptr);
    Spawn([&run](LanguageTask*) {
      {
        ADialEditCalc dialog(kPeople, run.tokens, 3, true, kFormulaFileType, true);
        run.dialog = &dialog;
        run.accepted = dialog.DoModal() != 0;
        run.fields = Texts(dialog.FieldList(), true);
        run.routines = Texts(dialog.RoutineList(), false);
        run.dialog = nullptr;
      }
      run.formula = FormulaText(kPeople, run.tokens);
      run.ended = true;
    });
    ASSERT_TRUE(Drive([&] { return run.dialog && run.dialog->FieldList()->laidOut && run.dialog->RoutineList()->laidOut; }))
        << "the editor shows its lists";
  }

  bool Drive(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
      if (done()) return true;
      RunSchedulerPass(true);
    }
    return done();
  }
  // Until the screen's input is taken and the editor has gone through a few more steps.
  void Settle() {
    Drive([] { return DisplayPendingInputCount() == 0; });
    for (int i = 0; i < 50; ++i) RunSchedulerPass(false);
  }

  static DisplayPoint Global(ADialEditCalc* dialog, int16_t v, int16_t h) {
    TbWindowPtr window = GetDialogWindow(dialog->GetContext());
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    TbPoint where{v, h};
    TbLocalToGlobal(&where);
    TbSetPort(saved);
    return DisplayPoint{.v = where.v, .h = where.h};
  }
  static DisplayPoint LineOf(ADialEditCalc* dialog, HierList* list, int32_t line) {
    const int16_t v = int16_t(list->contentRect.top + (line - list->topLine - 1) * list->lineHeight + list->lineHeight / 2);
    return Global(dialog, v, int16_t(list->contentRect.left + 30));
  }
  static int32_t LineWithText(HierList* list, const std::string& text) {
    for (int32_t line = 1; line <= list->lineCount; ++line) {
      unsigned char t[256];
      GetHierListItemText(GetHierListLineItem(list, line), t);
      if (std::string(reinterpret_cast<char*>(t + 1), t[0]) == text) return line;
    }
    return 0;
  }
  static void Click(DisplayPoint at) {
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }
  static void Keys(const char* text) {
    for (const char* p = text; *p; ++p) DisplayInjectKeyDown(uint8_t(*p), 0);
  }
  static void Left() { DisplayInjectKeyDown(28, 0x7B); }
};

TEST_F(FormulaEditorLists, TheListsShowTheTablesFieldsAndWhatAFormulaMayCall) {
  Run run;
  Open(run);
  Keys("\x1B");
  ASSERT_TRUE(Drive([&] { return run.ended; }));
  EXPECT_FALSE(run.accepted);
  EXPECT_EQ(run.fields, (std::vector<std::string>{"Name", "Age", "Salary", "Born", "City(CityName,Population)", "Notes",
                                                   "Active", "Start", "Code"}))
      << "the fields in order, the related table's under the field that relates to it";
  // The themes in the catalogue's order, each only when it holds an enabled command (the statistics
  // hold none), then the one method the enabler lets formulas call.
  EXPECT_EQ(run.routines, (std::vector<std::string>{"Strings", "Numbers", "Date and time", "Trigonometry", "DoubleIt"}));
  EXPECT_EQ(TheDesignMethodsState().formulaListKind, kFieldListWithRelated) << "the editor leaves its list kind";
}

TEST_F(FormulaEditorLists, TheRoutineListByNameHoldsTheEnabledCommandsInNameOrder) {
  HierList list;
  InitHierList(&list, false, 31);
  FillRoutineList(&list, false, 3);
  const std::vector<std::string> names = Texts(&list, false);
  DisposeHierList(&list);
  ASSERT_EQ(names.size(), 18u + 1u) << "the 18 commands of the default list and the allowed method";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end() - 1)) << "commands by name";
  EXPECT_EQ(names.back(), "DoubleIt") << "methods after the commands";
  EXPECT_NE(std::find(names.begin(), names.end(), "SUBSTRING"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "SUM"), names.end()) << "a command the enabler refuses";
}

// The methods follow the commands in the order in which the language compares names (the case of
// letters aside), as the method list's own index is sorted.
TEST_F(FormulaEditorLists, TheMethodsAreListedInTheLanguagesNameOrder) {
  AddMethod(3, "DOUBLEZ", {"$0:=3"});
  AddMethod(4, "doubleA", {"$0:=4"});
  LoadMethodNameList();
  HierList list;
  InitHierList(&list, false, 31);
  FillRoutineList(&list, false, 3);
  std::vector<std::string> names = Texts(&list, false);
  DisposeHierList(&list);
  ASSERT_GE(names.size(), 3u);
  names.erase(names.begin(), names.end() - 3);
  EXPECT_EQ(names, (std::vector<std::string>{"doubleA", "DoubleIt", "DOUBLEZ"}));
}

TEST_F(FormulaEditorLists, ButtonsListsAndThePopUpInsertAtTheCaret) {
  Run run;
  Open(run);
  ADialEditCalc* dialog = run.dialog;
  Keys("(1+2)");
  Left();  // the caret before the closing parenthesis
  Settle();
  // The "*" button: d3 at 124, 108, 144, 148 in the form.
  Click(Global(dialog, 134, 128));
  Settle();
  const int32_t age = LineWithText(dialog->FieldList(), "Age");
  ASSERT_GT(age, 0);
  const DisplayPoint field = LineOf(dialog, dialog->FieldList(), age);
  Click(field);
  Click(field);  // a double click on the field
  Settle();
  Keys("+");
  Settle();
  // A press on a theme pops its commands up: the first of the strings is chosen by the keys.
  const int32_t strings = LineWithText(dialog->RoutineList(), "Strings");
  ASSERT_GT(strings, 0);
  DisplayInjectMouseDown(LineOf(dialog, dialog->RoutineList(), strings));
  for (uint8_t key : {uint8_t(0x1F), uint8_t(0x0D)}) {
    DisplayInjectKeyDown(key, 0);
    DisplayInjectKeyUp(key, 0);
  }
  Settle();
  DisplayInjectMouseUp(LineOf(dialog, dialog->RoutineList(), strings));
  Settle();
  const std::string shown = DialogVariableString(dialog->GetContext(), "vFormula");
  EXPECT_EQ(shown, "(1+2*[People]Age+SUBSTRING)") << "each insertion at the caret, none appended";
  Keys("\x1B");
  ASSERT_TRUE(Drive([&] { return run.ended; }));
}

}  // namespace
