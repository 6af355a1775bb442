// A form of a real structure file whose object and form methods are tokenised method code, shown
// in a language process: the methods run for the events their masks ask, in the order of the open
// sequence, the entry, the clicks and the close, and the variables they set are the process's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/FormServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodCodeServices.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/NamedVariables.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kForm = 3, kTable = 1;
constexpr int16_t kNameMethod = 101, kOkMethod = 102, kGiftMethod = 103, kFormMethod = 104;
constexpr uint8_t kEnterable = 0, kButton = 2, kCheckBox = 4;

uint32_t Events(std::initializer_list<int> events) {
  uint32_t mask = 0;
  for (int e : events) mask |= 1u << e;
  return mask;
}

class FormMethodsTest : public FormStructureFixture {
 protected:
  void SetUp() override {
    FormStructureFixture::SetUp();
    // Each method leaves its mark on the trail; an object's mask asks one event, the form's three.
    AddResource(TbFourCC("CCQ9"), kNameMethod, AssembleMethod({"vTrail:=vTrail+\"name=\"+vName+\";\""}));
    AddResource(TbFourCC("CCQ9"), kOkMethod, AssembleMethod({"vTrail:=vTrail+\"ok;\"", "vClicks:=vClicks+1"}));
    AddResource(TbFourCC("CCQ9"), kGiftMethod, AssembleMethod({"vTrail:=vTrail+\"gift;\"", "vGiftSeen:=cGift"}));
    AddResource(TbFourCC("CCQ9"), kFormMethod,
                AssembleMethod({"vTrail:=vTrail+\"form;\"", "vFormRuns:=vFormRuns+1"}));
    FormBytes f;
    f.Head(1)
        .Active(kEnterable, 10, 10, 30, 150, "vName", "", kNameMethod, Events({kEventDataChange}))
        .Active(kCheckBox, 40, 10, 60, 150, "cGift", "Gift", kGiftMethod, Events({kEventClicked}))
        .Active(kButton, 70, 10, 90, 90, "bOK", "OK", kOkMethod, Events({kEventClicked}))
        .End();
    AddResource(kFormResourceType, kForm, f.bytes);
  }
  static std::string Read(const char* name) {
    LangValue value;
    unsigned char buffer[32];
    if (!ReadVariable(nullptr, kScopeProcess, P(name, buffer), value)) return "(none)";
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    if (LangValueText(value, &chars, &length)) return std::string(reinterpret_cast<const char*>(chars), size_t(length));
    double number = 0;
    return LangValueNumber(value, &number) ? std::to_string(int64_t(number)) : "(other)";
  }

  // Loads the form, gives it that method and event set, and opens it; false when it cannot be loaded.
  static bool OpenWithFormMethod(VFormContext& context, int16_t method, uint32_t events) {
    int16_t error = 0;
    if (!context.LoadFormObjects(kForm, kTable, &error)) return false;
    context.GetForm()->methodNumber = method;
    context.GetForm()->events = FormEventMask::FromStored(events, 0);
    context.OpenForm();
    return true;
  }

  // The process's variables as a method of its own leaves them.
  static void StartVariables() {
    RunLinesInProcess({"vTrail:=\"\"", "vName:=\"\"", "vClicks:=0", "vFormRuns:=0", "cGift:=0", "bOK:=0", "vGiftSeen:=0"});
  }

};

TEST_F(FormMethodsTest, ObjectAndFormMethodsRunForTheirEventsInOrderAndSetTheProcesssVariables) {
  std::vector<std::string> values;
  int16_t loadError = -1, methodError = -1, pending = -1;
  RunInProcess([&](LanguageTask*) {
    StartVariables();
    VFormContext context;
    if (!context.LoadFormObjects(kForm, kTable, &loadError)) return;
    loadError = 0;
    context.GetForm()->methodNumber = kFormMethod;
    context.GetForm()->events = FormEventMask::FromStored(Events({kEventLoad, kEventClicked, kEventUnload}), 0);
    context.OpenForm();
    for (char c : std::string("Ann")) context.Key(uint8_t(c), 0);
    context.Key(9, 0);         // Tab: the name is stored, the focus goes on
    context.Click(80, 20, 1);  // OK
    context.Click(50, 20, 1);  // the gift check box
    context.CloseForm();
    methodError = context.GetMethodError();
    pending = PendingRuntimeError();
    for (const char* name : {"vTrail", "vClicks", "vGiftSeen", "vFormRuns", "vName"}) values.push_back(Read(name));
  });
  ASSERT_EQ(loadError, 0);
  EXPECT_EQ(methodError, 0);
  EXPECT_EQ(pending, 0) << "no method stopped on an error";
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], "form;name=Ann;ok;form;gift;form;form;")
      << "load to the form, the name's change once it is left, each click to its object then the form, unload";
  EXPECT_EQ(values[1], "1") << "vClicks";
  EXPECT_EQ(values[2], "1") << "vGiftSeen: the check box's value when its method ran";
  EXPECT_EQ(values[3], "4") << "vFormRuns";
  EXPECT_EQ(values[4], "Ann") << "vName";
}

