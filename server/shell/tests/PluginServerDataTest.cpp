// A client's plug-in and its copy on a real server (a process of its own that loaded a real
// plug-in): data sent to the server's copy and given back by it (requests 110 and 109), a plug-in
// the server does not have, short requests, and an access group changed in the structure read
// again by the server (132).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/connection/ServerRequestSender.h"
#include "app/network/WireOrder.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginServerRequests.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/ServerPlugins.h"
#include "app/shell/AppShellState.h"
#include "server/shell/tests/PluginFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// In the server's process: the structure, the plug-in of the program's folder loaded, then its
// access group changed in the structure behind the loaded table's back.
void ServerWithPlugin(const std::string& folder) {
  MakeStructure(folder);
  SetProgramIsServer(true);
  ClearPluginTable();
  CurrentAppShellState().builtInPluginsLeftOut = true;  // the folder's plug-in alone
  if (!LoadServerPlugins() || PluginTableCount() != 1) _exit(7);
  UsePseudoResFile(gStructurePseudoResFile->GetRefNum());
  const int32_t group = 7;
  if (!WriteNewPseudoResource(&group, 4, TbFourCC("grac"), 3000, 0)) _exit(8);
  UpdatePseudoResFile(gStructurePseudoResFile->GetRefNum());
}

int32_t ServerGroupOf(int16_t number) {
  TbHandle reply = ClientSendServerRequest(kRequestPluginTable, nullptr, 0, 0, 0);
  if (!reply) return -1;
  int32_t group = -1;
  for (int32_t at = 0; at + kPluginRecordBytes <= TbGetHandleSize(reply); at += kPluginRecordBytes)
    if (ReadWire<int16_t>(*reply + at + kPluginRecordNumber, false) == number)
      group = ReadWire<int32_t>(*reply + at + kPluginRecordGroup, false);
  TbDisposeHandle(reply);
  return group;
}

TEST(PluginServerData, TheServersCopyTakesAndGivesDataAndReadsItsGroupAgain) {
  TempFolder program;
  PutPluginFile(program / "Plugins", "Sample", Plugin{Q9_TEST_PLUGIN, 3000, "Sample", {"AddOne(&L):L"}});
  setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
  TestServerSettings settings;
  settings.prepareIn = ServerWithPlugin;
  TestServer server(settings);
  unsetenv("Q9_APPLICATION_FOLDER");
  ASSERT_TRUE(server.started);
  SetProgramIsServer(false);
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);

  EXPECT_EQ(SendPluginServerData(3000, 0, 0, "hello", 5), 0);
  int16_t error = -1;
  TbHandle data = GetPluginServerData(3000, 77, 5, &error);
  ASSERT_NE(data, nullptr) << error;
  EXPECT_EQ(error, 0);
  ASSERT_EQ(TbGetHandleSize(data), 11);
  EXPECT_EQ(ReadWire<int32_t>(*data, false), 77) << "the client's value reached the plug-in";
  EXPECT_EQ(ReadWire<int16_t>(*data + 4, false), 5);
  EXPECT_EQ(std::string(*data + 6, 5), "hello") << "what 110 sent, given back by 109";
  TbDisposeHandle(data);

  struct Case {
    const char* what;
    int16_t code;
    std::string block;
    int16_t error;
  };
  const std::string head("\x5C\x11\0\0\0\0\0\0", 8);  // id 4444
  const Case cases[] = {
      {"109 for a plug-in the server does not have", kRequestGetPluginServerData, head, -9949},
      {"110 for it", kRequestSendPluginServerData, head + "data", -9949},
      {"a short 109", kRequestGetPluginServerData, std::string("\xB8\x0B\0\0", 4), kBadRequestData},
      {"a short 110", kRequestSendPluginServerData, std::string("\xB8\x0B", 2), kBadRequestData},
      {"132 without its number", kRequestPluginGroupChanged, "", kBadRequestData},
      {"132 for a plug-in known by its name", kRequestPluginGroupChanged, std::string("\x99\x3A", 2), kBadRequestData},
  };
  for (const Case& c : cases) {
    TbHandle reply = ClientSendServerRequest(c.code, c.block.data(), int32_t(c.block.size()), 0, 0);
    if (reply) TbDisposeHandle(reply);
    EXPECT_EQ(LastRequestError(), c.error) << c.what;
  }

  // The same through the plug-ins' selectors.
  EngineBlock send{};
  const char bytes[] = "selected";
  send.first = 3000;
  send.handle = reinterpret_cast<intptr_t>(bytes);
  send.second = 8;
  FindSelectorService(kSelSendPluginServerData, false)(kSelSendPluginServerData, send);
  EXPECT_EQ(send.error, 0);
  EngineBlock get{};
  get.first = 3000;
  get.third = 9;
  get.fourth = 2;
  FindSelectorService(kSelGetPluginServerData, false)(kSelGetPluginServerData, get);
  EXPECT_EQ(get.error, 0);
  ASSERT_NE(get.handle, 0);
  TbHandle selected = reinterpret_cast<TbHandle>(get.handle);
  EXPECT_EQ(std::string(*selected + 6, size_t(TbGetHandleSize(selected) - 6)), "selected");
  TbDisposeHandle(selected);
  get.first = 4444;
  FindSelectorService(kSelGetPluginServerData, false)(kSelGetPluginServerData, get);
  EXPECT_EQ(get.error, -9949) << "a plug-in the server does not have";
  EXPECT_EQ(get.handle, 0);
  EXPECT_EQ(FindSelectorService(kSelGetPluginServerData, true), nullptr) << "the server has no such selector";

  EXPECT_EQ(ServerGroupOf(3000), 0) << "the group of the loading";
  EXPECT_EQ(TellPluginGroupChanged(3000), 0);
  EXPECT_EQ(ServerGroupOf(3000), 7) << "read again from the server's structure";
  CloseAllServerConnections();
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
