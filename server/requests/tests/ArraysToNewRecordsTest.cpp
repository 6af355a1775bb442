// Arrays written into records: an array whose count its bytes do not carry is refused before any
// record is made, so that a request of a few bytes cannot have the server make millions; and the
// records it makes cost in proportion to their number, however many the writes ahead leave changed.
#include <chrono>
#include <cstdio>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientSelectionArrays.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/VariableReferences.h"
#include "server/engine/DataFileWrites.h"
#include "server/requests/tests/TestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

LangValue Numbered(int32_t count) {
  LangValue a{};
  DeclareArray(a, kLangLongArray, count, true, 0, true);
  for (int32_t i = 1; i <= count; ++i) {
    LangValue v{};
    v.tag = kLangLong;
    v.longValue = i;
    SetElementContext(1, i, -1);
    SetArrayElement(a, v);
  }
  return a;
}

class ArraysToNewRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  }
  void TearDown() override {
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  TestServer server{{.fieldType = kFieldLong}};
};

TEST_F(ArraysToNewRecords, ArraysWhoseCountsTheirBytesDoNotCarryMakeNoRecord) {
  struct Case {
    const char* what;
    Fields value;
  };
  const int32_t kHuge = 0x7FFFFFF0;
  const Case kCases[] = {
      {"pointers, whose form is the count alone", Fields().Put("\x14", 1).L(kHuge).L(0)},
      {"strings of no width", Fields().Put("\x15", 1).L(kHuge).L(0).W(0)},
      {"more booleans than their bits", Fields().Put("\x16", 1).L(64).L(0).L(0)},
  };
  for (const Case& c : kCases) {
    Fields request = Fields().W(1).W(1).W(1).W(1);
    request.Put(c.value.bytes.data(), c.value.bytes.size());
    TestClient client;
    ASSERT_EQ(client.Open(server), 0);
    ASSERT_EQ(client.Session("Designer"), 0);
    const auto start = Clock::now();
    EXPECT_EQ(client.Send(kRequestArraysToSelection, request).status, kBadRequestData)
        << c.what << " (" << request.bytes.size() << " bytes)";
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0) << c.what;
    EXPECT_EQ(client.Send(kRequestRecordCount, Fields().W(1)).Long(), 0) << c.what << ": no record made";
  }
  LangValue a = Numbered(3);
  EXPECT_EQ(ClientArraysToSelection(1, {{1, 1, kLangLongArray, 0, &a}}), 0) << "an array its bytes carry";
  DisposeValue(a);
  EXPECT_EQ(ClientRecordCountAfterArrays(1), 3);
}

// Seconds the request took to make `count` new records in the table.
double Create(int16_t table, int32_t count) {
  LangValue a = Numbered(count);
  const auto start = Clock::now();
  EXPECT_EQ(ClientArraysToSelection(table, {{1, table, kLangLongArray, 0, &a}}), 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  DisposeValue(a);
  return seconds;
}

// Small writes ahead: few records are saved between two of them, and each leaves the new records
// changed for the flush.
void SmallWritesAhead() { SetWriteAheadBytes(4096); }

TEST(ArraysToManyNewRecords, SixteenTimesTheRecordsTakeAboutSixteenTimesAsLong) {
  constexpr int32_t kFew = 25000, kMany = 16 * kFew;
  TestServer server({.prepare = SmallWritesAhead, .fieldType = kFieldLong});
  ASSERT_TRUE(server.started);
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  const double few = Create(1, kFew);
  const double many = Create(2, kMany);
  EXPECT_EQ(ClientRecordCountAfterArrays(2), kMany);
  EXPECT_LT(many, 3 * 16 * few + 1.0) << kFew << " records took " << few << " s, " << kMany << " took " << many << " s";
  std::printf("request 92: %d new records in %.3f s, %d in %.3f s\n", kFew, few, kMany, many);
  CloseAllServerConnections();
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
