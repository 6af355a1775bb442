// A client asks a real server what compiled code the structure holds and whether the database is to
// start compiled; from the answers it chooses how to run and whether the switch between the two ways
// is offered after the opening.
#include <gtest/gtest.h>

#include <cstring>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientOpening.h"
#include "language/core/CompiledState.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

struct Code {
  bool variables = false;     // 'VART' 0
  bool nativeCode = false;    // 'MX86' 0
  bool methodTexts = false;   // a 'CCQ9'
  bool compileTime = false;   // 'Q9Q9' 3
  int32_t startChoice = -1;   // 'Q9Q9' 4, -1 none
};
Code gCode;

void Put4(TbTypeCode type, int16_t id, uint32_t value) {
  const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
  WriteNewPseudoResource(bytes, 4, type, id, 0);
}

void MakeCompiledStructure(const std::string& folder) {
  MakeStructure(folder);
  const uint8_t code[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  if (gCode.variables) WriteNewPseudoResource(code, 8, TbFourCC("VART"), 0, 0);
  if (gCode.nativeCode) WriteNewPseudoResource(code, 8, TbFourCC("MX86"), 0, 0);
  if (gCode.methodTexts) WriteNewPseudoResource(code, 8, TbFourCC("CCQ9"), 1, 0);
  if (gCode.compileTime) Put4(TbFourCC("Q9Q9"), 3, 3'800'000'000u);
  // The server keeps its start choice in native order, as it reads it.
  if (gCode.startChoice >= 0) WriteNewPseudoResource(&gCode.startChoice, 4, TbFourCC("Q9Q9"), 4, 0);
  UpdateAllPseudoResFiles();
}

TEST(CompiledStateOfTheServer, TheAnswersDecideHowTheDatabaseRunsAndWhetherItMaySwitch) {
  struct Case {
    const char* what;
    Code code;
    int32_t state;
    int32_t startChoice;
    bool runsCompiled;
    bool pendingSwitch;
  };
  const Case cases[] = {
      {"no compiled code", {}, 0, 0, false, false},
      {"compiled variables only", {true, false, true, true, 1}, 0, 0, false, false},
      {"compiled code alone", {true, false, false, true, -1}, 1, 1, true, false},
      {"both kinds, interpreted chosen", {true, true, true, true, 0}, 2, 0, false, true},
      {"both kinds, compiled chosen", {true, true, true, true, 1}, 2, 1, true, true},
      {"both kinds without a compile time", {true, true, true, false, 1}, 2, 1, true, false},
  };
  for (const Case& c : cases) {
    gCode = c.code;
    TestServerSettings settings;
    settings.prepareIn = MakeCompiledStructure;
    TestServer server(settings);
    ASSERT_TRUE(server.started) << c.what;
    InitPseudoResources();
    TempFolder root;
    ServerChoice choice{server.Address(), false, "", ""};
    ClientDatabase database;
    const bool alerts = AlertsAllowed();
    SetAlertsAllowed(false);
    ASSERT_EQ(OpenClientDatabase(choice, root.Path(), &database), 0) << c.what;
    SetAlertsAllowed(alerts);
    EXPECT_EQ(QueryCompiledState(), c.state) << c.what;
    EXPECT_EQ(HasCompiledCode(), c.state == 1 || c.state == 2) << c.what;
    EXPECT_EQ(QueryStartChoice(), c.startChoice) << c.what;
    EXPECT_EQ(ShouldRunCompiled(), c.runsCompiled) << c.what;
    EXPECT_EQ(IsSwitchPending(), c.pendingSwitch) << c.what;
    CloseStructureFiles(database);
    CloseClientDatabase(database);
    EXPECT_EQ(server.Stop(), 0) << c.what;
    // Without a server nor a structure there is no compiled code, and nothing runs compiled.
    EXPECT_EQ(QueryCompiledState(), 0) << c.what << ": no server";
    EXPECT_FALSE(ShouldRunCompiled()) << c.what;
    ClearPendingSwitch();
  }
}

}  // namespace
