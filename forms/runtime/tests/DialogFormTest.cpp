// A dialog opened by name from a form resource of a real resource file: the dialog code builds the
// runtime's form context in a window of its own, sets and reads its variables by name, and the
// modal step, run in a language process as a method runs it, ends by the clicks and keys posted to
// the event queue: an object, the accept and cancel buttons, an accept made from code; a damaged
// form builds no dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/tests/FormBytes.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "forms/runtime/VFormObject_Control.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "platform/porting/TbMemory.h"
#include <cstring>
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/DialogWindowSizes.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "tests/DialogClicks.h"
#include "language/core/tests/MethodAssembler.h"
#include "tests/DialogProcess.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kOrderForm = 1200;
constexpr uint8_t kEnterable = 0, kButton = 2, kCheckBox = 3;
constexpr uint8_t kAccept = kActionAccept, kCancel = kActionCancel;

// An order dialog: a name to enter, a gift check box, an accept and a cancel button.
FormBytes OrderForm() {
  FormBytes f(true);
  f.Head(1)
      .StaticText(10, 10, 26, 80, "Name")
      .Active(kEnterable, 10, 90, 30, 230, "vName", "")
      .Active(kCheckBox, 40, 90, 60, 230, "cGift", "Gift wrap")
      .Active(kButton, 80, 90, 100, 150, "bOK", "OK", 0, 0, 0x30, kAccept)
      .Active(kButton, 80, 170, 100, 230, "bCancel", "Cancel", 0, 0, 0x30, kCancel)
      .End();
  return f;
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class DialogFormTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    fFile = CreateOpenResFile(fFolder / "dialogs.rsrc");
    ASSERT_NE(fFile, -1);
    AddForm(kOrderForm, "Order", OrderForm());
  }
  void TearDown() override {
    TbCloseResFile(fFile);
    DialogProcessFixture::TearDown();
  }

  void AddForm(int16_t id, const std::string& name, const FormBytes& form) {
    TbHandle data = TbNewHandle(int32_t(form.bytes.size()));
    std::memcpy(*data, form.bytes.data(), form.bytes.size());
    unsigned char pascal[64];
    pascal[0] = uint8_t(name.size());
    std::memcpy(pascal + 1, name.data(), name.size());
    TbUseResFile(fFile);
    TbAddResource(data, TbFourCC("FOQ9"), id, pascal);
  }

  DialogContext* Open(const char* name = "Order") {
    DialogContext* context = NewDialogContext(true);
    SetDialogVariableText(context, "vName", reinterpret_cast<const unsigned char*>("\x03" "Ann"));
    SetDialogVariableLong(context, "cGift", 0);
    DialogContext* opened = OpenDialog(name, nullptr, kDialogModal, 5, false, context, false);
    // Steps that do not sleep between events, so that the scheduler's passes bound the wait.
    if (opened) SetDialogTimer(opened, -1, 0);
    return opened;
  }

  // Posts a click at a point of the dialog's form, in the form's coordinates.
  static void Click(DialogContext* context, int16_t v, int16_t h) { PostDialogClick(context, v, h); }
  // The right arrow comes with its key code, as the screen gives it.
  static void Type(const std::string& keys) {
    constexpr uint32_t kRightArrowCode = 0x7C;
    for (char c : keys) TbPostEvent(kTbKeyDown, (c == '\x1D' ? kRightArrowCode << 8 : 0) | uint8_t(c));
  }


  struct Step {
    bool closing;
    std::string object;
    bool cancelled;
  };
  static Step RunStep(DialogContext* context) {
    unsigned char name[32];
    bool cancelled = false;
    const bool closing = RunDialogStep(context, name, &cancelled);
    return Step{closing, Text(name), cancelled};
  }

  TempFolder fFolder;
  int16_t fFile = -1;
};

