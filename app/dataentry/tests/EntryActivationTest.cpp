// Entry windows coming to the front and going behind on the headless screen: two entries of one
// language process, each in a window of its own whose form method notes its activation events; a
// click on the window behind brings it to the front, and the events the process then receives,
// given to the entry it runs, reach both forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryShellServices.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/ClientRecordServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/WindowKinds.h"

namespace {

constexpr int16_t kTable = 1, kFirstForm = 41, kFirstMethod = 341;
constexpr uint8_t kEnterable = 0;

class EntryActivationTest : public FormStructureFixture {
 protected:
  // Form n: one area, its form method noting "<letter>11;" and "<letter>12;" in vLog.
  void InstallForm(int16_t n, char letter) {
    const std::string mark(1, letter);
    AddResource(TbFourCC("CCQ9"), int16_t(kFirstMethod + n),
                AssembleMethod({command_names::Commands("If (%IS FORM EVENT 11%)"), "vLog:=vLog+\"" + mark + "11;\"",
                                "End if", command_names::Commands("If (%IS FORM EVENT 12%)"),
                                "vLog:=vLog+\"" + mark + "12;\"", "End if"}));
    FormBytes f;
    f.Head(1).Active(kEnterable, 10, 10, 30, 150, "v" + mark, "").End();
    AddResource(kFormResourceType, int16_t(kFirstForm + n), f.bytes);
  }

  // The entry of form n on a new record, its form method given the activation events.
  static std::unique_ptr<RecordEntryContext> OpenEntry(int16_t n) {
    std::unique_ptr<FormRecord> form;
    if (LoadForm(int16_t(kFirstForm + n), kTable, &form) != 0 || !form) return nullptr;
    form->methodNumber = int16_t(kFirstMethod + n);
    form->events.Set(kEventActivate);
    form->events.Set(kEventDeactivate);
    auto entry = std::make_unique<RecordEntryContext>(kTable, kNewRecord, true);
    entry->SetForm(std::move(form), kTable);
    entry->OpenForm();
    return entry;
  }

  static TbWindowPtr NewWindow(int16_t left) {
    const TbRect bounds{100, left, 250, int16_t(left + 250)};
    TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    if (window) RegisterWindowKind(window, kProcessWindowKind);
    return window;
  }

  // The process's events given to the running entry until the log reads as expected, within a
  // bound of waits.
  static std::string PumpUntil(RecordEntryContext& running, const std::string& expected) {
    for (int i = 0; i < 400 && ProcessText("vLog") != expected; ++i) {
      TbEventRecord event{};
      if (WaitNextProcessEvent(kTbEveryEvent, &event, 1)) DispatchEntryEvent(running, event);
    }
    return ProcessText("vLog");
  }

