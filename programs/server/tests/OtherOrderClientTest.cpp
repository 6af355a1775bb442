// A client of the other byte order on a real Q9Server: it opens with its stamp in its own order
// and is served; the heads and the data it sends are in the server's order, as its request sender
// converts them, except a record it packed in its own order (its version word reads 256), which the
// server turns by the fields' types before it stores it. A turned record that is cut short is
// refused and nothing is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/ProgramRun.h"
#include "tests/RawPeer.h"
#include "tests/TempFolder.h"

namespace {

constexpr int16_t kCustomersTable = 1;
constexpr int32_t kLoadReplyHead = 10;  // record, stamp, locked-elsewhere

// Writes numbers in the server's order or turned around, as a packer of either order does.
class Packer {
 public:
  explicit Packer(bool turned) : fTurned(turned) {}
  template <typename T>
  Packer& Put(T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if (fTurned) std::reverse(bytes, bytes + sizeof(T));
    fBytes.insert(fBytes.end(), bytes, bytes + sizeof(T));
    return *this;
  }
  Packer& Text(const std::string& text) {
    Put<int32_t>(int32_t(text.size()));
    fBytes.insert(fBytes.end(), text.begin(), text.end());
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  bool fTurned;
  std::vector<uint8_t> fBytes;
};

// A customer as the demo's table packs it: version 1 and the field count, the fixed part (ID, the
// date Since as three words, Active), then the lengths and characters of Name and City.
std::vector<uint8_t> Customer(bool turned, int32_t id, const std::string& name, const std::string& city) {
  Packer p(turned);
  p.Put<int16_t>(1).Put<int16_t>(5).Put<int32_t>(id).Put<int16_t>(12).Put<int16_t>(10).Put<int16_t>(1843);
  p.Put<int16_t>(1).Text(name).Text(city);
  return p.Bytes();
}

std::vector<uint8_t> NewRecordRequest(const std::vector<uint8_t>& packed) {
  Packer p(false);
  p.Put<int16_t>(kCustomersTable);
  std::vector<uint8_t> data = p.Bytes();
  data.insert(data.end(), packed.begin(), packed.end());
  return data;
}

std::vector<uint8_t> LoadRequest(int32_t record) {
  return Packer(false).Put<int16_t>(kCustomersTable).Put<int32_t>(record).Put<int16_t>(1).Bytes();
}

int32_t RecordCount(RawPeer& peer) {
  std::vector<uint8_t> reply;
  if (peer.Request(kRequestRecordCount, Packer(false).Put<int16_t>(kCustomersTable).Bytes(), &reply) != 0 ||
      reply.size() < 4)
    return -1;
  int32_t count = 0;
  std::memcpy(&count, reply.data(), 4);
  return count;
}

TEST(OtherOrderClient, ARecordPackedInTheClientsOrderIsStoredInTheServersOrder) {
  TempFolder folder;
  const uint16_t port = MakeDemoOnItsOwnPort(folder.Path());
  ASSERT_NE(port, 0);
  ServerRun server(folder.Path(), {});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  RawPeer peer(port);
  uint32_t serverStamp = 0;
  ASSERT_TRUE(peer.Opened(true, &serverStamp)) << "a client of the other byte order is greeted and opened";
  EXPECT_EQ(serverStamp, kConnectionStamp) << "the server answers its stamp in its own order";
  ASSERT_EQ(peer.LogIn(), 0);
  const int32_t before = RecordCount(peer);
  ASSERT_GE(before, 0);

  std::vector<uint8_t> reply;
  ASSERT_EQ(peer.Request(kRequestSaveNewRecord, NewRecordRequest(Customer(true, 77, "Ada Lovelace", "London")), &reply), 0);
  ASSERT_GE(reply.size(), 4u);
  int32_t record = -1;
  std::memcpy(&record, reply.data(), 4);
  EXPECT_EQ(RecordCount(peer), before + 1);

  ASSERT_EQ(peer.Request(kRequestLoadRecord, LoadRequest(record), &reply), 0);
  ASSERT_GT(reply.size(), size_t(kLoadReplyHead));
  const std::vector<uint8_t> stored(reply.begin() + kLoadReplyHead, reply.end());
  EXPECT_EQ(stored, Customer(false, 77, "Ada Lovelace", "London")) << "kept in the server's order, every field turned";

  // The same record cut in its City: refused, and the table keeps its count.
  std::vector<uint8_t> cut = Customer(true, 78, "Grace Hopper", "Arlington");
  cut.resize(cut.size() - 4);
  EXPECT_EQ(peer.Request(kRequestSaveNewRecord, NewRecordRequest(cut)), kBadRequestData);
  EXPECT_EQ(RecordCount(peer), before + 1);
  // A record in the server's order is taken as it is.
  EXPECT_EQ(peer.Request(kRequestSaveNewRecord, NewRecordRequest(Customer(false, 79, "Alan Turing", "Wilmslow"))), 0);
  EXPECT_EQ(RecordCount(peer), before + 2);
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

}  // namespace
