// A built client's upgrade from a real server (a process of its own) that offers a newer client
// among its upgrade files: the version asked (request 27), the files fetched through the list of
// kind 8, the unpacked "Client PC" customised with the offered settings; nothing for a client as
// new or for one that is not a built client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/connection/ServerRequestSender.h"
#include "app/shell/ClientUpgrade.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/ProgramKind.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSettings[] =
    "<BuildInfo><BuildName>Shop</BuildName><BuildIPAdress>10.0.0.9</BuildIPAdress><BuildIPPort>19813</BuildIPPort>"
    "<BuildCurrentVers>3</BuildCurrentVers><BuildRangeVersMin>2</BuildRangeVersMin></BuildInfo>";

// In the server's process: the folder names of list 10135 with the upgrade files' folder (item 15).
void ServerWithUpgradeFolder(const std::string& folder) {
  MakeStructure(folder);
  SetProgramIsServer(true);
  // List items count from 1, so item 15 is names[14]; the items between stay empty.
  std::vector<std::string> names(15);
  names[0] = "MacQ9X";
  names[1] = "WinQ9X";
  names[14] = "Upgrade";
  const int16_t ref = CreateOpenResFile(folder + "/Names.rsr");
  // A gtest assertion here would not reach the test's own process, so a failure ends the server's
  // process with status 11.
  if (ref == -1) _exit(11);
  TbAddResource(MakeStringList(names), kTbTypeStringList, 10135, reinterpret_cast<const unsigned char*>("\0"));
}

// A file that cannot be opened gives an empty text, so the caller's comparison fails.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The server's files lie under program and the client's under client, with Q9_APPLICATION_FOLDER
// telling which one applies. SetUp points it at program before the server starts;
// BeClientOfVersion moves it to the client's bin folder, so it must be called after the start.
class ClientUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string upgrade = program / "Upgrade";
    fs::create_directories(upgrade + "/Client PC");
    fs::create_directories(upgrade + "/Cache");
    std::ofstream(upgrade + "/info.xml") << kSettings;
    std::ofstream(upgrade + "/Client PC/Q9Client") << "the new program";
    // Creating a resource file can change the current one, so that is put back. The new file is
    // closed still empty: resources found in it later were added by the upgrade.
    const int16_t saved = TbCurResFile();
    TbCloseResFile(CreateOpenResFile(upgrade + "/Client PC/Q9Client.rsr"));
    TbUseResFile(saved);
    setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
  }
  // Runs after a failed ASSERT too, and undoes what belongs to the whole process: connections, the
  // open version file, the environment variable and the program kind.
  void TearDown() override {
    CloseAllServerConnections();
    if (fVersionFile != -1) TbCloseResFile(fVersionFile);
    unsetenv("Q9_APPLICATION_FOLDER");
    SetProgramIsServer(false);
  }

  // The client's own resources give its version (none: not a built client).
  void BeClientOfVersion(int32_t version) {
    if (fVersionFile != -1) TbCloseResFile(fVersionFile);
    // Reset at once, since version 0 returns early and TearDown would otherwise close the same
    // file twice.
    fVersionFile = -1;
    const std::string bin = client / "bin";
    fs::create_directories(bin);
    setenv("Q9_APPLICATION_FOLDER", bin.c_str(), 1);
    SetProgramIsServer(false);
    if (version == 0) return;
    // The file of an earlier call goes first, so that version 3 is not added beside the old
    // version 2.
    fs::remove(client / "Version.rsr");
    fVersionFile = CreateOpenResFile(client / "Version.rsr");
    ASSERT_NE(fVersionFile, -1);
    TbHandle h = TbNewHandle(4);
    std::memcpy(*h, &version, 4);
    TbAddResource(h, TbFourCC("Q9Q9"), 10, reinterpret_cast<const unsigned char*>("\0"));
  }

  TempFolder program, client;
  int16_t fVersionFile = -1;
};

TEST_F(ClientUpgradeTest, ANewerClientIsFetchedAndCustomisedButNotStarted) {
  TestServerSettings settings;
  settings.prepareIn = ServerWithUpgradeFolder;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  BeClientOfVersion(2);
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  const std::string ready = PrepareClientUpgrade();
  const std::string expected = client / "$TempoQ9Client/Client PC";
  ASSERT_EQ(ready, expected);
  EXPECT_EQ(FileText(ready + "/Q9Client"), "the new program") << "unpacked whole";
  EXPECT_NE(FileText(ready + "/Q9 Extensions/SealedServer.xml").find("10.0.0.9,19813"), std::string::npos)
      << "bound to the offered server";
  ASSERT_TRUE(fs::exists(ready + "/Shop Client.rsr")) << "the resource file takes the application's name";
  TbFileSpec spec{};
  TbPathToFileSpec((ready + "/Shop Client.rsr").c_str(), &spec);
  const int16_t saved = TbCurResFile();
  const int16_t ref = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  ASSERT_NE(ref, -1);
  // TbGet1Resource searches the current file alone, so the client's own 'Q9Q9' 10, still open with
  // version 2, cannot answer for the upgraded one.
  TbUseResFile(ref);
  const struct {
    int16_t id;
    int32_t version;
  } versions[] = {{10, 3}, {11, 2}, {12, 3}};
  for (const auto& v : versions) {
    TbHandle h = TbGet1Resource(TbFourCC("Q9Q9"), v.id);
    ASSERT_NE(h, nullptr) << v.id;
    int32_t got = 0;
    std::memcpy(&got, *h, 4);
    EXPECT_EQ(got, v.version) << "'Q9Q9' " << v.id;
  }
  TbHandle name = TbGet1Resource(TbFourCC("STR "), 101);
  ASSERT_NE(name, nullptr);
  // A Pascal string: the length byte, 4, comes before the characters of Shop.
  EXPECT_EQ(std::string(*name + 1, size_t(uint8_t((*name)[0]))), "Shop");
  TbCloseResFile(ref);
  TbUseResFile(saved);

  // The server still offers version 3: a client of version 3 has nothing newer to fetch, and 0
  // leaves the client without a version resource.
  for (const int32_t version : {3, 0}) {
    BeClientOfVersion(version);
    EXPECT_EQ(PrepareClientUpgrade(), "") << "a client of version " << version;
  }
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
