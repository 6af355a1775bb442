// An older structure opened by the server: its menus' string references renumbered and their flags
// cleared once only, its cache settings clamped and given their defaults, its users stored without
// the users key keyed, its allow list kept, and the saving version written so that nothing runs twice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "app/shell/UsersAndGroups.h"
#include "platform/porting/TbMemory.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/StructureUpgrades.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

// Builds byte images of older menus, users, allow lists and enumerations, plants them in a freshly
// made database, and reopens it so that the opening code upgrades them. The fixture's helper
// writes these resources, updates the file and closes it; each test then opens Base.Q9B and reads
// the results back through the resource calls or the current users. The order matters, since the
// upgrade happens during opening: what a test plants must be written and the database closed
// before OpenDatabase runs. Two of the tests open a second time, one with the upgrade mark left in
// place and one with it removed again.
constexpr int16_t kMenuId = 400;
// A menu is a 24-byte head, whose first two bytes hold the item count, followed by 86-byte items.
// In an item the length-prefixed text starts at 0, the flags at 64 and the action at 74, so item 2
// starts at 24 + 2 * 86 = 196.
constexpr int32_t kItemBytes = 86, kHeadBytes = 24;
constexpr uint16_t kEnabled = 0x0100;

struct Item {
  std::string text;
  uint16_t flags;
  int16_t action;
};

std::vector<uint8_t> Menu(const std::vector<Item>& items) {
  std::vector<uint8_t> bytes(size_t(kHeadBytes + kItemBytes * int32_t(items.size())), 0);
  const int16_t count = int16_t(items.size());
  std::memcpy(bytes.data(), &count, 2);
  for (size_t i = 0; i < items.size(); ++i) {
    uint8_t* at = bytes.data() + kHeadBytes + kItemBytes * i;
    // The text may take at most 63 bytes, because byte 64 already belongs to the flags.
    at[0] = uint8_t(items[i].text.size());
    std::memcpy(at + 1, items[i].text.data(), items[i].text.size());
    std::memcpy(at + 64, &items[i].flags, 2);
    std::memcpy(at + 74, &items[i].action, 2);
  }
  return bytes;
}

// Copies the fields out, so the Item does not depend on the handle's block afterwards. The index
// is not checked against the menu's count.
Item ItemOf(TbHandle menu, int i) {
  const uint8_t* at = reinterpret_cast<const uint8_t*>(*menu) + kHeadBytes + kItemBytes * i;
  Item item;
  item.text.assign(reinterpret_cast<const char*>(at + 1), at[0]);
  std::memcpy(&item.flags, at + 64, 2);
  std::memcpy(&item.action, at + 74, 2);
  return item;
}

class StructureUpgrades : public ServerShellFixture {
 protected:
  // Has to be filled before MakeOlderDatabase, which is where it is written.
  std::vector<uint8_t> allowList;  // 'ALDN' -1 of the older structure, none when empty

  // A new database made to look older: without the mark of an upgrade, with the resources given.
  void MakeOlderDatabase(const std::vector<Item>& items, int32_t cacheSize, const std::vector<uint8_t>& users) {
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
    // Without this the next opening would take the structure as upgraded and leave the planted
    // resources as they are.
    RemovePseudoResourceByID(TbFourCC("XXQ9"), 256, true);
    for (TbTypeCode type : {TbFourCC("VLFG"), TbFourCC("MNFG")}) RemovePseudoResourceByID(type, -2, true);
    // The new database's own list goes first, so that an empty allowList really leaves the
    // structure without one.
    RemovePseudoResourceByID(TbFourCC("ALDN"), -1, true);
    if (!allowList.empty())
      ASSERT_TRUE(WriteNewPseudoResource(allowList.data(), int32_t(allowList.size()), TbFourCC("ALDN"), -1, 0));
    const std::vector<uint8_t> menu = Menu(items);
    ASSERT_TRUE(WriteNewPseudoResource(menu.data(), int32_t(menu.size()), TbFourCC("MENQ"), kMenuId, 0));
    ASSERT_EQ(WriteResourceValue(TbFourCC("mem!"), -2, &cacheSize, 4), 0);
    if (!users.empty()) ASSERT_TRUE(WriteNewPseudoResource(users.data(), int32_t(users.size()), TbFourCC("PAQ9"), 0, 0));
    // The changes have to reach the file before Close, since the test sees them through a later
    // opening.
    UpdatePseudoResFile(CurPseudoResFile());
    Close();
  }
};

