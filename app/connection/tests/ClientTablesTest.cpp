#include <gtest/gtest.h>

#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// A process's tables are forgotten when its connection ends: a sort it was building goes with them.
TEST(ClientTables, ForgettingAProcesssTablesReleasesTheSortItWasBuilding) {
  // Two tables of three long-integer fields, which criteria can be made of.
  std::vector<TbHandle> descriptors;
  ASSERT_TRUE(ExtendDescriptorArray(2));
  for (int16_t table : {1, 2}) {
    descriptors.push_back(NewTableDescriptor(table, 3));
    for (int16_t field = 1; field <= 3; ++field) SetFieldType(descriptors.back(), field, kFieldLong);
    SetTableDescriptor(table, descriptors.back());
  }
  const int16_t process = CurrentProcessNumber();
  ForgetClientTables(process);
  const int64_t before = TbMemoryInUse();
  for (int16_t table : {1, 2}) {
    ASSERT_NE(ClientTable(table), nullptr);
    for (int16_t field = 1; field <= 3; ++field) ClientAddSortCriterion(table, field, table, field != 2);
    EXPECT_EQ(ClientTable(table)->sortCriteria.count, 3) << "table " << table;
  }
  EXPECT_GT(TbMemoryInUse(), before);
  ForgetClientTables(process);
  EXPECT_EQ(TbMemoryInUse(), before) << "the entries' handles are given back";
  EXPECT_EQ(ClientTable(1)->sortCriteria.count, 0) << "a table asked again starts empty";
  ForgetClientTables(process);
  ClearDescriptorArray();
  for (TbHandle d : descriptors) TbDisposeHandle(d);
}

}  // namespace
