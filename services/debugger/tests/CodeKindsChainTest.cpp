// Every kind of code a process runs stops in the debugger under its own name and picture: a form's
// method, an object's method, a table's trigger and a database method, each run as the program runs
// it and stopped by the trace command; a database method also titles the window.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "language/core/CodeDescriptors.h"
#include "language/core/FormServices.h"
#include "language/core/MethodCodeServices.h"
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

class CodeKindsChain : public DebuggerFixture {
 protected:
  void SetUp() override {
    DebuggerFixture::SetUp();
    // Each stops at its third line: the trace command asks for a stop before the next line.
    for (int16_t code : {501, 502, 503, 504}) AddCode(code, AssembleMethod({"a:=1", "#157", "b:=2", "done:=1"}));
    AddMethod(12, "caller", {"a:=1"});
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
    fSavedForms = Installed<FormServices>();
    FormServices forms2 = fSavedForms;
    forms2.describeFormCode = DescribeShownForm;
    InstallHook<FormServices>(forms2);
  }
  void TearDown() override {
    InstallHook<FormServices>(fSavedForms);
    ClearDescriptorArray();
    DisposeMemHandle(fCustomers);
    DebuggerFixture::TearDown();
  }
  static void Name(uint8_t* at, const std::string& name) {
    at[0] = uint8_t(name.size());
    std::memcpy(at + 1, name.data(), name.size());
  }
  // Runs the method of that number in the form context, as a form's event runs it.
  static void RunFormCode(int16_t method, ShownForm* form) {
    int16_t count = 0;
    int32_t header[2] = {0, 0};
    TbHandle code = LoadMethodCode(method, &count, header);
    RunObjectMethod(code, count, form, 1, 0, nullptr, method);
    DisposeHandleArray(&code, &count);
  }

  static constexpr int16_t kStartupKind = 9;  // the backup's start-up method
  TbHandle fCustomers = nullptr;
  FormServices fSavedForms{};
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
  };
  const Case cases[] = {
      {"form method", [&] { RunFormCode(501, &form); }, "Customers: Input", kCodeDescTagForm},
      {"object method", [&] { RunFormCode(502, &object); }, "Customers: Input: bOK", kCodeDescTagObject},
      {"form of no table", [&] { RunFormCode(501, &dialog); }, ": ??", kCodeDescTagForm},
      {"object method in a dialog's own variables",
       [&] {
         uint8_t saved[3] = {0, 0, 0};
         SaveVariableScopeFlags(saved, 0, 1, 0);
         RunFormCode(502, &object);
         RestoreVariableScopeFlags(saved);
       },
       ": ??: bOK", kCodeDescTagObject},
      {"trigger", [] { Installed<EngineLanguageServices>().runTableTrigger(1, 1); }, "Trigger of Customers",
       kCodeDescTagPlain},
      {"database method",
       [] {
         MethodInvocation method;
         ASSERT_TRUE(method.SelectDatabaseMethod(kStartupKind));
         MethodArgumentList arguments(1);
         method.RunMethod(arguments);
       },
       "Backup Start-up Method", kCodeDescTagPlain},
      {"database method run by its number", [] { RunProjectMethod(504, 0, nullptr); }, "Backup Start-up Method",
       kCodeDescTagPlain},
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
    Command('r');
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    EXPECT_EQ(outcome.values["done"], "1") << "the code ran to its end";
  }
}

}  // namespace
