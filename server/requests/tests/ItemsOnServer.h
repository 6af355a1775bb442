// ItemsOnServer: a real server whose table 1 holds records 0..99 named "item 00" .. "item 99" (made
// out of the order of their names), this test program's process connected to it; with the query
// line of a text and the client's view of a selection.
#pragma once

#include "app/connection/ClientDatabaseAccess.h"
#include "server/requests/tests/TestServer.h"

constexpr int kItemRecords = 100;

inline CriterionLine TextLine(const std::string& text, uint8_t op = kQueryEqual,
                              uint8_t conjunction = kConjunctionNone) {
  CriterionLine line;
  line.field = 1;
  line.table = 1;
  line.op = op;
  line.kind = kFieldText;
  line.conjunction = conjunction;
  line.value.tag = kLangFixedString;
  line.value.fixed.capacity = 255;
  line.value.fixed.string[0] = uint8_t(text.size());
  std::memcpy(line.value.fixed.string + 1, text.data(), text.size());
  return line;
}

// The record numbers of the table's selection, position by position.
inline std::vector<int32_t> Selection(int16_t table) {
  std::vector<int32_t> records;
  for (int32_t p = 0; p < ClientTable(table)->shared.count; ++p) records.push_back(ClientSelectionRecordNumber(p, table));
  return records;
}

class ItemsOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
    TestClient maker;
    ASSERT_EQ(maker.Open(server), 0);
    ASSERT_EQ(maker.Session("maker"), 0);
    for (int i = 0; i < kItemRecords; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "item %02d", (i * 37) % kItemRecords);
      ASSERT_EQ(maker.Create(1, name), i);
    }
  }
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  TestServer server;
};
