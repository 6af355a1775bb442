// A dialog over the least form context: building sends the load event, the nesting count decides when the
// changes are shown, a step ends by an object, by code or by a resize, variables and their scope are the
// dialog's between enter and leave, and the standard form hook builds no dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "tests/DialogTestForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/tests/WindowTrapsScope.h"

namespace {

const unsigned char kForm[] = "\x04" "Test";

DialogContext* Build(int16_t formId = 1) {
  return BuildDialog(kForm, kForm, formId, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
}

TEST(DialogContext, WithoutTheFormsRuntimeNoDialogIsBuilt) {
  DialogContext* context = NewDialogContext(true);
  EXPECT_EQ(context->form, nullptr);
  EXPECT_EQ(OpenDialog("NoSuchForm", nullptr, 1, 5, false, context, false), nullptr);
  EXPECT_EQ(BuildDialog(kForm, kForm, 1, 0, nullptr, 1, 5, false, context, false), context);
  EXPECT_EQ(context->closed, 1) << "unbuilt";
  unsigned char name[32];
  bool cancelled = false;
  EXPECT_TRUE(RunDialogStep(context, name, &cancelled));
  EXPECT_TRUE(cancelled);
  CloseDialog(context, false);
}

TEST(DialogContext, BuildingLoadsAndEndingUnloadsOnce) {
  DialogTestForm forms;
  DialogContext* context = Build();
  ASSERT_EQ(context->closed, 0);
  ASSERT_NE(GetDialogWindow(context), nullptr);
  EXPECT_EQ(DialogTestForm::Form(context->form)->events, (std::vector<int16_t>{kFormEventLoad}));
  EXPECT_EQ(DialogTestForm::Form(context->form)->fields.dialog, context);
  EXPECT_EQ(DialogTestForm::Form(context->form)->fields.buildWord, -1);
  EndDialog(context);
  EndDialog(context);
  EXPECT_EQ(DialogTestForm::Form(context->form)->events, (std::vector<int16_t>{kFormEventLoad, kFormEventUnload}));
  CloseDialog(context, false);
  EXPECT_EQ(DialogTestForm::formsAlive, 0);
  EXPECT_EQ(DialogTestForm::tablesAlive, 0);
  DialogContext* missing = Build(kMissingTestForm);
  EXPECT_EQ(missing->closed, 1) << "a form that does not load leaves the context unbuilt";
  EXPECT_EQ(GetDialogWindow(missing), nullptr);
  CloseDialog(missing, false);
}

TEST(DialogContext, TheNestingCountDecidesWhenChangesAreShown) {
  DialogTestForm forms;
  DialogContext* context = Build();
  auto shows = [&] {
    int n = 0;
    for (int16_t e : DialogTestForm::Form(context->form)->events) n += e == kFormEventShowChanges;
    return n;
  };
  RetainDialog(RetainDialog(context));
  ReleaseDialogNested(context);
  EXPECT_EQ(shows(), 0) << "2 to 1 shows nothing";
  ReleaseDialogNested(context);
  EXPECT_EQ(shows(), 1) << "1 to 0 shows the changes";
  RetainDialog(RetainDialog(context));
  ReleaseDialog(context);
  EXPECT_EQ(shows(), 2) << "a plain release shows at every call";
  EXPECT_EQ(context->nestingCount, 1);
  CloseDialog(context, false);
}

TEST(DialogContext, AStepEndsByAnObjectByCodeOrByAResize) {
  DialogTestForm forms;
  DialogContext* context = Build();
  struct Case {
    const char* how;
    const char* name;
    bool closing;
    bool cancelled;
    uint8_t endKind;
  };
  const Case kCases[] = {{"object", "bOK", false, false, 0},
                         {"accept", "+", true, false, kDialogEndAccepted},
                         {"cancel", "+", true, true, kDialogEndCancelled},
                         {"resize", "+++", false, false, 0}};
  for (const Case& c : kCases) {
    int idles = 0;
    DialogTestForm::onEvent = [&](TestDialogFormRecord& form, TbEventRecord& event) {
      if (event.what != kFormEventIdle || ++idles < 2) return;
      const std::string how = c.how;
      if (how == "object") {
        form.fields.lastObject[0] = 3;
        std::copy_n("bOK", 3, form.fields.lastObject + 1);
      } else if (how == "resize") {
        form.fields.window->port.portRect.right += 10;
      } else {
        EndDialogFromCode(context, how == "cancel");
      }
    };
    unsigned char name[32];
    bool cancelled = true;
    const bool closing = RunDialogStep(context, name, &cancelled);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.name) << c.how;
    EXPECT_EQ(closing, c.closing) << c.how;
    EXPECT_EQ(cancelled, c.cancelled) << c.how;
    EXPECT_EQ(DialogTestForm::Form(context->form)->fields.endKind, c.endKind) << c.how;
    EXPECT_GE(idles, 2) << c.how << ": a step without events gives the form idle events";
    DialogTestForm::Form(context->form)->fields.endKind = 0;
  }
  CloseDialog(context, false);
  TbFlushEvents(kTbEveryEvent, 0);
}

TEST(DialogContext, VariablesByNameLiveInTheDialogsTable) {
  DialogTestForm forms;
  DialogContext* context = NewDialogContext(true);
  VQ9Variables* outer = gCurrentVariables;
  SetDialogVariableLong(context, "vCount", 12);
  EXPECT_EQ(GetDialogVariableLong(context, "VCOUNT"), 12) << "names compare as the language compares them";
  SetDialogVariableReal(context, "vReal", 2.9);
  EXPECT_EQ(GetDialogVariableLong(context, "vReal"), 2);
  SetDialogVariableReal(context, "vReal", -2.9);
  EXPECT_EQ(GetDialogVariableLong(context, "vReal"), -2);
  EXPECT_DOUBLE_EQ(GetDialogVariableReal(context, "vCount"), 12.0);
  EXPECT_EQ(GetDialogVariableLong(context, "missing"), 0);
  const std::string longText(300, 'z');
  unsigned char text[256];
  text[0] = 255;
  std::copy_n(longText.begin(), 255, text + 1);
  SetDialogVariableText(context, "vText", text);
  unsigned char back[256];
  GetDialogVariableText(context, "vText", back);
  EXPECT_EQ(back[0], 255);
  TbHandle copy = GetDialogVariableLongText(context, "vText");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TbGetHandleSize(copy), 255);
  TbDisposeHandle(copy);
  SetDialogVariableTime(context, "vTime", 3600);
  EXPECT_EQ(GetDialogVariableTime(context, "vTime"), 3600);
  SetDialogVariableDate(context, "vDate", LangDatePayload{3, 4, 2024});
  EXPECT_EQ(GetDialogVariableDate(context, "vDate").year, 2024);
  EXPECT_EQ(GetDialogVariableDate(context, "vTime").year, 0);
  LangValue array;
  array.tag = kLangTextArray;
  array.array.count = 0;
  array.array.handle = nullptr;
  array.array.current = 0;
  SetDialogVariableValue(context, "aList", array, true);
  SetDialogVariableLong(context, "aList", 3);
  LangValue read;
  ASSERT_TRUE(GetDialogVariableValue(context, "aList", &read));
  EXPECT_EQ(read.tag, kLangTextArray) << "a set on an array only selects";
  EXPECT_EQ(read.array.current, 3);
  EXPECT_EQ(GetDialogVariableLong(context, "aList"), 3);
  EXPECT_EQ(gCurrentVariables, outer) << "every operation leaves the dialog's scope";
  EnableDialogObject(context, "vCount", false);
  TestVariableTable* table = DialogTestForm::Table(context->variables);
  EXPECT_EQ(table->flags["vCount"], kVariableDisabledBit | kVariableChangedBit);
  CloseDialog(context, false);
  EXPECT_EQ(DialogTestForm::tablesAlive, 0);
}

