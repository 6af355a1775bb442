// Three records of a name (field 1) and a rank (field 2) made by a client of a test server, neither
// the names nor the ranks in the order they are made: what the client sorts by either.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "server/shell/tests/ClientOfTestServer.h"

struct RankedName {
  const char* name;
  int32_t rank;
};
inline constexpr RankedName kRankedNames[] = {{"Hopper Instruments", 2}, {"Mercier & Fils", 3}, {"Atelier Nord", 1}};

// The records made and saved in the table, the table's whole selection current.
inline void MakeRankedNames(int16_t table) {
  for (const RankedName& row : kRankedNames) {
    MakeNewRecord(table);
    LangValue name{};
    name.tag = kLangShortString;
    name.string[0] = uint8_t(std::strlen(row.name));
    std::memcpy(name.string + 1, row.name, name.string[0]);
    LangValue rank{};
    rank.tag = kLangLong;
    rank.longValue = row.rank;
    ASSERT_TRUE(WriteCurrentField(table, 1, name));
    ASSERT_TRUE(WriteCurrentField(table, 2, rank));
    ASSERT_EQ(SaveRecord(table), 0);
  }
  UnloadCurrentRecord(table);
  ASSERT_EQ(SelectEveryRecord(table), 3);
  FinishSelectionChange(table);
}