TEST_F(DialogFormTest, TheDialogsFormIsTheRuntimesAndItsVariablesAreTheDialogs) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->closed, 0) << "the form was built";
    ASSERT_NE(GetDialogWindow(context), nullptr);
    auto* form = static_cast<VFormContext*>(context->form);
    ASSERT_NE(form->GetForm(), nullptr);
    EXPECT_EQ(form->GetForm()->formNumber, kOrderForm);
    ASSERT_NE(form->GetFocusObject(), nullptr);
    EXPECT_EQ(form->GetFocusObject()->GetRecord()->variable, "vName") << "the first enterable object has the focus";

    Type("\x1Die");  // the right arrow leaves the field's selected text for the caret after it
    Click(context, 50, 100);
    const Step step = RunStep(context);
    EXPECT_EQ(step.object, "cGift") << "a click on a bound object ends the step with its name";
    EXPECT_FALSE(step.closing);
    EXPECT_EQ(GetDialogVariableLong(context, "cGift"), 1) << "the check box changed its variable";
    unsigned char name[256];
    GetDialogVariableText(context, "vName", name);
    EXPECT_EQ(Text(name), "Annie") << "the text typed into the field's text-edit frame was stored when the focus left";

    // A value set by code shows at the release, drawn in the dialog's window.
    RetainDialog(context);
    SetDialogVariableLong(context, "cGift", 0);
    ReleaseDialogNested(context);
    EXPECT_EQ(static_cast<VFormContext*>(context->form)->FindFormObjectByVariable("cGift")->GetLongValue(), 0);

    Click(context, 90, 120);
    const Step accepted = RunStep(context);
    EXPECT_TRUE(accepted.closing) << "the accept button closes the dialog";
    EXPECT_FALSE(accepted.cancelled);
    EXPECT_EQ(accepted.object, "bOK");
    EXPECT_EQ(DialogFields(context)->endKind, kDialogEndAccepted);
    CloseDialog(context, false);
  });
}

// The dialog's method is the code of the form's number in the same resource file: it runs for the
// form's events with the dialog's variables.
// A dialog's title shows the references to its variables that it holds.
TEST_F(DialogFormTest, TheTitleShowsTheDialogsVariables) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_NE(context, nullptr);
    auto* form = static_cast<saisierec*>(context->form);
    ASSERT_NE(form->GetForm(), nullptr);
    form->GetForm()->title = "Order for <vName>";
    DialogFormGeometry geometry;
    Installed<DialogFormServices>().geometry(form, &geometry);
    EXPECT_EQ(Text(geometry.title), "Order for Ann");
    EXPECT_EQ(form->GetForm()->title, "Order for <vName>") << "the form keeps its title as designed";
    CloseDialog(context, false);
  });
}

// A form without limits lets its dialog's window take any size; limits the form sets are the window's.
TEST_F(DialogFormTest, TheDialogsSizeLimitsAreTheFormsOnlyWhenItSetsThem) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_NE(context, nullptr);
    auto* form = static_cast<saisierec*>(context->form);
    ASSERT_NE(form->GetForm(), nullptr);
    EXPECT_FALSE(HasSizeLimits(*form));
    int16_t limits[4];
    GetDialogSizeLimits(context, limits);
    EXPECT_EQ(limits[1], 32000) << "no maximum width";
    EXPECT_EQ(limits[3], 32000) << "no maximum height";
    form->GetForm()->minWidth = 120;
    form->GetForm()->maxWidth = 400;
    EXPECT_TRUE(HasSizeLimits(*form));
    GetDialogSizeLimits(context, limits);
    EXPECT_EQ(limits[0], 120);
    EXPECT_EQ(limits[1], 400);
    EXPECT_EQ(limits[3], kFormSizeUnlimited) << "the form's own height maximum";
    CloseDialog(context, false);
  });
}