  static void Click(TbWindowPtr window) {
    TbRect content{};
    TbGetWindowContentRect(window, &content);
    const DisplayPoint at{.v = int16_t(content.top + 100), .h = int16_t(content.left + 200)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }
};

TEST_F(EntryActivationTest, EachFormIsToldAsItsWindowComesToTheFrontAndGoesBehind) {
  InstallForm(0, 'A');
  InstallForm(1, 'B');
  std::string opened = "(not run)", toA = "(not run)", toB = "(not run)";
  RunWithEvents([&] {
    RunLinesInProcess({"vLog:=\"\""});
    std::unique_ptr<RecordEntryContext> a = OpenEntry(0), b = OpenEntry(1);
    TbWindowPtr macA = NewWindow(50), macB = NewWindow(400);
    if (!a || !b || !macA || !macB) return;
    {
      VFormWindow windowA(macA, a.get()), windowB(macB, b.get());
      // B, made last, is in front: A, active for a moment, is not told.
      opened = PumpUntil(*a, "B11;");
      RunLinesInProcess({"vLog:=\"\""});
      Click(macA);
      toA = PumpUntil(*a, "B12;A11;");
      RunLinesInProcess({"vLog:=\"\""});
      Click(macB);
      toB = PumpUntil(*a, "A12;B11;");
      a->CloseForm();
      b->CloseForm();
    }
    TbDisposeWindow(macB);
    TbDisposeWindow(macA);
  });
  EXPECT_EQ(opened, "B11;");
  EXPECT_EQ(toA, "B12;A11;") << "a click on A";
  EXPECT_EQ(toB, "A12;B11;") << "a click on B";
}

// A method asking for objects to be redrawn sets the process's redraw bit, which the idle step of
// the process's top entry clears as it redraws the form; an entry with another opened after it
// leaves it to that one.
TEST_F(EntryActivationTest, TheTopEntrysIdleStepTakesTheRedrawAMethodAskedFor) {
  InstallForm(2, 'C');
  std::vector<int> bits;
  RunInProcess([&](LanguageTask* task) {
    std::unique_ptr<RecordEntryContext> first = OpenEntry(2), second = OpenEntry(2);
    if (!first || !second) return;
    RunLinesInProcess({command_names::Commands("%REDRAW OBJECT%(vC)")});
    bits.push_back(task->redrawRequested);
    EntryIdleStep(*first);
    bits.push_back(task->redrawRequested);
    EntryIdleStep(*second);
    bits.push_back(task->redrawRequested);
    second->CloseForm();
    first->CloseForm();
  });
  EXPECT_EQ(bits, (std::vector<int>{1, 1, 0})) << "set by the method, left by the entry behind, taken by the top one";
}

// The states the entry applied to the bar's items, one row per call.
std::vector<std::vector<uint8_t>>& AppliedMenuStates() {
  static std::vector<std::vector<uint8_t>> applied;
  return applied;
}

void NoteMenuStates(const uint8_t* states, int32_t count) { AppliedMenuStates().emplace_back(states, states + count); }

// The bar's items follow the entry window: its states applied as it comes to the front, its moves,
// delete and page steps disabled as another window of the process takes the front, the other items
// left as they are.
TEST_F(EntryActivationTest, TheBarsEntryItemsFollowTheEntryWindow) {
  InstallForm(3, 'D');
  InstallHook<EntryShellServices>(EntryShellServices{.applyMenuStates = NoteMenuStates});
  AppliedMenuStates().clear();
  std::vector<std::vector<uint8_t>> behind, front;
  RunWithEvents([&] {
    RunLinesInProcess({"vLog:=\"\""});
    std::unique_ptr<RecordEntryContext> entry = OpenEntry(3);
    TbWindowPtr mac = NewWindow(50), other = nullptr;
    if (!entry || !mac) return;
    {
      VFormWindow window(mac, entry.get());
      PumpUntil(*entry, "D11;");
      AppliedMenuStates().clear();
      other = NewWindow(400);
      PumpUntil(*entry, "D11;D12;");
      behind = AppliedMenuStates();
      AppliedMenuStates().clear();
      Click(mac);
      PumpUntil(*entry, "D11;D12;D11;");
      front = AppliedMenuStates();
      entry->CloseForm();
    }
    if (other) TbDisposeWindow(other);
    TbDisposeWindow(mac);
  });
  InstallHook<EntryShellServices>(EntryShellServices{});
  ASSERT_EQ(behind.size(), 1u) << "one application as the window went behind";
  for (int action = 0; action < kCommandStates; ++action) {
    const bool entrys = action >= kEntryActionAcceptNext && action <= kEntryActionLastPage;
    EXPECT_EQ(behind[0][size_t(action)], entrys ? 0 : kStateNotConcerned) << "behind, action " << action;
  }
  ASSERT_FALSE(front.empty()) << "no application as the window came back";
  EXPECT_EQ(front[0][size_t(kEntryActionPreferences)], 1) << "the entry's own states";
}

// What the entries asked of the shell's form bars, in order ("+7" shown, "-7" taken away).
std::string& FormBarCalls() {
  static std::string calls;
  return calls;
}

void NoteFormBar(int16_t bar, bool shown) { FormBarCalls() += (shown ? "+" : "-") + std::to_string(bar) + ";"; }

// A form's menu bar is shown while its entry's window is in front and taken away as another window
// takes the front and when the entry ends; a stored negative number (the active bar) shows the same
// bar, a form without one and a dialog show none.
TEST_F(EntryActivationTest, TheFormsMenuBarIsShownWhileItsWindowIsInFront) {
  InstallForm(4, 'E');
  InstallForm(5, 'F');
  InstallHook<EntryShellServices>(EntryShellServices{.showFormMenuBar = NoteFormBar});
  FormBarCalls().clear();
  std::string opened, behind, back, ended, dialog;
  RunWithEvents([&] {
    RunLinesInProcess({"vLog:=\"\""});
    std::unique_ptr<RecordEntryContext> entry = OpenEntry(4), plain = OpenEntry(5);
    TbWindowPtr other = NewWindow(400), mac = NewWindow(50);  // the entry's window made last, in front
    if (!entry || !plain || !mac || !other) return;
    entry->GetForm()->menuBar = -7;
    {
      VFormWindow window(mac, entry.get()), otherWindow(other, plain.get());
      entry->EnterEntryContext();
      opened = FormBarCalls();
      PumpUntil(*entry, "E11;");
      FormBarCalls().clear();
      Click(other);
      PumpUntil(*entry, "E11;E12;F11;");
      behind = FormBarCalls();
      FormBarCalls().clear();
      Click(mac);
      PumpUntil(*entry, "E11;E12;F11;F12;E11;");
      back = FormBarCalls();
      FormBarCalls().clear();
      entry->LeaveEntryContext();
      ended = FormBarCalls();
      FormBarCalls().clear();
      entry->SetDialogMode();
      entry->EnterEntryContext();
      dialog = FormBarCalls();
      entry->CloseForm();
      plain->CloseForm();
    }
    TbDisposeWindow(other);
    TbDisposeWindow(mac);
  });
  InstallHook<EntryShellServices>(EntryShellServices{});
  EXPECT_EQ(opened, "+7;") << "the window in front shows its form's bar";
  EXPECT_EQ(behind, "-7;") << "another window in front, whose form has no bar";
  EXPECT_EQ(back, "+7;") << "a click brings it back";
  EXPECT_EQ(ended, "-7;");
  EXPECT_EQ(dialog, "") << "a dialog shows no bar of its form";
}

}  // namespace
