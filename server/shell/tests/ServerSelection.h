// ServerSelection: the records of a table's selection as the server holds it, read afresh by a
// client (its cached pages dropped before and after), in the selection's order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"

inline std::vector<int32_t> ServerSelectionOf(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  s->pages.clear();
  EXPECT_TRUE(ClientRefreshSelectionInfo());
  s->pages.clear();
  std::vector<int32_t> records;
  for (int32_t p = 0; p < s->shared.count; ++p) records.push_back(ClientSelectionRecordNumber(p, table));
  return records;
}