// The text frame of the area being entered goes and comes back with the area.
TEST_F(DialogFormTest, HidingTheAreaBeingEnteredHidesItsTextFrame) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_NE(context, nullptr);
    auto* form = static_cast<VFormContext*>(context->form);
    auto* name = dynamic_cast<VFormObject_Control*>(form->GetFocusObject());
    ASSERT_NE(name, nullptr);
    VFrameTextEdit* editor = name->GetTextEditor();
    ASSERT_NE(editor, nullptr) << "the area is typed in through its frame";
    ASSERT_TRUE(editor->IsVisible());
    SetDialogObjectVisible(context, reinterpret_cast<const unsigned char*>("\x05vName"), false);
    EXPECT_FALSE(editor->IsVisible());
    SetDialogObjectVisible(context, reinterpret_cast<const unsigned char*>("\x05vName"), true);
    EXPECT_TRUE(editor->IsVisible());
    CloseDialog(context, false);
  });
}

TEST_F(DialogFormTest, TheDialogsMethodComesFromItsOwnResourceFileAndRunsWithItsVariables) {
  const std::vector<uint8_t> code = AssembleMethod({"vName:=\"Lee\""});
  TbHandle data = TbNewHandle(int32_t(code.size()));
  std::memcpy(*data, code.data(), code.size());
  TbUseResFile(fFile);
  TbAddResource(data, TbFourCC("CCQ9"), kOrderForm, reinterpret_cast<const unsigned char*>("\0"));
  std::string name;
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_NE(context, nullptr);
    unsigned char text[256];
    GetDialogVariableText(context, "vName", text);
    name = Text(text);
    CloseDialog(context, false);
  });
  EXPECT_EQ(name, "Lee") << "the method ran as the form opened";
}

TEST_F(DialogFormTest, AStepEndsByTheCancelButtonItsKeyOrAnAcceptFromCode) {
  RunWithEvents([&] {
    struct Case {
      const char* how;
      bool cancelled;
      const char* object;
      uint8_t endKind;
    };
    const Case kCases[] = {{"cancel button", true, "bCancel", kDialogEndCancelled},
                           {"space on the cancel button", true, "bCancel", kDialogEndCancelled},
                           {"accept later", false, "+", kDialogEndAccepted}};
    for (const Case& c : kCases) {
      DialogContext* context = Open();
      ASSERT_EQ(context->closed, 0) << c.how;
      const std::string how = c.how;
      if (how == "cancel button") {
        Click(context, 90, 200);
      } else if (how == "space on the cancel button") {
        Type("\t\t\t ");
      } else {
        AcceptDialogLater(context);
      }
      const Step step = RunStep(context);
      EXPECT_TRUE(step.closing) << c.how;
      EXPECT_EQ(step.cancelled, c.cancelled) << c.how;
      EXPECT_EQ(step.object, c.object) << c.how;
      EXPECT_EQ(DialogFields(context)->endKind, c.endKind) << c.how;
      CloseDialog(context, false);
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// A second process closes the dialog while its owner's step waits for an event: the step ends as a
// cancel, the window is out of sight at once, and the context, its form and window stay for the owner,
// whose own close frees them.
TEST_F(DialogFormTest, ADialogClosedByAnotherProcessUnderItsStepEndsTheStepAndWaitsForItsOwnersClose) {
  DialogContext* shared = nullptr;
  TbWindowPtr window = nullptr;
  bool opened = false, stepped = false, closedByOther = false, hiddenAtOnce = false, stillDialog = false, freed = false;
  Step step{};
  const int16_t owner = Spawn([&](LanguageTask*) {
    shared = Open();
    if (!shared) return;
    window = DialogWindow(shared);
    opened = true;
    step = RunStep(shared);
    stepped = true;
    stillDialog = IsDialogContext(shared) && DialogWindow(shared) == window;
    CloseDialog(shared, false);
    freed = !IsDialogContext(shared);
  });
  ASSERT_GT(owner, 0);
  const int16_t other = Spawn([&](LanguageTask*) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!opened && std::chrono::steady_clock::now() < limit) YieldToScheduler();
    // A few turns more: the owner is then inside its step, waiting for an event.
    for (int turn = 0; turn < 10; ++turn) YieldToScheduler();
    if (!opened || stepped) return;
    closedByOther = CloseDialog(shared, false) == 1;
    hiddenAtOnce = TbIsWindow(window) && !TbIsWindowVisible(window);
  });
  ASSERT_GT(other, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((ProcessIsAlive(owner) || ProcessIsAlive(other)) && std::chrono::steady_clock::now() < limit)
    RunSchedulerPass(true);
  ASSERT_FALSE(ProcessIsAlive(owner) || ProcessIsAlive(other)) << "the processes did not end";
  EXPECT_TRUE(closedByOther);
  EXPECT_TRUE(hiddenAtOnce) << "the dialog's window went out of sight at the other process's close";
  EXPECT_TRUE(stepped);
  EXPECT_TRUE(step.closing);
  EXPECT_TRUE(step.cancelled);
  EXPECT_TRUE(stillDialog) << "the owner came back to a live context with its window";
  EXPECT_TRUE(freed) << "the owner's close freed it";
}

TEST_F(DialogFormTest, ADisabledObjectTakesNoClickAndAFieldMadeNotEnterableNoFocus) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_EQ(context->closed, 0);
    RetainDialog(context);
    EnableDialogObject(context, "bOK", false);
    ReleaseDialogNested(context);
    SetDialogObjectEnterable(context, reinterpret_cast<const unsigned char*>("\x05" "vName"), false);
    Click(context, 90, 120);   // on the disabled accept button
    Click(context, 20, 100);   // on the field that is no longer enterable
    Click(context, 50, 100);   // the check box ends the step
    const Step step = RunStep(context);
    EXPECT_FALSE(step.closing) << "the disabled accept button did not accept";
    EXPECT_EQ(step.object, "cGift");
    auto* form = static_cast<VFormContext*>(context->form);
    EXPECT_EQ(form->GetFocusObject()->GetRecord()->variable, "cGift");
    CloseDialog(context, false);
  });
}

