// TableGroupWords: the access groups of a table written into the client's structure properties, as
// the structure's table list holds them, and a group that the current user is kept out of.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

constexpr int32_t kReadGroupAt = kTableReadGroupAt, kChangeGroupAt = kTableChangeGroupAt,
                  kAddGroupAt = kTableCreateGroupAt, kDeleteGroupAt = kTableDeleteGroupAt;
constexpr int16_t kGroupOutside = 7;

// Every group of the table 0 but those given, which become kGroupOutside.
// A client given its tables without the structure's properties gets properties with room for them.
inline void SetTableGroups(int16_t table, std::initializer_list<int32_t> outside) {
  const int64_t entry = kPropertiesTableEntries + int64_t(kPropertiesTableEntrySize) * table;
  if (!StructureProperties()) {
    // Its table count stays 0: the tables the client was given are not looked for in the structure.
    const int16_t tables = DescriptorTableCount();
    TbHandle made = TbNewHandleClear(int32_t(kPropertiesTableEntries + kPropertiesTableEntrySize * (tables + 1)));
    ASSERT_TRUE(AddPseudoResource(made, kStructurePropertiesType, 0));
    ASSERT_TRUE(ReadStructureProperties());
    // Kept by the client past the structure file's closing, as a read structure's properties are.
    DetachPseudoResource(made);
  }
  TbHandle properties = StructureProperties();
  ASSERT_NE(properties, nullptr);
  ASSERT_GE(TbGetHandleSize(properties), entry + kPropertiesTableEntrySize);
  for (int32_t at : {kReadGroupAt, kChangeGroupAt, kAddGroupAt, kDeleteGroupAt}) {
    int16_t group = 0;
    for (int32_t o : outside) if (o == at) group = kGroupOutside;
    std::memcpy(*properties + entry + at, &group, sizeof group);
  }
}

// The current user is in every group but kGroupOutside while it lives.
struct UserOutsideGroup {
  UserOutsideGroup() : before(Installed<ApplicationServices>()) {
    ApplicationServices members = before;
    members.isUserInGroup = [](int16_t group) { return group != kGroupOutside; };
    InstallHook<ApplicationServices>(members);
  }
  ~UserOutsideGroup() { InstallHook<ApplicationServices>(before); }
  ApplicationServices before;
};
