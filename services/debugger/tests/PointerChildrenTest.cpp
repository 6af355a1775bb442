// A pointer to a caller's local seen from the called method at a stop: its value says whose local it
// is, and the row under it shows that local of the caller, not a local of the shown level.
#include <gtest/gtest.h>

#include "services/debugger/AWatchItems.h"
#include "services/debugger/tests/DebuggerFixture.h"

namespace {

class PointerChildren : public DebuggerFixture {
};

TEST_F(PointerChildren, APointerToACallersLocalNamesItsMethodAndOpensOnThatLocal) {
  AddMethod(1, "outer", {"$x:=5", "M:inner(->$x)", "done:=$x"});
  // The shown level has a local of the same name, which the pointer does not name.
  AddMethod(2, "inner", {"$x:=99", "$1->:=$1->+1", "a:=1"});
  Break(2, 3);
  Outcome outcome;
  const int16_t n = Start("outer", {"done"}, outcome);
  ADebugWindow* w = Stopped(n, 3, "inner");
  ASSERT_NE(w, nullptr) << "error " << outcome.error;
  MethodCall* frame = w->GetCodeView()->Frame();
  {
    ATaskSwitcher watched(n);
    AStack* stack = StackOfProcess(n);
    AWatchVarParameter pointer(1);
    std::string text;
    ASSERT_TRUE(pointer.GetValueText(stack, frame, &text));
    EXPECT_NE(text.find(" (outer)"), std::string::npos) << text;
    ASSERT_TRUE(pointer.HasChildren(stack, frame));
    WatchChildren children;
    pointer.ExpandingIn(stack, frame, 3, &children);
    ASSERT_EQ(children.size(), 1u);
    auto* local = dynamic_cast<AWatchLocalVariable*>(children[0].get());
    ASSERT_NE(local, nullptr);
    std::string value;
    ASSERT_TRUE(local->GetValueText(stack, frame, &value));
    EXPECT_EQ(value, "6") << "the caller's local, changed through the pointer";
    EXPECT_EQ(local->GetName(), "$x (outer)");
    // A copy keeps the level; the shown level's own local is another row.
    std::unique_ptr<AWatch> copy(local->Clone());
    EXPECT_TRUE(copy->IsSame(*local));
    AWatchLocalVariable own(local->GetBaseName().substr(0, local->GetBaseName().find(' ')));
    EXPECT_FALSE(own.IsSame(*local));
    ASSERT_TRUE(own.GetValueText(stack, frame, &value));
    EXPECT_EQ(value, "99");
  }
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "6");
}

}  // namespace
