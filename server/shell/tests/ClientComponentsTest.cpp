// A client's components at its opening against a real server: read from the server's structure
// through the client's mirror, their hidden methods left out of the client's language; a component
// made for a newer version stops the opening at its step.
#include <gtest/gtest.h>

#include <string>

#include "app/connection/ClientOpening.h"
#include "language/callback/ModuleMgr.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "tests/ComponentBlocks.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Adds one component, as resource 4, with a single hidden method numbered 77. The resource file is
// updated at the end so that the server, which opens the structure from the folder, finds the
// component there.
void StructureWithComponent(const std::string& folder, int16_t version) {
  MakeStructure(folder);
  Component component;
  component.version = version;
  component.lists[kModuleMethodList] = {{77, kModuleLevelHidden, 0}};
  AddPseudoResource(DescriptionBlock(component), kTypeModuleDescription, 4);
  UpdatePseudoResFile(CurPseudoResFile());
}

class ClientComponents : public ::testing::Test {
 protected:
  // The resource layer is initialized again after the flag changes, so that it starts in the
  // client's mode; TearDown does the same after setting the flag back.
  void SetUp() override {
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
  }
  void TearDown() override {
    PseudoResOnServer = true;
    InitPseudoResources();
  }
  TempFolder root;
};

TEST_F(ClientComponents, TheClientLoadsTheServersComponentsAndANewerOneStopsTheOpening) {
  struct Case {
    void (*prepare)(const std::string&);
    int16_t opened;
    const char* failedStep;
  };
  // The two cases differ only in the component's version: 769 opens, while 1024 is refused with
  // kModuleTooNew at the components step. Lambdas without captures fit the plain function pointer,
  // so each one fixes its own version.
  const Case kCases[] = {
      {[](const std::string& folder) { StructureWithComponent(folder, 769); }, 0, nullptr},
      {[](const std::string& folder) { StructureWithComponent(folder, 1024); }, kModuleTooNew, "the components"},
  };
  for (const Case& c : kCases) {
    TestServerSettings settings;
    settings.prepareIn = c.prepare;
    TestServer server(settings);
    ASSERT_TRUE(server.started);
    ClientDatabase database;
    EXPECT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), c.opened);
    if (c.opened != 0) {
      // The step must be checked for null first, since building a string from a null pointer is
      // undefined.
      ASSERT_NE(database.failedStep, nullptr);
      EXPECT_EQ(std::string(database.failedStep), c.failedStep);
      // A refused opening must leave no module manager behind, and this path does not call
      // CloseClientDatabase.
      EXPECT_EQ(TheModuleMgr(), nullptr);
      continue;
    }
    ASSERT_NE(TheModuleMgr(), nullptr);
    EXPECT_EQ(TheModuleMgr()->ModuleNumber(0), 4);
    // Method 77 was declared hidden, so the loaded component must not show it to the client.
    EXPECT_FALSE(TheModuleMgr()->IsModuleResourceVisible(TbFourCC("CCQ9"), 77));
    CloseClientDatabase(database);
    EXPECT_EQ(TheModuleMgr(), nullptr) << "the components go with the database";
  }
}

}  // namespace
