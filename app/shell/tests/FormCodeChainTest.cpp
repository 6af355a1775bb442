// A form loaded by the forms runtime is known to the debugger by its number: its method and its
// objects' methods, stopped by the trace command, are named in the call chain after the table's
// form, found from the loaded form through the break manager's registry.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/tests/RuntimeExplorerFixture.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/MethodAssembler.h"
#include "services/debugger/AStackView.h"

namespace {

// Runs a form's method and a button's method from a form loaded in a spawned process, and checks
// the name the debugger gives the method that has stopped. SetUp stores the pieces the name is
// built from: table name, descriptor, form list, form and methods. The test then waits for each
// stop, reads the front row of the stack view and lets the code continue to its end. The numbers
// here join those pieces, so each must be the same wherever it is stored.
constexpr int16_t kFormNumber = 1101, kFormMethod = 501, kButtonMethod = 502;

class FormCodeChain : public RuntimeExplorerFixture {
 protected:
  void SetUp() override {
    RuntimeExplorerFixture::SetUp();
    // Each stops at its third line: the trace command asks for a stop before the next line.
    for (int16_t code : {kFormMethod, kButtonMethod}) AddCode(code, AssembleMethod({"a:=1", "#157", "b:=2", "done:=1"}));
    std::vector<uint8_t> names(32, 0);
    Name(names.data(), "Customers");
    Replace(kTableNamesType, 0, names);
    ExtendTableArrays(0);
    // A 6-byte head, whose first byte counts the forms, then one entry of 270 bytes. The entry
    // holds the name at 0, the form number at 32 and the method number at 40, which are bytes 6,
    // 38 and 46 of the block.
    std::vector<uint8_t> forms(6 + 270, 0);
    forms[0] = 1;
    Name(forms.data() + 6, "Input");
    std::memcpy(forms.data() + 6 + 32, &kFormNumber, 2);
    std::memcpy(forms.data() + 6 + 40, &kFormMethod, 2);
    Replace(kFieldListType, 7, forms);
    FormBytes f;
    f.Head(1).Active(2, 70, 10, 90, 90, "bOK", "OK", kButtonMethod, 1u << kEventClicked).End();
    Replace(kFormResourceType, kFormNumber, f.bytes);
    ClearDescriptorArray();
    fCustomers = NewTableDescriptor(1, 1);
    // Must equal the number under which the form list was stored above, since the descriptor
    // refers to the list by it.
    const int16_t formList = 7;
    std::memcpy(*fCustomers + kDescriptorFieldListNumber, &formList, 2);
    SetFieldType(fCustomers, 1, kFieldAlpha);
    SetTableDescriptor(1, fCustomers);
  }
  void TearDown() override {
    ClearDescriptorArray();
    DisposeMemHandle(fCustomers);
    RuntimeExplorerFixture::TearDown();
  }
  // Writes a length byte and then the characters, without a terminator. The caller provides the
  // room: "Input" takes 6 bytes.
  static void Name(uint8_t* at, const std::string& name) {
    at[0] = uint8_t(name.size());
    std::memcpy(at + 1, name.data(), name.size());
  }

  TbHandle fCustomers = nullptr;
};

TEST_F(FormCodeChain, ALoadedFormsMethodsAreNamedAfterTheTablesForm) {
  struct Case {
    const char* what;
    std::function<void(VFormContext&)> run;
    const char* name;
  };
  const Case kCases[] = {
      {"the form's method at its load",
       [](VFormContext& c) {
         // Set before OpenForm, because the load event that runs the method comes during the
         // opening.
         c.GetForm()->methodNumber = kFormMethod;
         c.GetForm()->events = FormEventMask::FromStored(1u << kEventLoad, 0);
         c.OpenForm();
       },
       "Customers: Input"},
      {"an object's method at its click",
       [](VFormContext& c) {
         c.OpenForm();
         for (VFormObject* o : c.CurrentObjects())
           if (o->GetMethodId() == kButtonMethod) o->CallObjectMethod(kEventClicked);
       },
       "Customers: Input: bOK"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Outcome outcome;
    bool loaded = false;
    const std::function<void(VFormContext&)> run = c.run;
    const int16_t n = Spawn([&, run](LanguageTask*) {
      VFormContext context;
      int16_t error = 0;
      if (!context.LoadFormObjects(kFormNumber, 1, &error)) return;
      loaded = true;
      run(context);
      outcome.values["done"] = Read("done");
    });
    ADebugWindow* w = Stopped(n, 3);
    ASSERT_TRUE(loaded);
    ASSERT_NE(w, nullptr) << "the trace command stops the code";
    ASSERT_FALSE(w->GetStackView()->Rows().empty());
    EXPECT_EQ(w->GetStackView()->Rows().front().text, c.name);
    Command('r');
    // The process writes to outcome by reference, so it has to end before outcome is read and goes
    // out of scope.
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    EXPECT_EQ(outcome.values["done"], "1") << "the code ran to its end";
  }
}

}  // namespace
