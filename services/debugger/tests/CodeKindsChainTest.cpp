// Every kind of code a process runs stops in the debugger under its own name and picture: a form's
// method, an object's method, a table's trigger and a database method, each run as the program runs
// it and stopped by the trace command; a database method also titles the window. Edit opens each in
// the method editor at the stopped line.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "language/core/CodeDescriptors.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/FormServices.h"
#include "language/core/LanguageDialogServices.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/MethodAssembler.h"
#include "server/engine/EngineLanguageServices.h"
#include "services/debugger/AStackView.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/dialogs/ATreeView.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/FormulaSelection.h"

namespace {

// The forms runtime's answer for a form context, which this program does not link: the form's table
// and the loaded form (registered with its number as the form loader registers it), and the object
// whose method runs.
struct ShownForm {
  FormCodeIdentity identity;
};

bool DescribeShownForm(void* formContext, int16_t, FormCodeIdentity* identity) {
  *identity = static_cast<ShownForm*>(formContext)->identity;
  return true;
}

// The method editor, reduced to the method and line it was asked to open.
int16_t gOpenedMethod = 0;
int32_t gOpenedLine = 0;
bool RecordOpening(int16_t method, int32_t line, const unsigned char*, bool) {
  gOpenedMethod = method;
  gOpenedLine = line;
  return true;
}

class CodeKindsChain : public DebuggerFixture {
 protected:
  void SetUp() override {
    DebuggerFixture::SetUp();
    // Each stops at its third line: the trace command asks for a stop before the next line.
    for (int16_t code : {501, 502, 503, 504}) AddCode(code, AssembleMethod({"a:=1", "#157", "b:=2", "done:=1"}));
    AddCode(505, AssembleMethod({"a:=1", "c:=zzz+1", "done:=1"}));
    AddMethod(12, "caller", {"a:=1"});
    AddMethod(13, "traced", {"a:=1", "#157", "b:=2", "done:=1"});
    std::vector<uint8_t> names(32, 0);
    Name(names.data(), "Customers");
    Replace(kTableNamesType, 0, names);
    ExtendTableArrays(0);
    std::vector<uint8_t> forms(6 + 270, 0);
    forms[0] = 1;
    Name(forms.data() + 6, "Input");
    const int16_t formNumber = 1101, formMethod = 501;
    std::memcpy(forms.data() + 6 + 32, &formNumber, 2);
    std::memcpy(forms.data() + 6 + 40, &formMethod, 2);
    Replace(kFieldListType, 7, forms);
    std::vector<uint8_t> databaseMethods(20, 0);
    const int16_t backupStartup = 504;
    std::memcpy(databaseMethods.data() + 2 * (kStartupKind - 1), &backupStartup, 2);
    Replace(kDatabaseMethodType, 0, databaseMethods);
    ClearDescriptorArray();
    fCustomers = NewTableDescriptor(1, 1);
    const int16_t formList = 7, trigger = 503;
    std::memcpy(*fCustomers + kDescriptorFieldListNumber, &formList, 2);
    std::memcpy(*fCustomers + kDescriptorTriggerMethod, &trigger, 2);
    SetFieldType(fCustomers, 1, kFieldAlpha);
    SetTableDescriptor(1, fCustomers);
    fSavedEditor = Installed<MethodEditorServices>();
    MethodEditorServices editor = fSavedEditor;
    editor.openMethodAtLine = RecordOpening;
    InstallHook<MethodEditorServices>(editor);
    fSavedForms = Installed<FormServices>();
    FormServices forms2 = fSavedForms;
    forms2.describeFormCode = DescribeShownForm;
    InstallHook<FormServices>(forms2);
  }
  void TearDown() override {
    InstallHook<FormServices>(fSavedForms);
    InstallHook<MethodEditorServices>(fSavedEditor);
    ClearDescriptorArray();
    DisposeMemHandle(fCustomers);
    DebuggerFixture::TearDown();
  }
  static void Name(uint8_t* at, const std::string& name) {
    at[0] = uint8_t(name.size());
    std::memcpy(at + 1, name.data(), name.size());
  }
  // Runs the method of that number in the form context, as a form's event runs it, its breakpoints
  // marked in its lines as the forms runtime's kept code has them.
  static void RunFormCode(int16_t method, ShownForm* form) {
    int16_t count = 0;
    int32_t header[2] = {0, 0};
    TbHandle code = LoadMethodCode(method, &count, header);
    DebuggerRegisterMethodCode(method, code);
    RunObjectMethod(code, count, form, 1, 0, nullptr, method);
    DisposeHandleArray(&code, &count);
  }

