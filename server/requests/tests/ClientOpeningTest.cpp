// The first step of a client's opening against a real server: the server named by a connection
// file or by its address, the first process connected with the file's preset login.
#include <fstream>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientOpening.h"
#include "app/connection/ConnectionFile.h"
#include "server/requests/tests/TestServer.h"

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