// Another user's change of the form or its method, seen by the stamps of their resources: the next
// open reads the form again with its new objects, and the next event runs the method's new code.
TEST_F(FormMethodsTest, AFormOrMethodChangedSinceItWasReadIsReadAgain) {
  std::vector<size_t> objects;
  std::string trail;
  RunInProcess([&](LanguageTask*) {
    StartVariables();
    VFormContext context;
    if (!OpenWithFormMethod(context, kFormMethod, Events({kEventLoad}))) return;
    objects.push_back(context.GetForm()->pages[1].size());
    context.OpenForm();  // nothing changed: the same form
    objects.push_back(context.GetForm()->pages[1].size());
    const std::vector<uint8_t> code = AssembleMethod({"vTrail:=vTrail+\"new;\""});
    const uint32_t methodStamp = GetPseudoResourceStamp(TbFourCC("CCQ9"), kFormMethod, true);
    WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), kFormMethod, methodStamp + 60);
    FormBytes f;
    f.Head(1)
        .Active(kEnterable, 10, 10, 30, 150, "vName", "", kNameMethod, Events({kEventDataChange}))
        .Active(kButton, 70, 10, 90, 90, "bOK", "OK", kOkMethod, Events({kEventClicked}))
        .Active(kButton, 100, 10, 120, 90, "bMore", "More", kOkMethod, Events({kEventClicked}))
        .Active(kButton, 130, 10, 150, 90, "bLess", "Less", kOkMethod, Events({kEventClicked}))
        .End();
    const uint32_t formStamp = GetPseudoResourceStamp(kFormResourceType, kForm, true);
    WriteNewPseudoResource(f.bytes.data(), int32_t(f.bytes.size()), kFormResourceType, kForm, formStamp + 60);
    context.OpenForm();
    objects.push_back(context.GetForm()->pages[1].size());
    EXPECT_EQ(context.GetForm()->methodNumber, kFormMethod) << "the form read again keeps its method";
    context.Click(110, 20, 1);  // bMore, an object only the new form has
    trail = Read("vTrail");
  });
  EXPECT_EQ(objects, (std::vector<size_t>{3, 3, 4}));
  EXPECT_EQ(trail.substr(0, 5), "form;") << trail;
  EXPECT_NE(trail.find("new;"), std::string::npos) << "the method's new code: " << trail;
  EXPECT_NE(trail.find("ok;"), std::string::npos) << "the new object's method: " << trail;
}

// A context given another form runs that form's method, not the one it ran before.
TEST_F(FormMethodsTest, AContextGivenAnotherFormRunsThatFormsMethod) {
  constexpr int16_t kOtherMethod = 105;
  AddResource(TbFourCC("CCQ9"), kOtherMethod, AssembleMethod({"vTrail:=vTrail+\"other;\""}));
  std::string trail;
  RunInProcess([&](LanguageTask*) {
    StartVariables();
    VFormContext context;
    if (!OpenWithFormMethod(context, kFormMethod, Events({kEventLoad}))) return;
    if (!OpenWithFormMethod(context, kOtherMethod, Events({kEventLoad}))) return;
    trail = Read("vTrail");
  });
  EXPECT_EQ(trail, "form;other;");
}

// A form whose method code is missing still opens and runs its objects' methods; the error is kept.
TEST_F(FormMethodsTest, AFormWhoseMethodIsMissingOpensWithTheErrorKept) {
  int16_t methodError = 0;
  std::string trail;
  RunInProcess([&](LanguageTask*) {
    StartVariables();
    VFormContext context;
    if (!OpenWithFormMethod(context, 999, Events({kEventLoad, kEventClicked}))) return;
    context.Click(80, 20, 1);
    methodError = context.GetMethodError();
    trail = Read("vTrail");
  });
  EXPECT_NE(methodError, 0);
  EXPECT_EQ(trail, "ok;");
}

// An object method's result: what it leaves in $0, as a long, answers the events that have one;
// the load, the accept step and the unload run it without one.
TEST_F(FormMethodsTest, AnObjectMethodsResultIsItsAnswerForTheEventsThatHaveOne) {
  constexpr int16_t kResultForm = 5;
  struct Case {
    const char* line;
    int16_t event;
    int32_t expected;
  } const kCases[] = {
      {"$0:=7", kEventClicked, 7},
      {"$0:=-7.9", kEventClicked, -7},     // a real truncated
      {"$0:=\"12\"", kEventClicked, 0},   // a text is no number
      {"vTrail:=\"ran\"", kEventClicked, 0},  // no result left
      {"$0:=7", kEventLoad, 0},
      {"$0:=7", kEventUnload, 0},
  };
  for (const Case& c : kCases) {
    AddResource(TbFourCC("CCQ9"), 105, AssembleMethod({c.line}));
    FormBytes f;
    f.Head(1).Active(kButton, 10, 10, 30, 90, "bGo", "Go", 105, Events({kEventLoad, kEventClicked, kEventUnload})).End();
    AddResource(kFormResourceType, kResultForm, f.bytes);
    int32_t answer = -1;
    int16_t pending = -1;
    RunInProcess([&](LanguageTask*) {
      StartVariables();
      VFormContext context;
      int16_t error = 0;
      if (!context.LoadFormObjects(kResultForm, kTable, &error) || context.CurrentObjects().empty()) return;
      answer = context.CurrentObjects()[0]->CallObjectMethod(c.event);
      pending = PendingRuntimeError();
    });
    EXPECT_EQ(answer, c.expected) << c.line << " for event " << c.event;
    EXPECT_EQ(pending, 0) << c.line;
    RemovePseudoResourceByID(TbFourCC("CCQ9"), 105, true);
    RemovePseudoResourceByID(kFormResourceType, kResultForm, true);
  }
}

