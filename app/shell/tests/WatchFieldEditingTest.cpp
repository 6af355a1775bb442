// A field of a table's current record typed over in the debugger's category pane, as a user does at a
// stop: the method goes on with the value typed; pictures, subtables and tables without a current
// record are not changed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/tests/ShellCommandFixture.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CodeDescriptors.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/ADebugWindow.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/system/ProcessControl.h"

namespace {

// Each special key is a pair, the character and its key code, because DisplayInjectKeyDown takes
// both; the plain characters typed below are sent with code 0.
constexpr uint8_t kReturnKey = 13, kReturnCode = 0x24, kBackspaceKey = 8, kBackspaceCode = 0x33;

// Drives a real debugger window with injected input: ClickAt and the key calls only queue events,
// and nothing reacts until Drive runs scheduler passes. So each action is followed by a Drive on
// the state it should bring about.
class WatchFieldEditing : public ShellCommandFixture {
 protected:
  void SetUp() override {
    ShellCommandFixture::SetUp();
    DisplayClearInput();
    StartWindowFramework();
    // The installed services are copied and put back with just two answers replaced, so the other
    // hooks keep working.
    ApplicationServices application = Installed<ApplicationServices>();
    application.mayUseDebugger = [] { return true; };
    application.debuggerDisabled = [] { return false; };
    InstallHook<ApplicationServices>(application);
  }
  void TearDown() override {
    // The break manager is shared, so a breakpoint left behind could stop a method of a later
    // test.
    TheBreakManager().ClearBreakpoints();
    StopWindowFramework();
    ShellCommandFixture::TearDown();
  }
  bool Drive(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
      if (done()) return true;
      RunSchedulerPass(true);
    }
    // Asked once more because the last pass may have met the condition just as the ten seconds ran
    // out.
    return done();
  }
  void ClickAt(ADebugWindow* w, TbPoint local) {
    TbPort* saved = TbGetPort();
    // The conversion works on the current port, so the window's own port is set for it and the
    // caller's is put back afterwards.
    TbSetPort(&w->GetWindowRecord()->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    DisplayInjectMouseDown(DisplayPoint{.v = local.v, .h = local.h});
    DisplayInjectMouseUp(DisplayPoint{.v = local.v, .h = local.h});
  }
  // The row opened by a click on its expand box; its rows.
  std::vector<int32_t> Open(ADebugWindow* w, AWatchView* tree, int32_t row) {
    TbPoint box{}, text{};
    // Scrolled into view first, since the click needs a point on the screen.
    tree->GetTreeView()->EnsureVisible(row, false);
    if (!tree->PointsOfRow(row, &box, &text)) return {};
    ClickAt(w, box);
    // A timeout is not reported here: the caller then gets an empty list, and Named answers -1 for
    // it.
    Drive([&] { return !tree->ChildRows(row).empty(); });
    return tree->ChildRows(row);
  }
  // Matches by prefix and takes the first hit. "[People]" would also match "[People]Age", so pass
  // the rows of one level only.
  int32_t Named(AWatchView* tree, const std::vector<int32_t>& rows, const std::string& start) {
    for (int32_t row : rows)
      if (tree->NameOfRow(row).rfind(start, 0) == 0) return row;
    return -1;
  }
};

TEST_F(WatchFieldEditing, AFieldsValueTypedInTheCategoryPaneIsStoredInTheCurrentRecord) {
  Outcome outcome;
  Method("test", {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=10", "a:=1",
                  "%STORE CURRENT RECORD%([1])", "age:=[1:2]", "name:=[1:1]"});
  TheBreakManager().AddBreakpoint(AProcDesc(1, true), 4, true);
  const int16_t n = Spawn([&outcome](LanguageTask*) {
    bool started = false;
    // A Pascal string: the length byte 4, then the name.
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
    outcome.error = PendingRuntimeError();
    outcome.values["age"] = Read("age");
    outcome.values["name"] = Read("name");
  });
  ADebugWindow* w = nullptr;
  // Also ends when the process dies, so a method that fails before the breakpoint is reported at
  // once instead of after the full wait.
  ASSERT_TRUE(Drive([&] { return (w = ShownDebugWindow(n)) != nullptr || !ProcessIsAlive(n); }));
  ASSERT_NE(w, nullptr) << "the breakpoint stops the method; error " << outcome.error;
  AWatchView* tree = w->GetCategoryView();
  const std::vector<int32_t> tables = Open(w, tree, tree->FindRow(AWatchFields()));
  const int32_t people = Named(tree, tables, "[People]");
  ASSERT_NE(people, -1);
  const std::vector<int32_t> fields = Open(w, tree, people);
  const int32_t age = Named(tree, fields, "[People]Age");
  const int32_t kids = Named(tree, fields, "[People]Kids");
  ASSERT_NE(age, -1);
  ASSERT_NE(kids, -1);
  EXPECT_EQ(tree->ValueOfRow(age), "10");
  EXPECT_FALSE(tree->MayEditValue(kids)) << "a subtable is not typed";
  // A click on the row, then on its value: opened for typing.
  TbPoint box{}, text{};
  tree->GetTreeView()->EnsureVisible(age, false);
  ASSERT_TRUE(tree->PointsOfRow(age, &box, &text));
  ClickAt(w, text);
  // The second click opens the value only on a row already selected, so the selection is awaited
  // first.
  ASSERT_TRUE(Drive([&] { return tree->GetTreeView()->GetNextItem(-1, kTreeSelected) == age; }));
  int16_t first = 0, divider = 0, second = 0, right = 0;
  tree->GetTreeView()->GetColumnPositions(&first, &divider, &second, &right);
  // Same height as the name, four pixels into the value column.
  ClickAt(w, TbPoint{text.v, int16_t(second + 4)});
  ASSERT_TRUE(Drive([&] { return tree->EditedRow() == age; })) << "a field's value opens for typing";
  // One Backspace is enough for the two digits of "10", as the value opens with its text selected;
  // if it erased just one digit, the result would be "141".
  DisplayInjectKeyDown(kBackspaceKey, kBackspaceCode);
  for (char c : std::string("41")) DisplayInjectKeyDown(uint8_t(c), 0);
  DisplayInjectKeyDown(kReturnKey, kReturnCode);
  ASSERT_TRUE(Drive([&] { return tree->EditedRow() == -1; }));
  EXPECT_EQ(tree->ValueOfRow(age), "41") << "read back from the stopped process's record";
  // No current record in the other table: nothing is stored.
  EXPECT_FALSE(AWatchField(kCities, kPopulation).SetValueFromTextIn(nullptr, nullptr, "5"));
  DisplayInjectKeyDown('r', 0, kTbCmdKey);
  // The outcome is filled by the spawned process after the method returns, so it is read only once
  // that process has ended.
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.values["age"], "41") << "the record was stored with the value typed";
  EXPECT_EQ(outcome.values["name"], "Ann");
}

// With the types option a field's name ends with its type, an alpha field's with its declared length.
TEST_F(WatchFieldEditing, AFieldsTypeNamesAnAlphasLength) {
  AWatchField name(kPeople, kName), age(kPeople, kAge);
  name.SetViewOptions(kWatchShowTypes);
  age.SetViewOptions(kWatchShowTypes);
  const std::string alpha = name.GetNameIn(nullptr, nullptr);
  EXPECT_EQ(alpha.rfind("[People]Name : ", 0), 0u) << alpha;
  EXPECT_NE(alpha.find("20"), std::string::npos) << alpha;
  const std::string number = age.GetNameIn(nullptr, nullptr);
  // Without a declared length no digits may follow the type, not even a zero.
  EXPECT_EQ(number.find("0"), std::string::npos) << number;
  EXPECT_FALSE(AWatchField(kPeople, kKids).IsValueEditableIn(nullptr, nullptr)) << "a subtable is not typed";
}

}  // namespace
