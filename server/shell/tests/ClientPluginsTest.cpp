// A client's own plug-ins at its opening against a real server: real plug-in files in the client's
// folders of the server, loaded by the loading both programs share, the ones the server marks as
// not to be called disabled, the plug-in menu lists made; a duplicate stops the opening.
#include <gtest/gtest.h>

#include "app/shell/AppShellState.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/connection/ClientPlugins.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginMenuLists.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/tests/PluginFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProgramKind.h"

namespace fs = std::filesystem;

namespace {

// The server's table: "Sample" may not be called, "Menu" may.
void ServerWithPlugins(const std::string& folder) {
  // This runs through prepareIn, and the table is emptied before the two entries go in, so they
  // are the whole of what the server knows. The plug-in numbered 3002 is left out on purpose: the
  // first test expects it active, which shows that a plug-in the server does not list stays
  // enabled.
  MakeStructure(folder);
  ClearPluginTable();
  AddPluginEntry(PluginTableEntry("Sample", 3000, false));
  AddPluginEntry(PluginTableEntry("Menu", 3001, true));
}

// The order of the declarations matters, since the tests count routines by it: in "Menu", "Show"
// is routine 1 and "_Close Chart" routine 4. The declarations with a leading underscore are the
// ones expected as menu items. The numbers 3000 and 3001 must stay those of the server's table
// above.
const Plugin kSample{Q9_TEST_PLUGIN, 3000, "Sample", {"AddOne(&L):L", "_Refresh"}};
const Plugin kMenu{Q9_TEST_PLUGIN, 3001, "Menu", {"Show(&L)", "_Open Chart", "%Area", "_Close Chart"}};
const Plugin kOther{Q9_TEST_PLUGIN, 3002, "Other", {"Ping"}};

// The name starts with its length byte and needs no terminator: for "Menu" the byte is 4 and the
// four letters after it are copied.
std::string Name(const PluginEntry* e) { return std::string(reinterpret_cast<const char*>(e->name + 1), e->name[0]); }

class ClientPluginsTest : public ::testing::Test {
 protected:
  // The program folder and both flags are set before InitPseudoResources, so that it runs with the
  // client's settings; TearDown runs it again after turning the flag back.
  void SetUp() override {
    setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
    CurrentAppShellState().builtInPluginsLeftOut = true;  // the folders' plug-ins alone
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
  }
  // This also runs when a failed ASSERT has left the test before CloseClientDatabase, so loaded
  // plug-ins do not stay for the next test. After a normal close it meets an empty table.
  void TearDown() override {
    UnloadClientPlugins();
    unsetenv("Q9_APPLICATION_FOLDER");
    PseudoResOnServer = true;
    InitPseudoResources();
  }

