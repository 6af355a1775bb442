// The breakpoint's properties, the stored form "BreakPoint" with variables of its own, driven by
// injected clicks and keys on the headless screen: what is typed is what the breakpoint keeps on OK
// (its skip count held to 1000), Cancel leaves it as it was, and a real stop honours the condition
// and the skip count typed there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/tests/RuntimeExplorerFixture.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/BreakpointDialog.h"
#include "services/debugger/TraceDescs.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"

namespace {

class BreakpointForm : public RuntimeExplorerFixture {
 protected:
  void SetUp() override {
    RuntimeExplorerFixture::SetUp();
    AddMethod(1, "test", {"a:=1", "b:=a+1", "c:=b*10", "done:=1"});
    AddMethod(3, "loop", {"For (i;1;5)", "n:=i", "End for", "done:=1"});
  }
  static VFormObject* Object(const char* variable) {
    DialogContext* d = OpenBreakpointDialog();
    return d && d->form ? static_cast<VFormContext*>(d->form)->FindFormObjectByVariable(variable) : nullptr;
  }
  // The dialog open and in front, its objects laid out.
  bool DialogShown() {
    return Drive([] {
      DialogContext* d = OpenBreakpointDialog();
      return d && GetDialogWindow(d) == TbGetWindowList() && Object("bOK") != nullptr &&
             DisplayPendingInputCount() == 0;
    });
  }
  void Click(const char* variable) {
    VFormObject* o = Object(variable);
    ASSERT_NE(o, nullptr) << variable;
    InjectClickInFrontWindow(o->GetRecord()->rect);
  }
  // Clicked at its right end, what it held removed, the text typed.
  void TypeInto(const char* variable, const std::string& text) {
    VFormObject* o = Object(variable);
    ASSERT_NE(o, nullptr) << variable;
    ObjectRect r = o->GetRecord()->rect;
    r.left = int16_t(r.right - 8);
    InjectClickInFrontWindow(r);
    for (int k = 0; k < 12; ++k) DisplayInjectKeyDown(8, 0x33);
    for (char c : text) DisplayInjectKeyDown(uint8_t(c), 0);
  }
  bool DialogClosed() {
    return Drive([] { return OpenBreakpointDialog() == nullptr && DisplayPendingInputCount() == 0; });
  }
};

TEST_F(BreakpointForm, WhatIsTypedIsKeptOnOKAndNothingOnCancel) {
  const int32_t serial = Break(1, 2);
  ABreakDesc* b = TheBreakManager().FindBreakpoint(serial);
  ASSERT_NE(b, nullptr);
  struct Case {
    const char* condition;
    const char* skip;
    std::vector<const char*> clicks;  // before the button
    const char* button;
    const char* conditionAfter;
    int16_t skipAfter;
    bool disabledAfter;
    bool persistentAfter;
    const char* why;
  };
  const Case kCases[] = {
      {"a=1", "5000", {}, "bOK", "a=1", 1000, false, true, "a skip count above 1000 is held to 1000"},
      {"b=2", "7", {"bDisabled", "cBreakv5"}, "bCancel", "a=1", 1000, false, true,
       "cancel leaves the breakpoint as it was"},
      {"a=2", "3", {"bDisabled", "cBreakv5"}, "bOK", "a=2", 3, true, false,
       "the disabled box and the temporary button are applied on OK"},
      {"a=2", "3", {"bDisabled", "cBreakv6"}, "bOK", "a=2", 3, false, true, "and taken back the same way"},
  };
  for (const Case& c : kCases) {
    bool accepted = !(std::string(c.button) == "bOK"), done = false;
    Spawn([&](LanguageTask*) {
      accepted = TheBreakManager().EditBreakpoint(serial, false);
      done = true;
    });
    ASSERT_TRUE(DialogShown()) << c.why;
    EXPECT_EQ(DialogVariableString(OpenBreakpointDialog(), "vLocation"), b->GetText()) << c.why;
    EXPECT_EQ(GetDialogVariableLong(OpenBreakpointDialog(), "cBreakv6"), b->IsPersistent() ? 1 : 0) << c.why;
    TypeInto("vCondition", c.condition);
    TypeInto("vSkipCount", c.skip);
    // Once a step has ended (the kept button clicked: it is on, or each case turns it on), the dialog
    // shows the skip count held to its range.
    Click("vCondition");
    Click("cBreakv6");
    ASSERT_TRUE(Drive([] { return DisplayPendingInputCount() == 0; })) << c.why;
    EXPECT_EQ(GetDialogVariableLong(OpenBreakpointDialog(), "vSkipCount"), std::min(std::stoi(c.skip), 1000)) << c.why;
    for (const char* click : c.clicks) Click(click);
    Click(c.button);
    ASSERT_TRUE(Drive([&] { return done; })) << c.why;
    EXPECT_EQ(accepted, std::string(c.button) == "bOK") << c.why;
    EXPECT_EQ(b->GetConditionText(), c.conditionAfter) << c.why;
    EXPECT_EQ(b->GetSkipCount(), c.skipAfter) << c.why;
    EXPECT_EQ(b->IsDisabled(), c.disabledAfter) << c.why;
    EXPECT_EQ(b->IsPersistent(), c.persistentAfter) << c.why;
  }
}

// Option-clicks in the margin of a stopped method open the dialog: a new breakpoint cannot be made
// temporary there and a cancel takes it back; accepted, its condition and skip count choose the
// passes that stop.
TEST_F(BreakpointForm, TheMarginsOptionClickOpensItAndAStopHonoursWhatWasTyped) {
  const int32_t first = Break(3, 1);
  Outcome outcome;
  const int16_t n = Start("loop", {"done"}, outcome);
  ADebugWindow* w = Stopped(n, 1);
  ASSERT_NE(w, nullptr);
  TheBreakManager().RemoveBreakpoint(first);
  struct Case {
    const char* condition;
    const char* skip;
    const char* button;
    bool kept;
    const char* why;
  };
  const Case kCases[] = {
      {"i>0", "9", "bCancel", false, "a new breakpoint whose properties are cancelled is taken back"},
      {"i>1", "2", "bOK", true, "accepted, the new breakpoint keeps what was typed"},
      {"i>3", "7", "bCancel", true, "an existing one stays as it was on cancel"},
  };
  for (const Case& c : kCases) {
    const bool isNew = TheBreakManager().FindBreakpointAt(3, 2) == nullptr;
    const TbPoint margin = w->GetCodeView()->PointOfLine(2, true);
    DisplayInjectMouseDown(Global(w, margin), kTbOptionKey);
    DisplayInjectMouseUp(Global(w, margin), kTbOptionKey);
    ASSERT_TRUE(DialogShown()) << c.why;
    ASSERT_NE(Object("cBreakv5"), nullptr);
    EXPECT_EQ(Object("cBreakv5")->IsDisabled(), isNew) << c.why;
    TypeInto("vCondition", c.condition);
    TypeInto("vSkipCount", c.skip);
    Click(c.button);
    ASSERT_TRUE(DialogClosed()) << c.why;
    const ABreakDesc* b = TheBreakManager().FindBreakpointAt(3, 2);
    EXPECT_EQ(b != nullptr, c.kept) << c.why;
    EXPECT_EQ(w->GetCodeView()->MarkOf(2) > 0, c.kept) << c.why;
    if (b) {
      EXPECT_EQ(b->GetConditionText(), "i>1") << c.why;
      EXPECT_EQ(b->GetSkipCount(), 2) << c.why;
    }
  }
  EXPECT_EQ(ShownDebugWindow(n), w) << "the window stays stopped at its line";
  // i>1 holds from the second pass; the first two of those are let go.
  std::vector<std::string> stops;
  Command('r');
  while (ADebugWindow* stopped = Stopped(n, 2)) {
    if (stopped->GetWatchView()->ChildRows(-1).empty()) {
      Watch(stopped, "i");
      ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size() == 1; }));
    }
    AWatchView* pane = ShownDebugWindow(n)->GetWatchView();
    stops.push_back(pane->ValueOfRow(pane->ChildRows(-1).at(0)));
    const int32_t stopCount = DebugStops(n);
    Command('r');
    ASSERT_TRUE(Drive([&] { return DebugStops(n) != stopCount || !ProcessIsAlive(n); }));
  }
  EXPECT_EQ(stops, (std::vector<std::string>{"4", "5"}));
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

}  // namespace
