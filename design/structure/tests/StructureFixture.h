// StructureFixture: an empty structure of the editor's own making in a temporary file, as the server
// holds one (nothing is sent anywhere), with helpers that add tables and fields to it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "design/structure/StructureRecords.h"
#include "language/core/TableDescriptors.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"

class StructureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);  // an alert would wait for an answer nobody gives
    ForgetTableDescriptors();
    ASSERT_GT(structure.File(), 0);
    ASSERT_TRUE(InitEmptyStructure(0));
  }
  void TearDown() override { ForgetTableDescriptors(); }

  static std::string Pascal(const std::string& text) { return std::string(1, char(text.size())) + text; }
  static const unsigned char* P(const std::string& pascal) {
    return reinterpret_cast<const unsigned char*>(pascal.c_str());
  }
  int16_t Table(const std::string& name, int16_t left = 10, int16_t top = 10) {
    int16_t table = 0;
    const std::string n = Pascal(name);
    EXPECT_EQ(AddTableResources(0, P(n), false, true, left, top, &table), 0) << name;
    return table;
  }
  int16_t Field(int16_t table, const std::string& name, uint8_t type, int16_t length = 20) {
    int16_t field = 0;
    const std::string n = Pascal(name);
    EXPECT_EQ(AddFieldToTable(0, table, 0, P(n), type, length, kNewFieldFlags, &field), 0) << name;
    return field;
  }

  TemporaryStructure structure{true};
};