TEST(DialogContext, TheScopeIsTheDialogsUntilLeftAndNests) {
  DialogTestForm forms;
  taskuser process;
  taskuser* savedProcess = gCurrentTaskUser;
  VQ9Variables* savedTable = gCurrentVariables;
  gCurrentTaskUser = &process;
  process.fVariableScopeFlags[2] = 1;
  DialogContext* first = NewDialogContext(true);
  DialogContext* second = NewDialogContext(true);
  DialogScopeSave a, b, c;
  EnterDialogContext(first, a);
  EXPECT_EQ(gCurrentVariables, first->variables);
  EXPECT_EQ(std::string(process.fVariableScopeFlags, process.fVariableScopeFlags + 3), std::string("\1\1\0", 3));
  EnterDialogContext(first, b);
  EXPECT_EQ(b.switched, 0) << "its variables are already current";
  EnterDialogContext(second, c);
  EXPECT_EQ(gCurrentVariables, second->variables);
  DialogScopeSave suspended;
  SuspendDialogContext(second, suspended);
  EXPECT_EQ(gCurrentVariables, savedTable) << "suspending goes back to the outer table";
  EXPECT_EQ(process.fVariableScopeFlags[1], 0);
  ResumeDialogContext(second, suspended);
  EXPECT_EQ(gCurrentVariables, second->variables);
  LeaveDialogContext(second, c);
  EXPECT_EQ(gCurrentVariables, first->variables);
  LeaveDialogContext(first, b);
  EXPECT_EQ(gCurrentVariables, first->variables);
  LeaveDialogContext(first, a);
  EXPECT_EQ(gCurrentVariables, savedTable);
  EXPECT_EQ(std::string(process.fVariableScopeFlags, process.fVariableScopeFlags + 3), std::string("\0\0\1", 3));
  EXPECT_EQ(first->scopeChain, nullptr);
  DiscardDialogContext(first);
  DiscardDialogContext(second);
  gCurrentTaskUser = savedProcess;
}

}  // namespace

