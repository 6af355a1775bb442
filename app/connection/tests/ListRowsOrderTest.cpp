// A list's rows and a key's look-up asked of a server of the other byte order: the request's
// counts, positions and fields go out in the server's order, and the rows, the key's record and
// the tables' states it answers are read in ours, the 64-bit values among them.
#include <gtest/gtest.h>

#include <cstring>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientListRows.h"
#include "app/connection/ClientSearch.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// Big-endian numbers, in the server's order.
struct Big {
  std::vector<uint8_t> bytes;
  // Appends the low `size` bytes of v, the highest first: 70000 in 4 bytes becomes 00 01 11 70.
  // Returning the object lets a message be written as one chain in wire order.
  Big& N(uint64_t v, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
    return *this;
  }
  // The cast to the unsigned type of the same width keeps a negative number's bits: -1 becomes FF
  // FF.
  Big& W(int16_t v) { return N(uint16_t(v), 2); }
  Big& L(int32_t v) { return N(uint32_t(v), 4); }
  Big& B(uint8_t v) { return N(v, 1); }
};

// Needs more than 32 bits and has different halves, so a value cut short, or turned as two
// separate 32-bit numbers, would not compare equal.
constexpr int64_t kWide = (int64_t(1) << 40) + 5;

class OtherOrderLists : public ::testing::Test {
 protected:
  // Table 1 gets a 32-bit and a 64-bit field, matching the two value types the peer puts in its
  // rows.
  void SetUp() override {
    SetStructureCounts({2});
    TbHandle d = NewTableDescriptor(1, 2);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldLong8);
    SetTableDescriptor(1, d);
    ASSERT_EQ(OpenProcessConnection(peer.Address().c_str(), "Designer", ""), 0);
  }
  // The client's entries for the tables are dropped as well as the connection, so the selection
  // size one test receives is not seen by the next.
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
  }

  // The rows' reply holds the two value types, then the row (record 7, 70000 and kWide), then the
  // table's state, whose 3 is the selection size. As a member, the peer is listening before SetUp
  // connects to it.
  OtherOrderPeer peer{[](const PeerRequest& r) {
    if (r.code == kRequestPrefetchRows)
      return std::vector<PeerReply>{
          {0, Big().B(kLangLong).B(kLangLong8).L(7).L(70000).N(uint64_t(kWide), 8).W(1).L(40).L(3).L(9).W(0).bytes}};
    if (r.code == kRequestFindKey) return std::vector<PeerReply>{{0, Big().L(12).bytes}};
    return std::vector<PeerReply>{{0, {}}};
  }};
};

TEST_F(OtherOrderLists, ARowsNumbersAndValuesReadInOurOrder) {
  std::vector<ClientListRow> rows;
  ASSERT_EQ(ClientFetchListRows(1, 2, 1, {{1, 1}, {1, 2}}, &rows), 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].records, std::vector<int32_t>{7});
  // The unary plus makes a temporary, so EXPECT_EQ's reference parameters do not bind to the field
  // itself.
  EXPECT_EQ(+rows[0].values[0].longValue, 70000);
  EXPECT_EQ(rows[0].values[1].tag, kLangLong8);
  EXPECT_EQ(+rows[0].values[1].long8, kWide) << "a 64-bit value turned as the other numbers are";
  EXPECT_EQ(ClientTable(1)->shared.count, 3) << "the table's selection size from the state after the rows";
  DisposeListRows(&rows);
  ASSERT_FALSE(peer.received.empty());
  EXPECT_EQ(peer.received.back().code, kRequestPrefetchRows);
  // The request ends with the field pairs {1, 1} and {1, 2}, one word for each number. In our
  // order a 2 would arrive as 02 00 instead of 00 02.
  EXPECT_EQ(peer.received.back().data, Big().W(2).W(1).L(2).L(1).W(1).W(1).W(1).W(2).bytes);
}

TEST_F(OtherOrderLists, AKeysValueAndWordsGoInTheServersOrder) {
  LangValue key;
  key.tag = kLangLong;
  key.longValue = 70000;
  // Read in the wrong order, the record number 12 would come out as 201326592.
  EXPECT_EQ(ClientFindKey(1, 1, key), 12);
  ASSERT_FALSE(peer.received.empty());
  const PeerRequest& sent = peer.received.back();
  EXPECT_EQ(sent.code, kRequestFindKey);
  // The value is turned within its own 4 bytes and stays at the front of a fixed-size, zero-filled
  // space. Turning the whole space would move it to the end. The three words follow that space.
  std::vector<uint8_t> expected = Big().L(70000).bytes;
  expected.resize(kFindKeyValueBytes, 0);
  const std::vector<uint8_t> words = Big().W(kFieldLong).W(1).W(-1).bytes;
  expected.insert(expected.end(), words.begin(), words.end());
  EXPECT_EQ(sent.data, expected);
}

}  // namespace
