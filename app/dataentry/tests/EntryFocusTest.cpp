// Focus moves that methods ask for in a running entry: a form of three areas in a language process,
// the first one's losing-focus method asking for the focus; a Tab dispatched to the entry moves the
// focus on, then the request is applied once the event is over, so a method that sends the focus
// back keeps it there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/ClientRecordServices.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr int16_t kForm = 7, kTable = 1, kLeavingMethod = 301;
constexpr uint8_t kEnterable = 0, kButton = 2;

double ProcessNumber(const char* name) {
  LangValue value;
  unsigned char buffer[32];
  double number = -1;
  if (!ReadVariable(nullptr, kScopeProcess, P(name, buffer), value) || !LangValueNumber(value, &number)) return -1;
  return number;
}

class EntryFocusTest : public FormStructureFixture {
 protected:
  // The areas vA, vB and vC in that tab order; vA runs the lines as it loses the focus (or vB as it
  // gets it). Each case has a form and a method of its own, numbered from n.
  void Install(int16_t n, const std::vector<std::string>& leaving, bool onGettingFocusOfB = false) {
    std::vector<std::string> lines;
    for (const std::string& l : leaving) lines.push_back(command_names::Commands(l));
    fForm = int16_t(kForm + n);
    const int16_t method = int16_t(kLeavingMethod + n);
    AddResource(TbFourCC("CCQ9"), method, AssembleMethod(lines));
    FormBytes f;
    f.Head(1)
        .Active(kEnterable, 10, 10, 30, 150, "vA", "", onGettingFocusOfB ? 0 : method,
                onGettingFocusOfB ? 0u : 1u << kEventLosingFocus)
        .Active(kEnterable, 40, 10, 60, 150, "vB", "", onGettingFocusOfB ? method : 0,
                onGettingFocusOfB ? 1u << kEventGettingFocus : 0u)
        .Active(kEnterable, 70, 10, 90, 150, "vC", "")
        .End();
    AddResource(kFormResourceType, fForm, f.bytes);
  }

  // The body run in a language process on an entry of a new record with the case's form open; the
  // body closes the form.
  void InOpenEntry(const std::function<void(RecordEntryContext&)>& body) {
    RunInProcess([&](LanguageTask*) {
      std::unique_ptr<FormRecord> form;
      if (LoadForm(fForm, kTable, &form) != 0 || !form) return;
      RecordEntryContext entry(kTable, kNewRecord, true);
      entry.SetForm(std::move(form), kTable);
      entry.OpenForm();
      body(entry);
    });
  }

  // The name of the area holding the focus after a Tab dispatched to the entry from vA.
  std::string FocusAfterTab() {
    std::string focus = "(not run)";
    InOpenEntry([&](RecordEntryContext& entry) {
      const TbRect bounds{100, 100, 300, 400};
      TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
      if (!mac) return;
      {
        VFormWindow window(mac, &entry);
        VFormObject* first = entry.GetFocusObject();
        if (first && first->GetRecord()->variable == "vA") {
          TbEventRecord tab{};
          tab.what = kTbKeyDown;
          tab.message = '\t';
          DispatchEntryEvent(entry, tab);
          VFormObject* now = entry.GetFocusObject();
          focus = now ? now->GetRecord()->variable : "(none)";
          if (auto* control = dynamic_cast<VFormObject_Control*>(now))
            control->GetEntrySelection(&fSelection[0], &fSelection[1]);
        } else {
          focus = "(vA had no focus at open)";
        }
        entry.CloseForm();
      }
      TbDisposeWindow(mac);
    });
    return focus;
  }

  int16_t fForm = kForm;
  int32_t fSelection[2] = {-1, -1};
};

TEST_F(EntryFocusTest, AFocusRequestIsAppliedOnceTheEventIsOver) {
  struct Case {
    std::vector<std::string> leaving;
    const char* focus;
  };
  const Case kCases[] = {
      {{"%FOCUS OBJECT%(vA)"}, "vA"},             // sent back: the area keeps the focus
      {{"%FOCUS OBJECT%(*;\"@\")"}, "vA"},        // the first object the name pattern matches
      {{"%FOCUS OBJECT%(vC)"}, "vC"},             // elsewhere: the request wins over the Tab
      {{"%FOCUS OBJECT ITEM%(vC;3)"}, "vC"},
      {{"vX:=1"}, "vB"},                          // no request: the Tab moves on
  };
  int16_t n = 0;
  for (const Case& c : kCases) {
    Install(n++, c.leaving);
    EXPECT_EQ(FocusAfterTab(), c.focus) << c.leaving[0];
  }
}

// A method sending the focus elsewhere and setting that object's selection: the selection is the
// object's once it has the focus, not the one losing it.
TEST_F(EntryFocusTest, TheSelectionSetWithAFocusRequestGoesToTheObjectThatTakesTheFocus) {
  Install(5, {"vC:=\"abcdef\"", "%FOCUS OBJECT%(vC)", "%SET ENTRY SELECTION%(2;4)"});
  EXPECT_EQ(FocusAfterTab(), "vC");
  EXPECT_EQ(fSelection[0], 1);
  EXPECT_EQ(fSelection[1], 3);
}

// An object a method leaves unable to hold the focus gives it, once the event is over, to the next
// one that takes it; one that still may holds it.
TEST_F(EntryFocusTest, AFocusObjectThatCanNoLongerHoldTheFocusGivesItOn) {
  struct Case {
    const char* gettingFocus;
    const char* focus;
  };
  const Case kCases[] = {
      {"%SET OBJECT ENTERABLE%(vB;1=0)", "vC"},
      {"%SET OBJECT ENTERABLE%(vB;1=1)", "vB"},
  };
  int16_t n = 6;
  for (const Case& c : kCases) {
    Install(n++, {c.gettingFocus}, true);
    EXPECT_EQ(FocusAfterTab(), c.focus) << c.gettingFocus;
  }
}