// A field that holds the focus when it is made read-only (the error dialog's line) keeps its text
// whatever is typed; the arrows still move in it.
TEST_F(DialogFormTest, AFocusedFieldMadeNotEnterableKeepsItsTextWhenTypedAt) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_EQ(context->closed, 0);
    auto* form = static_cast<VFormContext*>(context->form);
    ASSERT_NE(form->GetFocusObject(), nullptr);
    ASSERT_EQ(form->GetFocusObject()->GetRecord()->variable, "vName");
    unsigned char before[256];
    GetDialogVariableText(context, "vName", before);
    SetDialogObjectEnterable(context, reinterpret_cast<const unsigned char*>("\x05" "vName"), false);
    Type("\x1Dxy\b\x7F");
    Click(context, 50, 100);  // the check box ends the step
    RunStep(context);
    unsigned char after[256];
    GetDialogVariableText(context, "vName", after);
    EXPECT_EQ(Text(after), Text(before)) << "nothing typed reached the text";
    CloseDialog(context, false);
  });
}

TEST_F(DialogFormTest, ADamagedFormBuildsNoDialog) {
  RunWithEvents([&] {
    FormBytes cut = OrderForm();
    cut.bytes.resize(cut.bytes.size() / 2);
    AddForm(kOrderForm + 1, "Cut", cut);
    DialogContext* context = Open("Cut");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->closed, 1) << "the form was refused where it was read";
    EXPECT_EQ(GetDialogWindow(context), nullptr);
    unsigned char name[32];
    bool cancelled = false;
    EXPECT_TRUE(RunDialogStep(context, name, &cancelled));
    CloseDialog(context, false);
    DialogContext* unused = NewDialogContext(true);
    EXPECT_EQ(OpenDialog("NoSuchDialog", nullptr, kDialogModal, 5, false, unused, false), nullptr);
    DiscardDialogContext(unused);
  });
}