namespace {

TEST(DialogContext, TheWindowLevelIsRaisedByTheDialogsKind) {
  DialogTestForm forms;
  WindowTrapsScope traps;
  struct Case {
    int16_t kind, type;
    int32_t layer;
    int16_t typeMade;
  };
  const Case kCases[] = {
      {kDialogModal, 0, kLayerModal, 0},
      {kDialogModal, 8, kLayerModal, 8},
      {kDialogModal, 5, kLayerModal, 5},
      {kDialogMovable, 0, kLayerFloating, 0},
      {kDialogMovableNoClose, 0, kLayerTool, 0},
  };
  for (const Case& c : kCases) {
    DialogContext* context =
        BuildDialog(kForm, kForm, 1, 0, nullptr, c.kind, c.type, false, NewDialogContext(true), false);
    TbWindowPtr window = GetDialogWindow(context);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindWindowEntry(window), c.layer) << "kind " << c.kind << " type " << c.type;
    EXPECT_EQ(TbGetWindowProcID(window), c.typeMade) << "kind " << c.kind << " type " << c.type;
    CloseDialog(context, false);
  }
  // Over a window of the modal layer a plain modal dialog is shown as a modal box.
  DialogContext* under = BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 0, false, NewDialogContext(true), false);
  ASSERT_EQ(TbFrontWindow(), GetDialogWindow(under));
  DialogContext* over = BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 0, false, NewDialogContext(true), false);
  EXPECT_EQ(TbGetWindowProcID(GetDialogWindow(over)), 1);
  EXPECT_EQ(FindWindowEntry(GetDialogWindow(over)), kLayerModal);
  CloseDialog(over, false);
  CloseDialog(under, false);
  EXPECT_EQ(GetNextWindowKind(), 0) << "the raised level went to the window made";
}

}  // namespace