  static constexpr int16_t kStartupKind = 9;  // the backup's start-up method
  TbHandle fCustomers = nullptr;
  FormServices fSavedForms{};
  MethodEditorServices fSavedEditor{};
};

TEST_F(CodeKindsChain, EachKindOfCodeIsNamedAndPicturedInTheCallChain) {
  ShownForm form;
  form.identity.table = 1;
  form.identity.form = &form;
  TheBreakManager().RegisterForm(1101, &form);
  ShownForm object = form;
  object.identity.object = true;
  Name(object.identity.objectName, "bOK");
  ShownForm dialog;  // a form of no table of the structure
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string name;
    int16_t picture;
    int16_t code;  // the stored method Edit opens
  };
  const Case cases[] = {
      {"form method", [&] { RunFormCode(501, &form); }, "Customers: Input", kCodeDescTagForm, 501},
      {"object method", [&] { RunFormCode(502, &object); }, "Customers: Input: bOK", kCodeDescTagObject, 502},
      {"form of no table", [&] { RunFormCode(501, &dialog); }, ": ??", kCodeDescTagForm, 501},
      {"object method in a dialog's own variables",
       [&] {
         uint8_t saved[3] = {0, 0, 0};
         SaveVariableScopeFlags(saved, 0, 1, 0);
         RunFormCode(502, &object);
         RestoreVariableScopeFlags(saved);
       },
       ": ??: bOK", kCodeDescTagObject, 502},
      {"trigger", [] { Installed<EngineLanguageServices>().runTableTrigger(1, 1); }, "Trigger of Customers",
       kCodeDescTagPlain, 503},
      {"database method",
       [] {
         MethodInvocation method;
         ASSERT_TRUE(method.SelectDatabaseMethod(kStartupKind));
         MethodArgumentList arguments(1);
         method.RunMethod(arguments);
       },
       "Backup Start-up Method", kCodeDescTagPlain, 504},
      {"database method run by its number", [] { RunProjectMethod(504, 0, nullptr); }, "Backup Start-up Method",
       kCodeDescTagPlain, 504},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome;
    const std::function<void()> run = c.run;
    const int16_t n = Spawn([run, &outcome](LanguageTask*) {
      run();
      outcome.values["done"] = Read("done");
    });
    ADebugWindow* w = Stopped(n, 3);
    ASSERT_NE(w, nullptr) << "the trace command stops the code";
    AStackView* calls = w->GetStackView();
    ASSERT_FALSE(calls->Rows().empty());
    const AStackView::Row top = calls->Rows().front();
    EXPECT_EQ(top.text, c.name);
    ATreeViewItemInfo info;
    ASSERT_TRUE(calls->GetTreeView()->GetItemInfo(top.item, &info));
    EXPECT_EQ(info.image, c.picture);
    EXPECT_EQ(w->MethodCaption(), c.name);
    unsigned char title[256] = {0};
    TbGetWTitle(w->GetWindowRecord(), title);
    const std::string shown(reinterpret_cast<const char*>(title + 1), title[0]);
    if (std::string(c.what).rfind("database method", 0) == 0) EXPECT_EQ(shown, "Debugger - Backup Start-up Method");
    else EXPECT_NE(shown.find("Debugger - "), std::string::npos);
    gOpenedMethod = 0;
    gOpenedLine = 0;
    Command('e');
    EXPECT_TRUE(Drive([&] { return gOpenedMethod != 0; })) << "Edit opens the stopped code";
    EXPECT_EQ(gOpenedMethod, c.code);
    EXPECT_EQ(gOpenedLine, 3);
    EXPECT_EQ(ShownDebugWindow(n), w) << "the window stays";
    Command('r');
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    EXPECT_EQ(outcome.values["done"], "1") << "the code ran to its end";
  }
}

// A breakpoint set in the margin of a trigger's code or a form's method is the breakpoint of that
// method: the method editor's gutter shows it and the code stops there when it runs again.
TEST_F(CodeKindsChain, ABreakpointSetInTheMarginOfCodeThatIsNoProjectMethodBelongsToItsMethod) {
  ShownForm form;
  form.identity.table = 1;
  form.identity.form = &form;
  TheBreakManager().RegisterForm(1101, &form);
  struct Case {
    const char* what;
    std::function<void()> run;
    int16_t code;
  };
  const Case cases[] = {
      {"form method", [&] { RunFormCode(501, &form); }, 501},
      {"trigger", [] { Installed<EngineLanguageServices>().runTableTrigger(1, 1); }, 503},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::function<void()> run = c.run;
    int16_t n = Spawn([run](LanguageTask*) { run(); });
    ADebugWindow* w = Stopped(n, 3);
    ASSERT_NE(w, nullptr);
    const TbPoint margin = w->GetCodeView()->PointOfLine(4, true);
    DisplayInjectMouseDown(Global(w, margin), 0);
    DisplayInjectMouseUp(Global(w, margin), 0);
    ASSERT_TRUE(Drive([&] { return w->GetCodeView()->MarkOf(4) > 0; }, 300)) << "the click sets a breakpoint";
    const ABreakDesc* b = TheBreakManager().FindBreakpointAt(c.code, 4);
    ASSERT_NE(b, nullptr) << "it is the breakpoint of the code's method";
    std::vector<int32_t> gutter;
    TheBreakManager().FillLineBreakpoints(c.code, &gutter);
    EXPECT_TRUE(gutter.size() >= 4 && gutter[3] == b->GetSerial()) << "the method editor shows it";
    Command('r');
    w = Stopped(n, 4);
    ASSERT_NE(w, nullptr) << "the running code stops at it";
    Command('r');
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    // Run again, the code stops at its trace and then at the breakpoint.
    n = Spawn([run](LanguageTask*) { run(); });
    ASSERT_NE(Stopped(n, 3), nullptr);
    Command('r');
    w = Stopped(n, 4);
    ASSERT_NE(w, nullptr) << "the breakpoint stops the code run again";
    Command('r');
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    TheBreakManager().ClearBreakpoints();
  }
  TheBreakManager().UnregisterForm(&form);
}

