// Finding the server without the dialog: connection files read with every length bounded and written
// whole for their owner only, and the TCP/IP component's named servers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/connection/ConnectionFile.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "platform/host/HostFolders.h"
#include "tests/TempFolder.h"

namespace {

// Builds the file's image by hand. Each text has a length byte (at 0, 82 and 114) with its
// characters after it, and the component is a 16-bit number at 146, low byte first: user "Ann"
// puts 3 in byte 82 and its letters in bytes 83 to 85. Lengths are not checked here, so callers
// pass texts that fit and damage the image afterwards.
std::vector<uint8_t> File(const std::string& address, const std::string& user, const std::string& password,
                          int16_t component) {
  std::vector<uint8_t> b(kConnectionFileBytes, 0);
  b[0] = uint8_t(address.size());
  std::memcpy(b.data() + 1, address.data(), address.size());
  b[82] = uint8_t(user.size());
  std::memcpy(b.data() + 83, user.data(), user.size());
  b[114] = uint8_t(password.size());
  std::memcpy(b.data() + 115, password.data(), password.size());
  b[146] = uint8_t(component);
  b[147] = uint8_t(component >> 8);
  return b;
}

TEST(ConnectionFile, TheServerAndThePresetLoginAreReadWithEveryLengthBounded) {
  TempFolder folder;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int16_t result;
    ConnectionFileContents expected;
  };
  // The user's field is bytes 82 to 113, one length byte and 31 characters, so 32 is the smallest
  // length that no longer fits.
  std::vector<uint8_t> overlongUser = File("10.0.0.5,19813", "x", "", 2);
  overlongUser[82] = 32;
  // The address has room for 81 characters before the user's length byte, so 90 would run on into
  // the user's field.
  std::vector<uint8_t> overlongAddress = File("a", "x", "", 2);
  overlongAddress[0] = 90;
  // Each field of this image is valid. Only the total size is wrong, which has its own result,
  // -39, apart from the -50 of a bad length.
  std::vector<uint8_t> longer = File("a", "x", "", 2);
  longer.push_back(0);
  // A leading ^ in the stored address stands for encryption and is taken off in reading:
  // "^server.example:4000" gives "server.example:4000" with encrypted true. The password comes
  // back as the stored bytes, still scrambled.
  const Case cases[] = {
      {"plain", File("10.0.0.5,19813", "Designer", "\x01\x02", 2), 0, {"10.0.0.5,19813", false, "Designer", "\x01\x02", 2}},
      {"encrypted", File("^server.example:4000", "ann", "", 1), 0, {"server.example:4000", true, "ann", "", 1}},
      {"a user name past its field", overlongUser, -50, {}},
      {"an address past its field", overlongAddress, -50, {}},
      {"a byte too many", longer, -39, {}},
      {"a byte too few", std::vector<uint8_t>(kConnectionFileBytes - 1, 0), -39, {}},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "connection";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read. Opening it also truncates, so nothing of the case before remains.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    ConnectionFileContents read;
    EXPECT_EQ(ReadConnectionFile(path, &read), c.result) << c.what;
    if (c.result != 0) continue;
    EXPECT_EQ(read.address, c.expected.address) << c.what;
    EXPECT_EQ(read.encrypted, c.expected.encrypted) << c.what;
    EXPECT_EQ(read.user, c.expected.user) << c.what;
    EXPECT_EQ(read.scrambledPassword, c.expected.scrambledPassword) << c.what;
    EXPECT_EQ(read.component, c.expected.component) << c.what;
  }
  // For a missing file just a nonzero result is required, not a particular code.
  ConnectionFileContents none;
  EXPECT_NE(ReadConnectionFile(folder / "missing", &none), 0);
}

TEST(ConnectionFile, AWrittenFileReadsBackWholeAndOnlyItsOwnerMayReadIt) {
  TempFolder folder;
  const std::string path = folder / "saved";
  // The target already exists, so the write has to replace both its text and its permissions.
  std::ofstream(path) << "an older file anybody could read";
  // Set explicitly, because the mode of a newly made file depends on the umask of whoever runs the
  // test.
  chmod(path.c_str(), 0644);
  struct Case {
    const char* what;
    ConnectionFileContents contents;
    int16_t result;
  };
  // The two refusals sit just past the limits: 32 characters for a user field of 31, and an
  // address of 81 that fits alone but becomes 82 with the ^ in front.
  const Case cases[] = {
      {"with a password", {"127.0.0.1,19813", false, "Ann", "\x11\x22", 1}, 0},
      {"encrypted, without a password", {"host:4000", true, "Bob", "", 2}, 0},
      {"a name too long for its field", {"host", false, std::string(32, 'n'), "", 1}, -50},
      {"an address too long once marked", {std::string(81, 'a'), true, "x", "", 1}, -50},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(WriteConnectionFile(path, c.contents), c.result) << c.what;
    if (c.result != 0) continue;
    ConnectionFileContents read;
    ASSERT_EQ(ReadConnectionFile(path, &read), 0) << c.what;
    EXPECT_EQ(read.address, c.contents.address) << c.what;
    EXPECT_EQ(read.encrypted, c.contents.encrypted) << c.what;
    EXPECT_EQ(read.user, c.contents.user) << c.what;
    EXPECT_EQ(read.scrambledPassword, c.contents.scrambledPassword) << c.what;
    EXPECT_EQ(read.component, c.contents.component) << c.what;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. A write that kept the old file's mode would show 0644
    // here.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what;
    EXPECT_EQ(info.st_size, kConnectionFileBytes) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(path + ".new")) << "no temporary file left";
}

TEST(ConnectionFile, ANamedServerIsReachedByItsName) {
  TempFolder folder;
  // The named servers' file is looked for in this folder. The setting is program-wide, so it is
  // put back at the end of the test.
  HostSetWindowsFolder(folder.Path());
  // The peer uses this machine's byte order and scripts no replies. Opening a connection needs
  // none, since the peer answers the greeting and the opening by itself.
  OtherOrderPeer peer([](const PeerRequest&) { return std::vector<PeerReply>{}; }, false);
  // Written after the peer is made, because the port is known only then. NoAddress has an empty
  // value and Else stands in another section, so two of the four entries count as servers.
  std::ofstream(folder / kNamedServersFile) << "[Servers]\nAccounts=127.0.0.1," << peer.port
                                            << "\nNoAddress=\nOther=10.1.2.3,1\n[Else]\nElse=1.2.3.4,5\n";
  EXPECT_EQ(ResolveServerName("Accounts"), "127.0.0.1," + std::to_string(peer.port));
  EXPECT_EQ(ResolveServerName("accounts"), "127.0.0.1," + std::to_string(peer.port)) << "names match in any case";
  EXPECT_EQ(ResolveServerName("127.0.0.1:80"), "127.0.0.1:80") << "an address is its own";
  EXPECT_EQ(ResolveServerName(""), "");
  const std::vector<NamedServer> listed = NamedServers();
  ASSERT_EQ(listed.size(), 2u) << "both named servers, in the file's order";
  EXPECT_EQ(listed[0].name, "Accounts");
  EXPECT_EQ(listed[0].address, "127.0.0.1," + std::to_string(peer.port));
  EXPECT_EQ(listed[1].name, "Other");
  EXPECT_EQ(listed[1].address, "10.1.2.3,1");
  ServerConnection c;
  // The name itself is passed, which shows that opening a connection resolves names without the
  // caller doing so first.
  EXPECT_EQ(OpenServerConnection("Accounts", &c), 0);
  CloseServerConnection(c);
  HostSetWindowsFolder("");
}

}  // namespace