TEST_F(StructureUpgrades, MenusAreRenumberedAndClearedOnceAndTheCacheSettingsClamped) {
  const std::vector<Item> items = {{":131,18", kEnabled | 64, 0},  {":131,19", kEnabled | 8, -3},
                                   {":131,24", kEnabled, 2},       {":131,25", kEnabled | 32, 0},
                                   {":130,30", kEnabled, 0},       {"Plain", kEnabled | 64 | 4, 0}};
  MakeOlderDatabase(items, 0, {});
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  EXPECT_TRUE(StructureUpgraded());
  TbHandle menu = GetPseudoResource(TbFourCC("MENQ"), kMenuId, true);
  ASSERT_NE(menu, nullptr);
  // Under list 131, 18 stays, 19 becomes 20, 24 becomes 25 and 25 becomes 27, while list 130 and
  // plain text are untouched. The bits 4, 8, 32 and 64 are gone and 0x0100 is kept; action -3
  // becomes 0 but action 2 survives.
  const Item expected[] = {{":131,18", kEnabled, 0}, {":131,20", kEnabled, 0}, {":131,25", kEnabled, 2},
                           {":131,27", kEnabled, 0}, {":130,30", kEnabled, 0}, {"Plain", kEnabled, 0}};
  for (int i = 0; i < 6; ++i) {
    const Item got = ItemOf(menu, i);
    EXPECT_EQ(got.text, expected[i].text) << i;
    EXPECT_EQ(got.flags, expected[i].flags) << i;
    EXPECT_EQ(got.action, expected[i].action) << i;
  }
  EXPECT_EQ(ReadPseudoResourceLong(TbFourCC("mem!"), -2, 0), 16777216) << "a cache of 0 takes the smallest size";
  EXPECT_EQ(ReadPseudoResourceLong(TbFourCC("mem!"), -5, 0), 134217728);
  EXPECT_EQ(ReadPseudoResourceLong(TbFourCC("mem!"), -6, 0), 50);
  EXPECT_EQ(ReadPseudoResourceLong(TbFourCC("wsla"), -1, 0), 1);
  TbHandle allow = GetPseudoResource(TbFourCC("ALDN"), -1, true);
  ASSERT_NE(allow, nullptr);
  // The length 4 is given explicitly because the second byte is zero and would otherwise end the
  // expected string after "+".
  EXPECT_EQ(std::string(*allow, 4), std::string("+\0\x01*", 4)) << "a structure without a list admits everybody";
  // Flags set again after the first opening stay: each clearing runs once per structure.
  const std::vector<uint8_t> again = Menu({{":131,20", kEnabled | 64 | 8, 0}});
  RemovePseudoResourceByID(TbFourCC("MENQ"), kMenuId, true);
  ASSERT_TRUE(WriteNewPseudoResource(again.data(), int32_t(again.size()), TbFourCC("MENQ"), kMenuId, 0));
  // As four bytes, -1 reads back unsigned as 4294967295, a value that shows whether the size was
  // touched.
  const int32_t huge = -1;
  ASSERT_EQ(WriteResourceValue(TbFourCC("mem!"), -2, &huge, 4), 0);
  UpdatePseudoResFile(CurPseudoResFile());
  Close();
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  // Fetched anew, since the earlier handle came from the previous opening and its menu was
  // removed.
  menu = GetPseudoResource(TbFourCC("MENQ"), kMenuId, true);
  ASSERT_NE(menu, nullptr);
  // 20 lies between 19 and 24, which both moved up by one in the first upgrade.
  EXPECT_EQ(ItemOf(menu, 0).text, ":131,20") << "an upgraded structure is not renumbered again";
  EXPECT_EQ(ItemOf(menu, 0).flags, kEnabled | 64 | 8);
  EXPECT_EQ(uint32_t(ReadPseudoResourceLong(TbFourCC("mem!"), -2, 0)), 4294967295u) << "nor clamped again";
}

