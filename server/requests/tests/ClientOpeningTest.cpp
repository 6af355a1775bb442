// The first step of a client's opening against a real server: the server named by a connection
// file or by its address, the first process connected with the file's preset login.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientOpening.h"
#include "app/connection/ConnectionFile.h"
#include "server/requests/tests/TestServer.h"
#include "language/core/StructureTables.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

std::vector<uint8_t> FileOf(const std::string& address, const std::string& user) {
  std::vector<uint8_t> b(kConnectionFileBytes, 0);
  b[0] = uint8_t(address.size());
  std::memcpy(b.data() + 1, address.data(), address.size());
  b[82] = uint8_t(user.size());
  std::memcpy(b.data() + 83, user.data(), user.size());
  b[146] = 1;
  return b;
}

TEST(ClientOpening, TheServerNamedAtStartIsConnectedWithThePresetLogin) {
  TestServer server;
  ASSERT_TRUE(server.started);
  TempFolder folder;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
  };
  struct Case {
    const char* what;
    std::string argument;
    int16_t chosen;     // ChooseServer's answer
    int16_t connected;  // ConnectFirstProcess's, when chosen
    bool encrypted;
    std::string user;
  };
  const Case cases[] = {
      {"a connection file", write("plain", FileOf(server.Address(), "Designer")), 0, 0, false, "Designer"},
      {"an encrypted one", write("sealed", FileOf("^" + server.Address(), "Ann")), 0, 0, true, "Ann"},
      {"the address itself, no preset login", server.Address(), 0, kSessionRefused, false, ""},
      {"a file of another size", write("short", std::vector<uint8_t>(20, 0)), -39, 0, false, ""},
      {"an address that leads nowhere", "no.such.host.invalid,1", 0, kAddressNotResolved, false, ""},
  };
  for (const Case& c : cases) {
    ServerChoice choice;
    ASSERT_EQ(ChooseServer(c.argument, &choice), c.chosen) << c.what;
    if (c.chosen != 0) continue;
    EXPECT_EQ(choice.encrypted, c.encrypted) << c.what;
    EXPECT_EQ(choice.user, c.user) << c.what;
    EXPECT_EQ(ConnectFirstProcess(choice), c.connected) << c.what;
    if (c.connected == kSessionRefused)
      EXPECT_NE(CurrentServerConnection(), nullptr) << c.what << ": connected, the login still to come";
    if (c.connected == 0) {
      ASSERT_NE(CurrentServerConnection(), nullptr) << c.what;
      EXPECT_EQ(CurrentServerConnection()->sessionKey != 0, c.encrypted) << c.what;
      EXPECT_EQ(ClientRecordsInTable(1), 0) << c.what << ": the session is open";
    }
    CloseAllServerConnections();
  }
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace

namespace {

TbFileSpec SpecAt(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// In the server's process: a structure whose base parameters list the server's tables, each with
// its description.
void MakeStructure(const std::string& folder) {
  InitPseudoResources();
  PseudoResOnServer = true;
  TbFileSpec spec = SpecAt(folder + "/Base.Q9B");
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  TbHandle base = TbNewHandleClear(64 + 14 * (TestServer::kTables + 1));
  const int16_t tables = TestServer::kTables;
  std::memcpy(*base, &tables, 2);
  for (int16_t t = 1; t <= tables; ++t) {
    const int16_t id = int16_t(100 + t);
    std::memcpy(*base + 64 + 14 * t, &id, 2);
    TbHandle description = NewTableDescriptor(t, 1);
    SetFieldType(description, 1, kFieldText);
    AddPseudoResource(description, kTableDefinitionType, id);
  }
  AddPseudoResource(base, kBaseParametersType, 0);
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}

bool gDesignerHasPassword = false;
int16_t AnnWithHerPassword(const std::string& name, const std::string& password, int16_t* user) {
  if (!gDesignerHasPassword) {
    *user = 1;
    return 0;
  }
  if (name != "Ann" || password != "secret pass") return kSessionRefused;
  *user = 5;
  return 0;
}
int32_t NoOpening(int32_t, int32_t, int32_t) { return 0; }
void NoClosing(int32_t, int32_t, int32_t) {}
bool DesignerPassword() { return gDesignerHasPassword; }
ServerSessionServices gUsers{AnnWithHerPassword, NoOpening, NoClosing, nullptr, DesignerPassword};

// The whole opening: the structure mirrored before the login, its tables known, then the login as
// the server's answer to request 72 asks. The password never reaches the request log.
TEST(ClientOpening, TheStructureIsMirroredAndItsTablesKnownThenTheSessionLogsIn) {
  struct Case {
    const char* what;
    bool designerHasPassword;
    std::string user, password;
    int16_t opened;
  };
  const Case cases[] = {
      {"no Designer password: the Designer", false, "", "", 0},
      {"a Designer password and the preset login", true, "Ann", "secret pass", 0},
      {"a Designer password and a wrong one", true, "Ann", "wrong pass", kSessionRefused},
      {"a Designer password, no preset login", true, "", "", kSessionRefused},
  };
  for (const Case& c : cases) {
    gDesignerHasPassword = c.designerHasPassword;
    TestServerSettings settings;
    settings.prepareIn = MakeStructure;
    settings.session = &gUsers;
    settings.logMode = 2;
    TestServer server(settings);
    ASSERT_TRUE(server.started) << c.what;
    InitPseudoResources();
    TempFolder root;
    const ServerChoice choice{server.Address(), false, c.user, c.password};
    ClientDatabase database;
    EXPECT_EQ(OpenClientDatabase(choice, root.Path(), &database), c.opened) << c.what;
    if (c.opened == 0) {
      EXPECT_NE(database.structure, 0) << c.what;
      EXPECT_EQ(database.tables, TestServer::kTables) << c.what;
      EXPECT_EQ(DescriptorFieldCount(GetTableDescriptor(2)), 1) << c.what;
      EXPECT_EQ(gStructurePseudoResFile, gPseudoResManager->FileOfRef(database.structure)) << c.what;
      EXPECT_EQ(ClientRecordsInTable(1), 0) << c.what << ": the session is open";
      const std::string cache = ClientServerFolder(root.Path(), server.Address()) + "/Structure.LOCQ";
      CloseClientDatabase(database);
      EXPECT_TRUE(std::filesystem::exists(cache)) << c.what << ": " << cache;
    } else {
      EXPECT_EQ(database.structure, 0) << c.what;
      EXPECT_EQ(CurrentServerConnection(), nullptr) << c.what << ": the connection is closed again";
    }
    EXPECT_EQ(server.Stop(), 0) << c.what;
    for (const auto& entry : std::filesystem::directory_iterator(server.LogPath())) {
      std::ifstream in(entry.path());
      const std::string log((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(log.find("pass"), std::string::npos) << c.what << ": the request log holds no password";
    }
  }
}

}  // namespace
