// A database compiled by the compiler and run compiled, seen by the debugger and the runtime
// explorer: its native methods keep no call chain, so the trace command, the explorer's trace action
// and the variables of the watch list are left out, as they are not while it runs interpreted.
#include <gtest/gtest.h>

#include "app/connection/ClientOpening.h"
#include "language/callback/CompiledCodeLoader.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/CompilerBinding.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/DebugHooks.h"
#include "app/shell/tests/ExplorerTabs.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "app/shell/tests/RuntimeExplorerFixture.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/system/Scheduler.h"

namespace {

class CompiledDatabase : public RuntimeExplorerFixture {
 protected:
  void SetUp() override {
    RuntimeExplorerFixture::SetUp();
    AddMethod(1, "traced", {"a:=1", "#157", "b:=a+1", "done:=1"});
  }
  void TearDown() override {
    fRelease = true;
    if (fWaiter > 0) Drive([this] { return !ProcessIsAlive(fWaiter); });
    ReleaseCompiledCode();
    DeleteCompiler();
    RuntimeExplorerFixture::TearDown();
  }

  // A full compile run to its end and its code loaded as the opening of a compiled database loads it.
  void CompileAndLoad() {
    ACompiler* compiler = SetUpCompiler();
    ASSERT_TRUE(compiler && compiler->IsBound());
    ASSERT_TRUE(compiler->CompileDatabase(false));
    Pass([&] { return compiler->IsCompilerIdle(); }, 1000000);
    ASSERT_TRUE(compiler->lastSuccess);
    ASSERT_EQ(LoadCompiledCode(), 0) << CompiledCodeLoadError();
    int16_t declared = 0;
    ASSERT_NE(Installed<CompiledCodeServices>().findCompiledMethod(1, &declared), nullptr) << "runs interpreted";
  }

  static bool WatchesVariables() {
    for (const auto& category : WatchCategories(false))
      if (dynamic_cast<AWatchVariables*>(category.get())) return true;
    return false;
  }

  bool fRelease = false;
  int16_t fWaiter = 0;
};

TEST_F(CompiledDatabase, TheDebuggerSeesHowTheDatabaseRuns) {
  struct Case {
    const char* how;
    bool compiled;
  };
  // Process 1 is the design process, which the explorer never traces: one that waits takes its place.
  fWaiter = Spawn([this](LanguageTask*) {
    while (!fRelease) YieldToScheduler();
  });
  for (const Case c : {Case{"interpreted", false}, Case{"compiled", true}}) {
    SCOPED_TRACE(c.how);
    if (c.compiled) CompileAndLoad();
    EXPECT_EQ(CompiledCodeRuns(), c.compiled);
    EXPECT_EQ(WatchesVariables(), !c.compiled) << "compiled code keeps its variables apart";

    Outcome outcome;
    const int16_t n = Start("traced", {"b", "done"}, outcome);
    EXPECT_EQ(ARuntimeExplorer::CanApplyProcessAction(n, kProcessTrace), !c.compiled);
    ADebugWindow* w = c.compiled ? nullptr : Stopped(n, 3);
    if (!c.compiled) {
      ASSERT_NE(w, nullptr) << "interpreted, the trace command stops";
      Command('r');
    }
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    EXPECT_EQ(ShownDebugWindow(n), nullptr);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.values["b"], "2");
    EXPECT_EQ(outcome.values["done"], "1");
  }
  fRelease = true;
  ReleaseCompiledCode();
  EXPECT_FALSE(CompiledCodeRuns()) << "released, the database runs interpreted again";
}

// The runtime explorer of a database running compiled shows only its watch and process pages; the
// break and catch pages come back once it runs interpreted again.
TEST_F(CompiledDatabase, TheExplorerShowsOnlyTheWatchAndProcessPagesWhileCompiled) {
  for (const bool compiled : {true, false}) {
    SCOPED_TRACE(compiled ? "compiled" : "interpreted");
    if (compiled) CompileAndLoad();
    else ReleaseCompiledCode();
    OpenRuntimeExplorerWindow(true);
    ASSERT_TRUE(Drive([] { return OpenExplorer() && TabPoint(OpenExplorer(), kExplorerPageWatches).h != 0; }));
    ARuntimeExplorer* e = OpenExplorer();
    EXPECT_TRUE(e->ButtonShown(kExplorerPageCommand + kExplorerPageWatches));
    EXPECT_TRUE(e->ButtonShown(kExplorerPageCommand + kExplorerPageProcesses));
    EXPECT_EQ(e->ButtonShown(kExplorerPageCommand + kExplorerPageBreakpoints), !compiled);
    EXPECT_EQ(e->ButtonShown(kExplorerPageCommand + kExplorerPageCatches), !compiled);
    e->ShowPage(kExplorerPageCatches);
    EXPECT_EQ(e->Page(), compiled ? kExplorerPageWatches : kExplorerPageCatches);
    CloseRuntimeExplorer();
    ASSERT_TRUE(Drive([] { return OpenExplorer() == nullptr; }));
  }
}

// The client asks the server for structure changes less often while the database runs compiled,
// whether the code was loaded by the opening or later, and at the usual pace once it is released.
TEST_F(CompiledDatabase, ACompiledDatabaseIsPolledLessOften) {
  const int32_t saved = gPseudoResPollInterval;
  ChooseStructurePollInterval();
  EXPECT_EQ(gPseudoResPollInterval, kPseudoResPollTicks) << "interpreted";
  CompileAndLoad();
  ChooseStructurePollInterval();
  EXPECT_EQ(gPseudoResPollInterval, kPseudoResCompiledPollTicks) << "compiled";
  ReleaseCompiledCode();
  ChooseStructurePollInterval();
  EXPECT_EQ(gPseudoResPollInterval, kPseudoResPollTicks) << "released";
  gPseudoResPollInterval = saved;
}

}  // namespace
