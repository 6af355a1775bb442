// A plug-in refused at the opening stops the server at once: two plug-ins of one number in the
// plug-in folder are a duplicate, and the server program, run whole in a process of its own, ends by itself
// with a failure status (its window's process ended at its abort mark) instead of serving.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "server/requests/ServerListener.h"
#include "server/shell/tests/PluginFiles.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "tests/TempFolder.h"
#include "toolbox/system/ProgramKind.h"

namespace {

const Plugin kSample{Q9_TEST_PLUGIN, 3000, "Sample", {"AddOne(&L):L"}};

class RefusedPluginStop : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
    SetProgramIsServer(true);
    MakeItemsDatabase();
  }
  void TearDown() override {
    ShellServerFixture::TearDown();
    unsetenv("Q9_APPLICATION_FOLDER");
  }

  TempFolder program;
};

TEST_F(RefusedPluginStop, ADuplicatePluginEndsTheServerWithAFailureStatus) {
  PutPluginFile(program / "Plugins", "First", kSample);
  PutPluginFile(program / "Plugins", "Second", Plugin{Q9_TEST_PLUGIN, 3000, "Other name, same number", {"Ping"}});
  ASSERT_FALSE(LaunchServer()) << "the server served with a refused plug-in:\n" << output;
  EXPECT_EQ(lastStatus, kNoDatabaseExitCode) << "it ended by itself, not at the bound's kill\n" << output;
  EXPECT_NE(output.find("Other name, same number"), std::string::npos) << "the duplicate is named\n" << output;
  EXPECT_EQ(output.find("serving on port"), std::string::npos) << output;
}

}  // namespace