// While an object's method runs, the reference to the current object designates the variable the
// object shows; before and after, none.
TEST_F(FormMethodsTest, AnObjectsMethodFindsItsOwnVariableThroughTheCurrentObject) {
  constexpr int16_t kSelfForm = 6, kSelfMethod = 106;
  AddResource(TbFourCC("CCQ9"), kSelfMethod,
              AssembleMethod({command_names::Commands("%RESOLVE POINTER%(%SELF POINTER%;vSelfName;vE;vF)")}));
  FormBytes f;
  f.Head(1).Active(kButton, 10, 10, 30, 90, "bSelf", "Go", kSelfMethod, Events({kEventClicked})).End();
  AddResource(kFormResourceType, kSelfForm, f.bytes);
  std::string name;
  bool clearedAfter = false;
  RunInProcess([&](LanguageTask* task) {
    StartVariables();
    RunLinesInProcess({"vSelfName:=\"\""});
    VFormContext context;
    int16_t error = 0;
    if (!context.LoadFormObjects(kSelfForm, kTable, &error) || context.CurrentObjects().empty()) return;
    context.CurrentObjects()[0]->CallObjectMethod(kEventClicked);
    name = Read("vSelfName");
    clearedAfter = task->selfObject == nullptr;
  });
  EXPECT_EQ(name, "bSelf");
  EXPECT_TRUE(clearedAfter) << "the reference is put back once the method ends";
  RemovePseudoResourceByID(TbFourCC("CCQ9"), kSelfMethod, true);
  RemovePseudoResourceByID(kFormResourceType, kSelfForm, true);
}

// The debugger names a form's code by what the context answers: the form's own method with the form,
// an object's method with its object's name, and a method the form does not hold not at all.
TEST_F(FormMethodsTest, TheContextTellsWhichFormAndObjectAMethodNumberBelongsTo) {
  struct Case {
    int16_t method;
    bool found;
    bool object;
    std::string name;
  } const kCases[] = {
      {kFormMethod, true, false, ""},
      {kOkMethod, true, true, "bOK"},
      {kGiftMethod, true, true, "cGift"},
      {999, false, false, ""},
      {0, false, false, ""},
  };
  RunInProcess([&](LanguageTask*) {
    StartVariables();
    VFormContext context;
    if (!OpenWithFormMethod(context, kFormMethod, Events({kEventLoad}))) return ADD_FAILURE() << "no form";
    for (const Case& c : kCases) {
      FormCodeIdentity identity;
      EXPECT_EQ(Installed<FormServices>().describeFormCode(&context, c.method, &identity), c.found) << c.method;
      if (!c.found) continue;
      EXPECT_EQ(identity.table, kTable) << c.method;
      EXPECT_EQ(identity.form, context.GetForm()) << c.method;
      EXPECT_EQ(identity.object, c.object) << c.method;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(identity.objectName + 1), identity.objectName[0]), c.name);
    }
  });
}

// The form loader makes each form it loads known to the debugger by its number, and the form's
// release takes it back, so that a form's code is named after the form it runs in.
std::vector<std::pair<int16_t, const void*>> gRegistered;
std::vector<const void*> gReleased;

TEST_F(FormMethodsTest, ALoadedFormIsRegisteredWithItsNumberUntilItIsReleased) {
  gRegistered.clear();
  gReleased.clear();
  const MethodDebuggerServices saved = Installed<MethodDebuggerServices>();
  MethodDebuggerServices recording = saved;
  recording.registerForm = [](int16_t number, const void* form) { gRegistered.emplace_back(number, form); };
  recording.unregisterForm = [](const void* form) { gReleased.push_back(form); };
  InstallHook<MethodDebuggerServices>(recording);
  const void* loaded = nullptr;
  RunInProcess([&](LanguageTask*) {
    VFormContext context;
    int16_t error = 0;
    if (!context.LoadFormObjects(kForm, kTable, &error)) return;
    loaded = context.GetForm();
    EXPECT_EQ(gRegistered, (std::vector<std::pair<int16_t, const void*>>{{kForm, loaded}}));
    EXPECT_TRUE(gReleased.empty()) << "registered while it lives";
  });
  InstallHook<MethodDebuggerServices>(saved);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::count(gReleased.begin(), gReleased.end(), loaded), 1) << "released with its context";
}

}  // namespace