  TempFolder program, root;
};

TEST_F(ClientPluginsTest, TheClientLoadsItsFoldersAndDisablesWhatTheServerMarks) {
  TestServerSettings settings;
  settings.prepareIn = ServerWithPlugins;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  // The folder's path depends on the server's address, so the server has to be started first, and
  // the files have to be in place before the opening looks for them.
  const std::string local = ClientServerFolder(root.Path(), server.Address());
  PutPluginFile(local + "/Plugins", "Sample", kSample);
  PutPluginFile(local + "/Q9/Plugins", "Menu", kMenu);
  PutPluginFile(local + "/WinQ9X", "Other", kOther);

  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), 0)
      << (database.failedStep ? database.failedStep : "");
  EXPECT_EQ(ClientLocalFolder(), local);
  ASSERT_EQ(PluginTableCount(), 3);
  // The rows follow the order of loading and not the order in which the files were put: Plugins is
  // kind 5, WinQ9X kind 0 and Q9/Plugins kind 3. The table counts from 1 and this array from 0.
  const struct {
    const char* name;
    int16_t kind;
    bool active;
  } expected[] = {{"Sample", 5, false}, {"Other", 0, true}, {"Menu", 3, true}};
  for (int16_t n = 1; n <= 3; ++n) {
    const PluginEntry* e = PluginTableAt(n);
    EXPECT_EQ(Name(e), expected[n - 1].name) << "kinds 5, 0 and 3 in that order";
    EXPECT_EQ(e->folderKind, expected[n - 1].kind) << expected[n - 1].name;
    EXPECT_EQ(e->active != 0, expected[n - 1].active) << expected[n - 1].name << ": the server's mark";
  }
  // A call names the plug-in by its place in the table, here 1 for "Sample" and 2 for "Other". All
  // three use the same library, whose routine 1 adds one, so "Ping" turns 41 into 42.
  int32_t argument = 41, result = 0;
  void* blocks[] = {&argument};
  EXPECT_FALSE(CallPluginEntry(1, 1, blocks, &result, true)) << "a disabled plug-in is not called";
  EXPECT_TRUE(CallPluginEntry(2, 1, blocks, &result, true));
  EXPECT_EQ(result, 42);

  const PluginMenuLists& lists = CurrentPluginMenuLists();
  std::vector<std::string> items;
  for (const PluginMenuItem& item : lists.menuItems) items.push_back(item.text);
  EXPECT_EQ(items, (std::vector<std::string>{"-", "Open Chart", "Close Chart"}))
      << "the disabled plug-in's items are left out";
  ASSERT_EQ(lists.menuItems.size(), 3u);
  // Commands are numbered through all the plug-ins in table order, the disabled one included:
  // "Sample" takes 1 and 2, "Other" 3, and "Menu" 4 to 7, which makes "Open Chart" 5.
  EXPECT_EQ(lists.menuItems[1].command, 5);
  EXPECT_EQ(PluginCommandAt(lists.menuItems[2].command)->routine.routine, 4);
  // These are "AddOne", "Ping" and "Show"; the disabled plug-in loses its menu item but its
  // command stays in this list.
  EXPECT_EQ(lists.unthemedCommands, (std::vector<int16_t>{1, 3, 4})) << "the commands, not the items or areas";

  CloseClientDatabase(database);
  EXPECT_EQ(PluginTableCount(), 0) << "released with the database";
  EXPECT_TRUE(CurrentPluginMenuLists().menuItems.empty());
  EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ClientPluginsTest, AClientLocalFolderBesideTheProgramComesFirstAndADuplicateStopsTheOpening) {
  struct Case {
    const char* what;
    void (*put)(const std::string& local, const std::string& program);
    int16_t opened;
    int16_t plugins;
  };
  const Case cases[] = {
      {"the program's ClientLocal folder",
       [](const std::string& local, const std::string& program) {
         // Both folders hold a plug-in but one is expected, "Other": the program's ClientLocal
         // folder replaces the server's folder and is not added to it.
         PutPluginFile(program + "/ClientLocal/Plugins", "Other", kOther);
         PutPluginFile(local + "/Plugins", "Menu", kMenu);
       },
       0, 1},
      {"the same number in WinQ9X and in the component plug-ins",
       [](const std::string& local, const std::string&) {
         PutPluginFile(local + "/WinQ9X", "Other", kOther);
         PutPluginFile(local + "/Q9/Plugins", "Again", Plugin{Q9_TEST_PLUGIN, 3002, "Again", {"Pong"}});
       },
       kDuplicatePlugin, 0},
      {"the same number in Plugins and in WinQ9X: the second skipped",
       [](const std::string& local, const std::string&) {
         PutPluginFile(local + "/Plugins", "Other", kOther);
         PutPluginFile(local + "/WinQ9X", "Again", Plugin{Q9_TEST_PLUGIN, 3002, "Again", {"Pong"}});
       },
       0, 1},
  };
  TestServerSettings settings;
  settings.prepareIn = ServerWithPlugins;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  const std::string local = ClientServerFolder(root.Path(), server.Address());
  for (const Case& c : cases) {
    // The cases share one server and so one folder; without this the files of one case would be
    // loaded in the next. remove_all accepts a folder that does not exist.
    fs::remove_all(local);
    fs::remove_all(program / "ClientLocal");
    c.put(local, program.Path());
    ClientDatabase database;
    EXPECT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), c.opened) << c.what;
    if (c.opened == 0) {
      EXPECT_EQ(PluginTableCount(), c.plugins) << c.what;
      if (PluginTableCount() > 0) EXPECT_EQ(Name(PluginTableAt(1)), "Other") << c.what;
      CloseClientDatabase(database);
    } else {
      ASSERT_NE(database.failedStep, nullptr) << c.what;
      EXPECT_STREQ(database.failedStep, "the plug-ins") << c.what;
    }
    // The refused opening is not followed by a close, so in that case the opening itself must have
    // left the table empty.
    EXPECT_EQ(PluginTableCount(), 0) << c.what << ": nothing kept after the close";
  }
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
