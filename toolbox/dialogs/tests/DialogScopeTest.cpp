// Entering a dialog context sets the current process's variable scope for the dialog and sets the
// compiled-code hook aside; leaving gives both back, also when contexts nest.
#include <gtest/gtest.h>

#include <string>

#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

// Takes one dialog context through nested enter and leave calls against a process on the stack,
// reading back the three scope flags and the hook pointer after each step. Each enter is paired
// with a leave given the same DialogScopeSave, innermost first. The test works on program-wide
// globals, so it saves both at the start and restores them at the end.
void SomeHook(void*) {}

// Writes the flags as digits in index order, so "110" means the first two are set and the third is
// clear.
std::string Flags(const taskuser& p) {
  return std::to_string(p.fVariableScopeFlags[0]) + std::to_string(p.fVariableScopeFlags[1]) +
         std::to_string(p.fVariableScopeFlags[2]);
}

TEST(DialogScope, TheProcessScopeIsTheDialogsUntilTheContextIsLeft) {
  taskuser process;
  // The flags start as 0, 0, 1, the exact opposite of the dialog's 1, 1, 0, so a flag that enter
  // or leave missed would show.
  process.fVariableScopeFlags[0] = 0;
  process.fVariableScopeFlags[1] = 0;
  process.fVariableScopeFlags[2] = 1;
  taskuser* savedProcess = gCurrentTaskUser;
  CompiledCodeHookProc savedHook = CompiledCodeHook;
  gCurrentTaskUser = &process;
  CompiledCodeHook = SomeHook;
  DialogContext* context = NewDialogContext(true);
  DialogScopeSave outer;
  EXPECT_EQ(EnterDialogContext(context, outer), &process);
  EXPECT_EQ(Flags(process), "110");
  EXPECT_TRUE(InDialogVariableScope());
  EXPECT_EQ(CompiledCodeHook, nullptr);
  DialogScopeSave inner;
  EnterDialogContext(context, inner);
  LeaveDialogContext(context, inner);
  EXPECT_EQ(Flags(process), "110") << "the inner leave gives back the outer dialog's scope";
  EXPECT_EQ(CompiledCodeHook, nullptr);
  LeaveDialogContext(context, outer);
  EXPECT_EQ(Flags(process), "001");
  EXPECT_FALSE(InDialogVariableScope()) << "what it answered before the dialog";
  process.fVariableScopeFlags[2] = 0;
  process.fVariableScopeFlags[1] = 1;
  EXPECT_TRUE(InDialogVariableScope()) << "the second flag set, the third clear";
  EXPECT_EQ(CompiledCodeHook, SomeHook);
  process.fVariableScopeFlags[1] = 0;
  process.fVariableScopeFlags[2] = 1;
  gCurrentTaskUser = nullptr;
  EXPECT_FALSE(InDialogVariableScope()) << "no process";
  DialogScopeSave none;
  EXPECT_EQ(EnterDialogContext(context, none), nullptr);
  LeaveDialogContext(context, none);
  EXPECT_EQ(CompiledCodeHook, SomeHook) << "nothing set aside without a process";
  DiscardDialogContext(context);
  // The global must not keep pointing at the local process once the test returns.
  gCurrentTaskUser = savedProcess;
  CompiledCodeHook = savedHook;
}

}  // namespace