// The edit menu on the entry being edited: what its text allows, and each item done on it.
TEST_F(DialogFormTest, TheEditMenuCutsCopiesAndPastesInTheEntryBeingEdited) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_EQ(context->closed, 0);
    auto current = [&] {
      TbHandle text = GetDialogCurrentText(context);
      std::string s = text ? std::string(*text, size_t(TbGetHandleSize(text))) : std::string();
      if (text) TbDisposeHandle(text);
      return s;
    };
    ASSERT_EQ(current(), "Ann");
    SetDialogTextSelection(context, 0, 3);
    constexpr int32_t kSelectionCommands = kDialogEditCut | kDialogEditCopy | kDialogEditPaste | kDialogEditClear;
    EXPECT_EQ(GetDialogEditState(context) & kSelectionCommands, kSelectionCommands) << "a selection";
    EXPECT_TRUE(DoDialogEditCommand(context, kDialogEditCopyItem));
    SetDialogTextSelection(context, 3, 3);
    EXPECT_FALSE(GetDialogEditState(context) & (kDialogEditCut | kDialogEditCopy)) << "nothing selected";
    EXPECT_FALSE(DoDialogEditCommand(context, kDialogEditCutItem)) << "no selection to cut";
    EXPECT_TRUE(DoDialogEditCommand(context, kDialogEditPasteItem));
    EXPECT_EQ(current(), "AnnAnn");
    EXPECT_TRUE(DoDialogEditCommand(context, kDialogEditSelectAllItem));
    EXPECT_TRUE(DoDialogEditCommand(context, kDialogEditCutItem));
    EXPECT_EQ(current(), "");
    EXPECT_EQ(GetDialogEditState(context) & ~kDialogEditUndo, kDialogEditPaste) << "an empty entry can only be pasted into";
    EXPECT_TRUE(DoDialogEditCommand(context, kDialogEditPasteItem));
    EXPECT_EQ(current(), "AnnAnn") << "the cut text came back";
    EXPECT_FALSE(DoDialogEditCommand(context, 9)) << "not an edit item";
    CloseDialog(context, false);
    EXPECT_EQ(GetDialogEditState(nullptr), 0);
  });
}

}  // namespace

namespace {

const unsigned char* P(const char* text) {
  static unsigned char buffers[4][256];
  static int next = 0;
  unsigned char* b = buffers[next++ % 4];
  b[0] = uint8_t(std::strlen(text));
  std::memcpy(b + 1, text, b[0]);
  return b;
}

const RuntimeObjectRecord* RecordOf(DialogContext* context, const char* variable) {
  auto* form = static_cast<VFormContext*>(context->form);
  for (const ObjectChain& chain : form->GetForm()->pages)
    for (const auto& o : chain)
      if (o->variable == variable) return o.get();
  return nullptr;
}

// Drops of text and of a file's path land in the entry area under them, which takes the focus; a drop
// beside every area is left, and what was dropped is the variable's when the dialog is accepted.
TEST_F(DialogFormTest, TextAndFilesDroppedOnAnEntryAreaGoIntoIt) {
  FormBytes f(true);
  f.Head(1)
      .Active(kEnterable, 10, 90, 30, 230, "vFirst", "")
      .Active(kEnterable, 40, 90, 60, 230, "vSecond", "")
      .Active(kButton, 80, 90, 100, 150, "bOK", "OK", 0, 0, 0x30, kAccept)
      .End();
  AddForm(kOrderForm + 1, "Drops", f);
  auto drop = [](DialogContext* context, int16_t v, int16_t h, uint8_t kind, const char* text) {
    DisplayInjectDrop(TbToDisplay(DialogPointToGlobal(context, v, h)), kind, text);
  };
  RunWithEvents([&] {
    DialogContext* context = NewDialogContext(true);
    SetDialogVariableText(context, "vFirst", reinterpret_cast<const unsigned char*>(""));
    SetDialogVariableText(context, "vSecond", reinterpret_cast<const unsigned char*>(""));
    DialogContext* opened = OpenDialog("Drops", nullptr, kDialogModal, 5, false, context, false);
    ASSERT_NE(opened, nullptr);
    SetDialogTimer(opened, -1, 0);
    drop(opened, 50, 100, kDisplayDropText, "Tea ");
    drop(opened, 50, 200, kDisplayDropFile, "/tmp/a b.txt");
    drop(opened, 70, 20, kDisplayDropText, "beside");
    Click(opened, 90, 120);
    const Step step = RunStep(opened);
    EXPECT_TRUE(step.closing);
    EXPECT_FALSE(step.cancelled);
    unsigned char first[256], second[256];
    GetDialogVariableText(opened, "vFirst", first);
    GetDialogVariableText(opened, "vSecond", second);
    EXPECT_EQ(Text(first), "");
    EXPECT_EQ(Text(second), "Tea /tmp/a b.txt") << "the file as its path, after the text";
    CloseDialog(opened, false);
  });
}

}  // namespace

