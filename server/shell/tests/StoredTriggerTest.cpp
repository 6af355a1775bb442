// A table's trigger as its structure file keeps it: the definition's trigger method number (its
// word 2) and its events, written into a closed structure in the stored form, read back when the
// server opens the database, and the trigger run by the engine through the language the programs
// install: it sees its event and refuses by its result.
#include <cstring>
#include <string>

#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "tests/PassesWhile.h"

namespace {

using StoredTrigger = ServerShellFixture;

constexpr int16_t kTriggerMethod = 7;

// Table 1's stored definition names method 7 as its trigger, on for saving new records only.
void AddTrigger() {
  TbHandle base = GetPseudoResource(kStructurePropertiesType, 0, false);
  ASSERT_NE(base, nullptr);
  int16_t number;
  std::memcpy(&number, *base + kPropertiesTableEntries + kPropertiesTableEntrySize, 2);
  TbHandle definition = GetPseudoResource(kTableDescriptorType, number, false);
  ASSERT_NE(definition, nullptr);
  ASSERT_GE(TbGetHandleSize(definition), kTableDescriptorHeadSize);
  std::memcpy(*definition + kDescriptorTriggerMethod, &kTriggerMethod, 2);
  (*definition)[kDescriptorTriggers + int32_t(kTriggerSaveNew) - 1] = 1;
  ChangedPseudoResource(definition);
  const std::vector<uint8_t> code = AssembleMethod({"<>vEvent:=#369", "$0:=-7"});
  ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), kTriggerMethod, 0));
}

int32_t Event() {
  LangValue v;
  GetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x08<>vEvent"), v, 0);
  const int32_t event = v.tag == kLangLong ? v.longValue : v.tag == kLangReal ? int32_t(v.real) : -1;
  DisposeValue(v);
  return event;
}

struct TriggerCase {
  int16_t event;
  bool accepted;
  int32_t result;
  int32_t seen;  // the event the trigger saw, -1 when it did not run
};
const TriggerCase kCases[] = {
    {kTriggerSaveNew, false, -7, kTriggerSaveNew},
    {kTriggerSaveExisting, true, 0, -1},  // its flag is off: the trigger does not run
};
struct TriggerRun {
  bool accepted = false;
  int32_t result = 99;
  int32_t seen = -2;
};
TriggerRun gRuns[std::size(kCases)];

// The triggers run as in a server process, one data operation each.
void RunTriggers() {
  LanguageTaskScope scope;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    LangValue none;
    none.tag = kLangLong;
    none.longValue = -1;
    SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x08<>vEvent"), none, 0);
    DataOperation operation;
    gRuns[i].accepted = RunTableTrigger(kCases[i].event, 1, &gRuns[i].result);
    gRuns[i].seen = Event();
  }
}

TEST_F(StoredTrigger, TheReopenedStructuresTableRunsItsTriggerForItsEvents) {
  // The shipped command syntax, without keeping the folders it installs for the other tests.
  const ApplicationServices application = Installed<ApplicationServices>();
  shipped_syntax::Prepare();
  InstallHook<ApplicationServices>(application);
  MakeDatabase();
  const TbFileSpec structure = SpecOf("Base.Q9B");
  const int16_t ref = OpenPseudoResFile(&structure, false);
  ASSERT_NE(ref, 0);
  UsePseudoResFile(ref);
  AddTrigger();
  ClosePseudoResFile(ref, true);

  ASSERT_EQ(OpenDatabase(structure), 0);
  EXPECT_EQ(DescriptorTriggerMethod(GetTableDescriptor(1)), kTriggerMethod) << "word 2 as stored";
  const int16_t process =
      NewLanguageProcess(RunTriggers, 4, 512 * 1024, reinterpret_cast<const unsigned char*>("\x08Triggers"));
  ASSERT_GT(process, 0);
  RunPassesWhile([&] { return ProcessIsAlive(process); }, false);
  ASSERT_FALSE(ProcessIsAlive(process));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const TriggerCase& c = kCases[i];
    EXPECT_EQ(gRuns[i].accepted, c.accepted) << c.event;
    EXPECT_EQ(gRuns[i].result, c.result) << c.event;
    EXPECT_EQ(gRuns[i].seen, c.seen) << c.event;
  }
}

}  // namespace
