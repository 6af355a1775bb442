// A database whose structure was compiled opens compiled when its start choice says so, the package
// linked and its methods run natively; with the choice back to interpreted, or without compiled code,
// it opens interpreted.
#include <gtest/gtest.h>

#include <cstring>

#include "language/callback/CompiledCodeLoader.h"
#include "language/core/CompilerBinding.h"
#include "language/core/MethodLookup.h"
#include "language/core/tests/MethodAssembler.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

// Each test starts from a new database with one interpreted method, Twice. Compile adds native
// code beside it, and Reopen makes a changed choice count, since compiled or interpreted is
// settled while opening.
class CompiledOpening : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    SetAlertsAllowed(false);
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
    // One method list entry: the name as a Pascal string from byte 0 (length 5, then Twice) and
    // the method's number, 1, at byte 32. The code resource below has the same number as its id,
    // which ties the two together.
    std::vector<uint8_t> list(kMethodEntrySize, 0);
    const char kName[] = "Twice";
    list[0] = uint8_t(std::strlen(kName));
    std::memcpy(&list[1], kName, list[0]);
    const int16_t number = 1;
    std::memcpy(&list[32], &number, 2);
    const std::vector<uint8_t> code = AssembleMethod({"$0:=$1*2"});
    ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0));
    ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), 1, 0));
  }
  void TearDown() override {
    // A failed ASSERT in Compile returns before its own DeleteCompiler, so the compiler is deleted
    // here as well, before the fixture closes down.
    DeleteCompiler();
    ServerShellFixture::TearDown();
  }
  static void Compile() {
    ACompiler* compiler = SetUpCompiler();
    ASSERT_TRUE(compiler && compiler->IsBound());
    ASSERT_TRUE(compiler->CompileDatabase(false));
    // CompileDatabase only starts the work; the scheduler passes carry it out. The limit of 100000
    // passes keeps a compilation that never becomes idle from hanging the test.
    for (int pass = 0; pass < 100000 && !compiler->IsCompilerIdle(); ++pass) RunSchedulerPass(false);
    ASSERT_TRUE(compiler->lastSuccess);
    DeleteCompiler();
  }
  void Reopen() {
    Close();
    ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  }
};

TEST_F(CompiledOpening, TheStartChoiceDecidesAtTheNextOpening) {
  Compile();
  Reopen();
  EXPECT_FALSE(gDatabase.runsCompiled) << "compiled and interpreted code: interpreted until chosen";
  SetStartChoice(true);
  Reopen();
  EXPECT_TRUE(gDatabase.runsCompiled);
  EXPECT_EQ(CompiledMethodCount(), 1);
  SetStartChoice(false);
  Reopen();
  EXPECT_FALSE(gDatabase.runsCompiled);
  EXPECT_FALSE(CompiledCodeLoaded());
}

// The open-database dialog's choice overrides the start choice of a structure with both kinds of code.
TEST_F(CompiledOpening, TheDialogsChoiceDecidesForAStructureWithBothKindsOfCode) {
  Compile();
  struct Case {
    bool startChoice;
    uint8_t dialogChoice;
    bool compiled;
  };
  // In the first two cases the dialog's choice, 2 for compiled and 1 for interpreted, contradicts
  // the start choice and wins. With 0 the start choice decides, once each way.
  const Case kCases[] = {{false, 2, true}, {true, 1, false}, {true, 0, true}, {false, 0, false}};
  for (const Case& c : kCases) {
    SetStartChoice(c.startChoice);
    gNextOpening.compiledChoice = c.dialogChoice;
    Reopen();
    EXPECT_EQ(gDatabase.runsCompiled, c.compiled) << c.startChoice << " " << int(c.dialogChoice);
  }
  // This global outlives the fixture, so it is left at 0 for later tests.
  gNextOpening.compiledChoice = 0;
}

TEST_F(CompiledOpening, ADamagedPackageOpensInterpreted) {
  Compile();
  // With compiled code chosen, only the damaged package can make the opening fall back to
  // interpreted; Reopen also checks that the opening itself succeeds.
  SetStartChoice(true);
  const uint8_t damaged[] = {'Q', '9', 'N', 'C', 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
  // The damaged package takes the same type and id, so the good one is removed first. Its handle
  // is disposed of only after the removal, which still needs it.
  if (TbHandle old = Get1PseudoResource(TbFourCC("MX64"), 0)) {
    RemovePseudoResource(old);
    TbDisposeHandle(old);
  }
  ASSERT_TRUE(WriteNewPseudoResource(damaged, int32_t(sizeof damaged), TbFourCC("MX64"), 0, 0));
  Reopen();
  EXPECT_FALSE(gDatabase.runsCompiled);
  EXPECT_FALSE(CompiledCodeLoaded());
}

}  // namespace