// An area typed in without an editor of its own is undone through the entry: typing over its
// selection keeps the text of before, which Undo swaps with the text now, and leaving the area drops it.
TEST_F(EntryFocusTest, UndoInAnAreaWithoutAnEditorSwapsTheTextOfBeforeTheLastEdit) {
  Install(8, {"vX:=1"});
  struct Step {
    const char* what;
    std::string text;
    bool canUndo;
  };
  std::vector<Step> steps;
  InOpenEntry([&](RecordEntryContext& entry) {
    auto* area = dynamic_cast<VFormObject_Control*>(entry.GetFocusObject());
    if (!area) return;
    const auto note = [&](const char* what) {
      steps.push_back({what, area->EnteredText(), (GetFocusEditState(entry) & kObjectCanUndo) != 0});
    };
    for (char c : std::string("old")) entry.Key(uint8_t(c), 0);
    note("typed into the empty area");
    entry.DoEntryEditCommand(kEntryEditSelectAll);
    for (char c : std::string("new")) entry.Key(uint8_t(c), 0);
    note("typed over the selection");
    entry.DoEntryEditCommand(kEntryEditUndo);
    note("undone");
    entry.DoEntryEditCommand(kEntryEditUndo);
    note("undone twice");
    entry.Key('\t', 0);
    steps.push_back({"left", "", entry.HoldsUndoText()});
    entry.CloseForm();
  });
  const Step kExpected[] = {{"typed into the empty area", "old", false},
                            {"typed over the selection", "new", true},
                            {"undone", "old", true},
                            {"undone twice", "new", true},
                            {"left", "", false}};
  ASSERT_EQ(steps.size(), std::size(kExpected));
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].text, kExpected[i].text) << kExpected[i].what;
    EXPECT_EQ(steps[i].canUndo, kExpected[i].canUndo) << kExpected[i].what;
  }
}

// The push-like kinds answer for the entry's end; the others do not.
TEST(PushLikeObjects, ButtonsAndSplittersArePushLike) {
  struct Case {
    uint8_t type, kind;
    bool pushLike;
  };
  const Case kCases[] = {
      {kRecordActive, kActiveButton, true},         {kRecordActive, kActiveInvisibleButton, true},
      {kRecordActive, kActiveHighlightButton, true}, {kRecordActive, kActiveBevelButton, true},
      {kRecordActive, kActiveDefaultButton, true},   {kRecordActive, kActiveSplitter, true},
      {kRecordActive, kActiveCheckBox, false},       {kRecordActive, kActiveRadio, false},
      {kRecordActive, kActiveEnterable, false},      {kRecordField, kActiveButton, false},
  };
  for (const Case& c : kCases) {
    auto form = std::make_unique<FormRecord>();
    form->pageCount = 1;
    form->pages.resize(2);
    auto o = std::make_unique<RuntimeObjectRecord>();
    o->type = c.type;
    o->kind = c.kind;
    o->fieldNumber = 1;
    o->variable = "vObject";
    o->rect = ObjectRect{10, 10, 30, 90};
    form->pages[1].push_back(std::move(o));
    form->LinkChains();
    VFormContext context;
    context.SetForm(std::move(form), kTable);
    ASSERT_NE(context.GetForm()->pages[1][0]->runtime, nullptr);
    EXPECT_EQ(IsPushLikeObject(*context.GetForm()->pages[1][0]->runtime), c.pushLike) << int(c.kind);
  }
}

// A click on a button without an action of its own raises its event in the entry, and the button is
// set back afterwards; in query mode nothing of it happens.
TEST_F(EntryFocusTest, AButtonsClickRaisesItsEventAndTheButtonIsSetBack) {
  const std::vector<std::string> lines{"vRuns:=1"};
  std::vector<std::string> code;
  for (const std::string& l : lines) code.push_back(command_names::Commands(l));
  AddResource(TbFourCC("CCQ9"), kLeavingMethod, AssembleMethod(code));
  FormBytes f;
  f.Head(1).Active(kButton, 10, 10, 30, 90, "bPush", "Push", kLeavingMethod, 1u << kEventClicked).End();
  AddResource(kFormResourceType, kForm, f.bytes);
  struct Case {
    bool query;
    int32_t after;   // the button's value after the click
    double runs;     // the method's runs
  };
  for (const Case c : {Case{false, 0, 1}, Case{true, 1, -1}}) {
    int32_t after = -1;
    double runs = -2;
    RunInProcess([&](LanguageTask*) {
      std::unique_ptr<FormRecord> form;
      if (LoadForm(kForm, kTable, &form) != 0 || !form) return;
      RecordEntryContext entry(kTable, kNewRecord, true);
      if (c.query) entry.SetQueryMode();
      entry.SetForm(std::move(form), kTable);
      entry.OpenForm();
      entry.Click(20, 20, 1);
      VFormObject* button = entry.FindFormObjectByVariable("bPush");
      after = button ? button->GetLongValue() : -1;
      runs = ProcessNumber("vRuns");
      EXPECT_FALSE(entry.Done());
      entry.CloseForm();
    });
    EXPECT_EQ(after, c.after) << "query " << c.query;
    EXPECT_EQ(runs, c.runs) << "query " << c.query;
  }
}

}  // namespace
