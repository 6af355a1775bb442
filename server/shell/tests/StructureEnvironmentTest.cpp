// The toolbox reads the program's environment again once a database opens, so that what it keeps
// of the structure (the structure file command's answer) names the structure now open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/connection/ClientOpening.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

std::string StructureName() {
  VStr<255> name;
  VEngine::GetStructureName(name);
  unsigned char text[256];
  name.ToPString(text, 255, kCharSetMac);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class StructureEnvironment : public ServerShellFixture {};

TEST_F(StructureEnvironment, AMadeOrOpenedDatabaseGivesTheToolboxItsStructuresName) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  EXPECT_EQ(StructureName(), "Base.Q9B") << "a new database";
  Close();
  ASSERT_EQ(CreateDatabase(SpecOf("Other.Q9B"), true), 0);
  Close();
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  EXPECT_EQ(StructureName(), "Base.Q9B") << "an opened database";
  Close();
  ASSERT_EQ(OpenDatabase(SpecOf("Other.Q9B")), 0);
  EXPECT_EQ(StructureName(), "Other.Q9B") << "the database opened last";
}

// A client knows the structure as its mirror of the server's: the mirror's name once it has opened.
TEST(ClientStructureEnvironment, AClientsOpeningGivesTheToolboxTheMirrorsName) {
  TempFolder program, root;
  setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
  SetProgramIsServer(false);
  PseudoResOnServer = false;
  InitPseudoResources();
  TestServerSettings settings;
  settings.prepareIn = MakeStructure;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), 0)
      << (database.failedStep ? database.failedStep : "");
  EXPECT_EQ(StructureName(), "Structure.LOCQ");
  CloseClientDatabase(database);
  EXPECT_EQ(server.Stop(), 0);
  unsetenv("Q9_APPLICATION_FOLDER");
  PseudoResOnServer = true;
  InitPseudoResources();
}

}  // namespace