TEST_F(StructureUpgrades, ALargeUsersStreamKeptWithoutTheKeyIsKeyedAndTheAllowListKept) {
  UserList designer;
  for (int i = 0; i < 300; ++i) {
    UserRecord u;
    SetRecordName(u.name, sizeof u.name, "user " + std::to_string(i + 1));
    designer.users.push_back(u);
  }
  std::vector<uint8_t> stream;
  WriteUsersAndGroupsStream(designer, false, false, stream);
  // Makes sure the stream is longer than a signed 16-bit length can express, which is what the 300
  // users are for.
  ASSERT_GT(stream.size(), 32767u);
  // The entry is 34 bytes: '+', a zero, the text's length (9) and the text from byte 3.
  allowList.assign(34, 0);
  allowList[0] = '+';
  allowList[2] = 9;
  std::memcpy(allowList.data() + 3, "127.0.0.1", 9);
  MakeOlderDatabase({{"Plain", kEnabled, 0}}, 104857600, stream);
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  ASSERT_EQ(CurrentUsersAndGroups().designer.users.size(), 300u) << "the users read after keying";
  // Reading the last user shows that the stream survived to its end, not just its first part.
  EXPECT_EQ(CurrentUsersAndGroups().designer.users[299].Name(), "user 300");
  TbHandle allow = GetPseudoResource(TbFourCC("ALDN"), -1, true);
  ASSERT_NE(allow, nullptr);
  EXPECT_EQ(std::string(*allow + 3, 9), "127.0.0.1") << "a structure's own list of allowed addresses is kept";
  // The users are reached by reference and shared, so the 300 are cleared rather than left for
  // whatever runs next.
  CurrentUsersAndGroups() = UsersAndGroups{};
}

// An enumeration of an older structure: a count, a settings byte, then 34-byte items of texts.
TbHandle Enumeration(const std::vector<std::string>& texts, int16_t count) {
  // The size follows the texts and not the count: two texts with a count of 5 give 4 + 34 * 2 = 72
  // bytes, where five items would need 174. Clearing leaves the settings byte and the unused text
  // bytes zero.
  TbHandle h = TbNewHandleClear(int32_t(4 + 34 * texts.size()));
  std::memcpy(*h, &count, 2);
  for (size_t i = 0; i < texts.size(); ++i) {
    uint8_t* item = reinterpret_cast<uint8_t*>(*h) + 4 + 34 * i;
    item[0] = uint8_t(texts[i].size());
    std::memcpy(item + 1, texts[i].data(), texts[i].size());
  }
  return h;
}

// Enumerations kept in the structure's resource file, and those already in the structure, all become
// choice lists under the number the index gives them, each item referenced by its position; a count
// that runs past the items keeps those there are.
TEST_F(StructureUpgrades, OlderEnumerationsBecomeChoiceListsOfTheSameNumber) {
  MakeOlderDatabase({{"Plain", kEnabled, 0}}, 104857600, {});
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  // The opening just above has already upgraded the structure, so the mark is taken away again for
  // the next opening to convert what is added here.
  RemovePseudoResourceByID(TbFourCC("XXQ9"), 256, true);
  int16_t inStructure = 0, index = 0;
  // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
  // the \x06 escape.
  const unsigned char kept[] = "\x06" "Cities";
  ASSERT_TRUE(AddEnumeration(Enumeration({"Paris", "Rome"}, 2), kept, &inStructure, &index));
  ASSERT_GT(gDatabase.structureResRef, 0);
  const int16_t saved = TbCurResFile();
  // TbAddResource adds to the current resource file, so the structure's file is made current for
  // it and the previous one restored afterwards.
  TbUseResFile(gDatabase.structureResRef);
  const unsigned char old[] = "\x06" "Colors";
  TbAddResource(Enumeration({"Red", "Green"}, 5), TbFourCC("ENQ9"), 7, old);
  TbUpdateResFile(gDatabase.structureResRef);
  TbUseResFile(saved);
  UpdatePseudoResFile(CurPseudoResFile());
  Close();
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  // Looked up by name, as the list's number need not be the resource's old number 7.
  const int16_t colors = FindChoiceListIdByName(old);
  struct Case {
    const char* what;
    int16_t number;
    std::vector<std::pair<int32_t, std::string>> items;
  } cases[] = {{"kept in the structure", inStructure, {{1, "Paris"}, {2, "Rome"}}},
               {"kept in the resource file, its count past its items", colors, {{1, "Red"}, {2, "Green"}}}};
  for (const Case& c : cases) {
    ASSERT_GT(c.number, 0) << c.what;
    std::vector<std::pair<int32_t, std::string>> items;
    EXPECT_TRUE(LoadChoiceListItems(c.number, &items)) << c.what;
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(GetPseudoResource(TbFourCC("ENQ9"), c.number, true), nullptr) << c.what << ": the old form is gone";
  }
  // TbCount1Resources counts in the current file alone, so the reopened structure's resource file
  // has to be current here.
  TbUseResFile(gDatabase.structureResRef);
  EXPECT_EQ(TbCount1Resources(TbFourCC("ENQ9")), 0) << "the resource file keeps none";
  TbUseResFile(saved);
}

}  // namespace
