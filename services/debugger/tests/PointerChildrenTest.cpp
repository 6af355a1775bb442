// A pointer to a caller's local seen from the called method at a stop: its value says whose local it
// is, and the row under it shows that local of the caller, not a local of the shown level.
#include <gtest/gtest.h>

#include "language/commands/PointerValues.h"
#include "services/debugger/AStack.h"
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
    // The same pointer typed as an expression says whose local it is too; a value that is no
    // pointer, or a pointer to the shown level's own local, says nothing more.
    const struct {
      const char* expression;
      bool named;
    } kExpressions[] = {{"$1", true}, {"$1->", false}, {"->$x", false}};
    for (const auto& e : kExpressions) {
      AWatchExpression expression(e.expression);
      std::string shown;
      ASSERT_TRUE(expression.GetValueText(stack, frame, &shown)) << e.expression;
      EXPECT_EQ(shown.find(" (outer)") != std::string::npos, e.named) << e.expression << ": " << shown;
      if (e.named) EXPECT_EQ(shown, text) << "as the parameter's row shows it";
    }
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

// The current object's row points to the object the level's method runs for, as the language's
// reference gave it at the method's entry, and opens on it; a level that runs for none shows it
// undefined, with nothing under it.
TEST_F(PointerChildren, TheCurrentObjectRowOpensOnTheObjectTheLevelRunsFor) {
  AddMethod(1, "object", {"target:=41", "target:=target+1", "a:=1"});
  Break(1, 3);
  Outcome outcome;
  const int16_t n = Start("object", {"target"}, outcome);
  ADebugWindow* w = Stopped(n, 3, "object");
  ASSERT_NE(w, nullptr) << "error " << outcome.error;
  MethodCall* frame = w->GetCodeView()->Frame();
  {
    ATaskSwitcher watched(n);
    AStack* stack = StackOfProcess(n);
    AStackDesc* entry = stack->FindFrame(frame);
    ASSERT_NE(entry, nullptr);
    AWatchSelf self;
    EXPECT_EQ(self.GetName(), "Current object");
    std::string none;
    self.GetValueText(stack, frame, &none);
    EXPECT_FALSE(self.HasChildren(stack, frame)) << "a project method runs for no object: " << none;
    const unsigned char name[] = "\x06target";
    PointerRecord object = VariablePointerRecord(1, name, -1);
    void* const kept = entry->self;
    entry->self = &object;
    std::string text;
    ASSERT_TRUE(self.GetValueText(stack, frame, &text));
    EXPECT_NE(text.find("target"), std::string::npos) << text;
    EXPECT_NE(text, none);
    ASSERT_TRUE(self.HasChildren(stack, frame));
    WatchChildren children;
    self.ExpandingIn(stack, frame, 3, &children);
    ASSERT_EQ(children.size(), 1u);
    std::string value;
    ASSERT_TRUE(children[0]->GetValueText(stack, frame, &value));
    EXPECT_EQ(value, "42") << "the pointed variable as the method left it";
    entry->self = kept;
  }
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["target"], "42");
}

}  // namespace