// The runtime-error dialog's Edit opens the code that failed at its line, a form's method or a
// trigger as well as a project method.
TEST_F(CodeKindsChain, TheErrorDialogsEditOpensTheFailingCodeAtItsLine) {
  const LanguageDialogServices saved = Installed<LanguageDialogServices>();
  LanguageDialogServices editing = saved;
  editing.runRuntimeErrorDialog = [](const unsigned char*, const unsigned char*, bool, bool) -> int16_t {
    return kErrorDialogEdit;
  };
  InstallHook<LanguageDialogServices>(editing);
  ShownForm form;
  form.identity.table = 1;
  form.identity.form = &form;
  TheBreakManager().RegisterForm(1101, &form);
  gOpenedMethod = 0;
  gOpenedLine = 0;
  Outcome outcome;
  const int16_t n = Spawn([&form, &outcome](LanguageTask* task) {
    task->interfaceFlag = 1;
    RunFormCode(505, &form);
    outcome.values["done"] = Read("done");
  });
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(gOpenedMethod, 505) << "the form's method opens";
  EXPECT_EQ(gOpenedLine, 2) << "at the line that failed";
  EXPECT_NE(outcome.values["done"], "1") << "Edit stops the method";
  TheBreakManager().UnregisterForm(&form);
  InstallHook<LanguageDialogServices>(saved);
}

// A line of code as a handle, as the runners take it.
TbHandle LineHandle(const std::string& text) {
  const std::vector<uint8_t> bytes = AssembleLine(text);
  TbHandle line = NewMemHandle(int32_t(bytes.size()));
  std::memcpy(*line, bytes.data(), bytes.size());
  return line;
}

// Code that is no method (a formula applied to a table's records, a text run by the language's
// command, a plug-in's call-back) has its own row under the method it calls, which stops there.
TEST_F(CodeKindsChain, CodeThatIsNoMethodHasItsOwnRowUnderTheMethodItCalls) {
  AddMethod(14, "executes", {"#63(\"traced\")", "done:=1"});
  struct Case {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> rows;  // innermost first
    int16_t picture;                // the second row's
  };
  const Case cases[] = {
      {"formula applied to the table's records",
       [] {
         TbHandle formula = LineHandle("M:traced");
         Installed<FormulaSelectionServices>().executeFormula(formula, 1);
         TbDisposeHandle(formula);
       },
       {"traced", "Customers"}, kCodeDescTagPlain},
      {"text run by the language",
       [] {
         bool started = false;
         RunMethodByName(reinterpret_cast<const unsigned char*>("\x08" "executes"), &started);
       },
       {"traced", "Expression", "executes"}, kCodeDescTagContext},
      {"plug-in's call-back",
       [] {
         TbHandle code = LineHandle("M:traced");
         EngineBlock block;
         block.handle = reinterpret_cast<intptr_t>(code);
         DispatchEngineCallBack(kSelExecuteCode, &block);
         TbDisposeHandle(code);
       },
       {"traced", "Expression"}, kCodeDescTagContext},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome;
    const std::function<void()> run = c.run;
    const int16_t n = Spawn([run, &outcome](LanguageTask*) {
      run();
      outcome.values["done"] = Read("done");
    });
    ADebugWindow* w = Stopped(n, 3, "traced");
    ASSERT_NE(w, nullptr) << "the trace command stops the called method";
    AStackView* calls = w->GetStackView();
    std::vector<std::string> rows;
    for (const AStackView::Row& r : calls->Rows())
      if (r.parameter == -1) rows.push_back(r.text);
    EXPECT_EQ(rows, c.rows);
    if (c.rows.back() == "executes") {
      const AStackDesc* outer = StackOfProcess(n) ? StackOfProcess(n)->Entry(0) : nullptr;
      ASSERT_NE(outer, nullptr);
      EXPECT_EQ(outer->code->GetCodeNumber(), 14) << "a method run by its name takes its number when entered";
    }
    if (calls->Rows().size() >= 2) {
      int32_t second = -1;
      for (const AStackView::Row& r : calls->Rows())
        if (r.parameter == -1 && r.text != "traced" && second == -1) second = r.item;
      ATreeViewItemInfo info;
      ASSERT_TRUE(calls->GetTreeView()->GetItemInfo(second, &info));
      EXPECT_EQ(info.image, c.picture);
    }
    Command('r');
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    EXPECT_EQ(outcome.values["done"], "1") << "the code ran to its end";
  }
}

}  // namespace