// A drag started from an object of the dialog's form is noted in the dialog for its plug-ins: the
// source's variable and object name and the numbers kept with the drag.
TEST_F(DialogFormTest, ADragFromAnObjectIsNotedAsTheDialogsDragSource) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_NE(context, nullptr);
    auto* form = static_cast<VFormContext*>(context->form);
    VFormObject* name = form->FindFormObjectByVariable("vName");
    ASSERT_NE(name, nullptr);
    name->GetRecord()->dragDrop.emplace();
    name->GetRecord()->draggable = true;
    EXPECT_EQ(context->dragSource.variable[0], 0) << "nothing noted before a drag";
    const TbPoint press = DialogPointToGlobal(context, 20, 120);
    const DisplayPoint at{.v = press.v, .h = press.h};
    std::deque<DisplayPoint> path = {{.v = int16_t(at.v + 8), .h = at.h}, {.v = int16_t(at.v + 30), .h = int16_t(at.h + 20)}};
    // With Alt the enterable field drags; once the button is up the OK button ends the step.
    DisplayInjectMouseDown(at, 0x0800);
    bool okPosted = false;
    InputScript script(std::move(path), [&] {
      if (!okPosted && DisplayGetMouse().v == at.v + 30) {
        okPosted = true;
        Click(context, 90, 120);
      }
    });
    const Step step = RunStep(context);
    EXPECT_TRUE(step.closing) << "the OK button after the drag";
    EXPECT_STREQ(context->dragSource.variable, "vName");
    EXPECT_STREQ(context->dragSource.objectName, name->GetRecord()->name.c_str());
    EXPECT_EQ(context->dragSource.values[0], -1) << "no row";
    EXPECT_EQ(context->dragSource.values[2], 1024) << "the drag kind of form objects";
    CloseDialog(context, false);
  });
}

