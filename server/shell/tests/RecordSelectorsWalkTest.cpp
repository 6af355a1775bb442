// The record, selection and set selectors called by a plug-in built by the tests, through the entry
// it is handed: in a client connected to a real server on loopback (server sets, and a set of the
// client's own), and in the server program on its own data file. Every program gives the same
// answers a method would see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/LanguageTask.h"
#include "platform/host/HostLibraries.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

using RunRecordWalk = int32_t (*)(EngineCallBackProc entry, int16_t table, const char* set, int32_t* answers);
constexpr int kMostWords = 128;
constexpr int32_t kUntouched = -77;

struct Step {
  const char* what;
  int32_t error;
  int32_t answer;
};

// What a method sees at each step of the plug-in's walk over three new records.
const Step kWalk[] = {
    {"the set made empty", 0, kUntouched},
    {"a new record", 0, kUntouched}, {"saved", 0, kUntouched}, {"added to the set", 0, kUntouched},
    {"a new record", 0, kUntouched}, {"saved", 0, kUntouched}, {"added to the set", 0, kUntouched},
    {"a new record", 0, kUntouched}, {"saved", 0, kUntouched}, {"added to the set", 0, kUntouched},
    {"the set used", 0, kUntouched},
    {"its records", 0, 3},
    {"the first", 0, kUntouched},
    {"its number", 0, 0},
    {"the next", 0, kUntouched},
    {"the next", 0, kUntouched},
    {"the position", 0, 2},
    {"not past the end", 0, 0},
    {"past the end", 0, kUntouched},
    {"the end", 0, 1},
    {"a load past the end does nothing", 0, kUntouched},
    {"position 1", 0, kUntouched},
    {"its number", 0, 1},
    {"position 3 is outside", kEngineBadPosition, kUntouched},
    {"back to 0", 0, kUntouched},
    {"back before the start", 0, kUntouched},
    {"the position before the start", 0, BeforeSelectionPosition},
    {"before the selection", 0, 1},
    {"not locked", 0, 0},
    {"record 2 alone", 0, kUntouched},
    {"one record", 0, 1},
    {"its number", 0, 2},
    {"record 3 is not in the table", kEngineBadPosition, kUntouched},
    {"the set cleared", 0, kUntouched},
    {"the selection stays", 0, 1},
    {"a number the table does not know", kEngineNotAvailable, kUntouched},
};
constexpr int kSteps = int(sizeof kWalk / sizeof kWalk[0]);

void RunWalk(const char* set) {
  HMODULE plugin = LoadLibraryA(Q9_TEST_PLUGINS "RecordWalkPlugin.so");
  ASSERT_NE(plugin, nullptr);
  auto run = reinterpret_cast<RunRecordWalk>(GetProcAddress(plugin, "RunRecordWalk"));
  ASSERT_NE(run, nullptr);
  std::vector<int32_t> answers(kMostWords, -12345);
  const int32_t words = run(VEngine::GetCallBack(), 1, set, answers.data());
  EXPECT_TRUE(FreeLibrary(plugin));
  ASSERT_EQ(words, 2 * kSteps);
  for (int i = 0; i < kSteps; ++i) {
    EXPECT_EQ(answers[size_t(2 * i)], kWalk[i].error) << "step " << i << ", " << kWalk[i].what << " (" << set << ")";
    EXPECT_EQ(answers[size_t(2 * i + 1)], kWalk[i].answer) << "step " << i << ", " << kWalk[i].what << " (" << set << ")";
  }
}

class RecordWalkOnAClient : public ClientMethodFixture {
 protected:
  RecordWalkOnAClient() : ClientMethodFixture(kFolderStructureSettings) {}
};

TEST_F(RecordWalkOnAClient, ASetOfTheServerGivesTheWalk) {
  RunConnected([] { RunWalk("Walked"); });
}

TEST_F(RecordWalkOnAClient, ASetOfTheClientsOwnGivesTheSameWalk) {
  RunConnected([] { RunWalk("$Walked"); });
}

using RecordWalkInTheServer = ServerProcessEngineFixture;

TEST_F(RecordWalkInTheServer, TheEngineGivesTheSameWalk) { RunWalk("Walked"); }

}  // namespace