TEST_F(DialogFormTest, ObjectsFoundByTheirVariableChangeHowTheyLookAndBehave) {
  RunWithEvents([&] {
    DialogContext* context = Open();
    ASSERT_EQ(context->closed, 0);
    const RuntimeObjectRecord* gift = RecordOf(context, "cGift");
    const RuntimeObjectRecord* name = RecordOf(context, "vName");
    ASSERT_TRUE(gift && name);

    EXPECT_TRUE(IsDialogObjectEnabled(context, P("cGift")));
    EnableDialogObject(context, "cGift", false);
    EXPECT_FALSE(IsDialogObjectEnabled(context, P("cGift")));
    EXPECT_FALSE(IsDialogObjectEnabled(context, P("nobody"))) << "a missing variable is not enabled";

    SetDialogObjectVisible(context, P("cGift"), false);
    EXPECT_TRUE(gift->IsHidden());
    SetDialogObjectVisible(context, P("cGift"), true);
    EXPECT_FALSE(gift->IsHidden());

    SetDialogObjectFormat(context, P("cGift"), P("Wrap it"));
    EXPECT_EQ(gift->format, "Wrap it");
    SetDialogObjectFont(context, P("cGift"), 3, 1, 14, 4);
    int16_t font = 0, size = 0, color = 0;
    uint8_t style = 0;
    ASSERT_TRUE(GetDialogObjectFont(context, P("cGift"), &font, &style, &size, &color));
    EXPECT_EQ(font, 3);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(size, 14);
    EXPECT_EQ(color, 4);
    EXPECT_FALSE(GetDialogObjectFont(context, P("nobody"), &font, &style, &size, &color));

    const TbRect place{45, 95, 65, 235};
    SetDialogObjectRect(context, P("cGift"), place);
    const TbRect got = GetDialogObjectRect(context, P("cGift"));
    EXPECT_EQ(got.top, 45);
    EXPECT_EQ(got.right, 235);
    const TbRect none = GetDialogObjectRect(context, P("nobody"));
    EXPECT_EQ(none.bottom - none.top, 0) << "no object: the empty rectangle";
    EXPECT_EQ(GetDialogObjectRectByName(context, P("cGift")).left, 95) << "by variable when no object has the name";

    SetDialogObjectWords(context, P("cGift"), 2, 7);
    EXPECT_EQ(gift->alignment, 2);
    EXPECT_EQ(gift->borderStyle, 7);
    SetDialogObjectOption(context, P("cGift"), 9);
    EXPECT_EQ(gift->extra, 9);

    // Limits and filters go to entry fields only, making their entry controls.
    const bool giftHadEntry = gift->entry.has_value();
    const uint8_t giftLimit = giftHadEntry ? gift->entry->maximum.kind : 0;
    SetDialogObjectLimit(context, P("cGift"), 1, 1, 10);
    EXPECT_EQ(gift->entry.has_value(), giftHadEntry) << "a button takes no limit";
    if (giftHadEntry) {
      EXPECT_EQ(gift->entry->maximum.kind, giftLimit);
    }
    SetDialogObjectLimit(context, P("vName"), 1, 1, 10);
    SetDialogObjectLimit(context, P("vName"), 2, 1, 2);
    ASSERT_TRUE(name->entry.has_value());
    EXPECT_EQ(name->entry->maximum.kind, 1);
    EXPECT_EQ(name->entry->maximum.real, 10);
    EXPECT_EQ(name->entry->minimum.real, 2);
    SetDialogObjectLimit(context, P("vName"), 2, 5, 0);
    EXPECT_EQ(name->entry->minimum.kind, 5) << "kind 5 clears the limit";
    SetDialogObjectFilter(context, P("vName"), P("&9"));
    EXPECT_EQ(name->entryFormat, "&9");

    // The current entry object: its name, its text and its selection.
    unsigned char current[32];
    GetDialogCurrentObjectName(context, current);
    EXPECT_EQ(Text(current), "vName");
    auto* control = dynamic_cast<VFormObject_Control*>(static_cast<VFormContext*>(context->form)->GetFocusObject());
    ASSERT_TRUE(control && control->GetTextEditor());
    control->GetTextEditor()->InsertText(u"ie", 3);
    TbHandle text = GetDialogCurrentText(context);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(*text, size_t(TbGetHandleSize(text))), "Annie");
    TbDisposeHandle(text);
    SetDialogTextSelection(context, 1, 3);
    int32_t first = 0, last = 0;
    control->GetTextEditor()->GetSelection(&first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);

    EXPECT_FALSE(BindDialogAreaCallback(context, P("chart"), 77)) << "77 is no token of the area call-backs";
    EXPECT_EQ(GetDialogVariableLong(context, "chart#"), 0);
    const int32_t token = RegisterAreaCallback(nullptr, context);
    ASSERT_TRUE(BindDialogAreaCallback(context, P("chart"), token));
    EXPECT_EQ(GetDialogVariableLong(context, "chart#"), token) << "the long variable named after the area and #";
    CloseDialog(context, false);
  });
}

