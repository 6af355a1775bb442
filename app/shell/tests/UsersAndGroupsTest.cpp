// The users and groups: their stream in both forms and its damage, the memberships through nested
// and cyclic groups, deleted users keeping their slots, the pop-up numbering of groups.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "app/network/PasswordScrambler.h"
#include "app/network/WireOrder.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/UsersAndGroups.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"

namespace {

// Builds small user and group lists in memory and checks them from two sides: as a byte stream
// that is written, read back, cut, forged and turned between byte orders, and as records asked for
// membership, names, menu positions and defaults. User and Group make single records; Sample joins
// them into one list for the stream tests, Nested into a Designer's and an Administrator's list
// for the lookups. Member numbers follow the order of the records, so a record inserted in the
// middle changes what the tests ask.
UserRecord User(const char* name, int16_t logins = 0) {
  UserRecord u;
  SetRecordName(u.name, sizeof u.name, name);
  SetRecordName(u.startupMethod, sizeof u.startupMethod, "Start");
  u.logins = logins;
  u.lastLogin[0] = 27;
  u.lastLogin[1] = 12;
  u.lastLogin[2] = 2026;
  u.defaultOwner = 3;
  return u;
}

GroupRecord Group(const char* name, std::vector<int16_t> members, int16_t owner = 1) {
  GroupRecord g;
  SetRecordName(g.name, sizeof g.name, name);
  g.owner = owner;
  g.members = std::move(members);
  return g;
}

// Member numbers count from 1: the 3 in Sales is Ann, at index 2, and the 15001 in All is the
// first group, Sales.
UserList Sample() {
  UserList list;
  list.users = {User("Designer"), User("Administrator"), User("Ann", 4)};
  std::memcpy(list.users[2].password, "\x03xyz", 4);
  list.groups = {Group("Sales", {3}), Group("All", {15001, 2})};
  return list;
}

TEST(UsersAndGroupsStream, ReadsBackWhatItWroteAndHidesPasswordsWhenAsked) {
  for (bool reversed : {false, true}) {
    std::vector<uint8_t> bytes;
    WriteUsersAndGroupsStream(Sample(), true, reversed, bytes);
    // Six header bytes and the user records, then for each group a 2-byte member count, a 36-byte
    // record and 2 bytes a member: 40 for Sales with one member, 42 for All with two.
    ASSERT_EQ(bytes.size(), 6u + 3 * kUserRecordBytes + (2 + 36 + 2) + (2 + 36 + 4));
    UserList read;
    size_t used = 0;
    ASSERT_TRUE(ReadUsersAndGroupsStream(bytes.data(), bytes.size(), reversed, &used, read));
    EXPECT_EQ(used, bytes.size());
    ASSERT_EQ(read.users.size(), 3u);
    EXPECT_EQ(read.users[2].Name(), "Ann");
    EXPECT_EQ(read.users[2].logins, 4);
    EXPECT_EQ(read.users[2].lastLogin[2], 2026);
    EXPECT_EQ(read.users[2].defaultOwner, 3);
    EXPECT_EQ(std::memcmp(read.users[2].password, kHasPasswordMark, 16), 0) << "the mark, never the password";
    // This user was never given a password and still reads the mark, so a hidden stream does not
    // tell who has one.
    EXPECT_EQ(std::memcmp(read.users[0].password, kHasPasswordMark, 16), 0);
    ASSERT_EQ(read.groups.size(), 2u);
    EXPECT_EQ(read.groups[1].Name(), "All");
    EXPECT_EQ(read.groups[1].members, (std::vector<int16_t>{15001, 2}));
  }
}

TEST(UsersAndGroupsStream, AnOlderStreamBecomesCurrentRecords) {
  // Two counts, then 96-byte records whose bytes at 68 are those at 84 of the current record.
  std::vector<uint8_t> older(4 + kOlderUserRecordBytes);
  // The older header has the user count at 0 and the group count at 2; the current one has them at
  // 2 and 4.
  WriteWire<int16_t>(older.data(), 1, false);
  WriteWire<int16_t>(older.data() + 2, 0, false);
  uint8_t* r = older.data() + 4;
  // The length byte has its own literal because B is a hexadecimal digit and would otherwise be
  // read as part of the escape.
  std::memcpy(r + 4, "\x03" "Bob", 4);
  std::memcpy(r + 52, "\x04" "Init", 5);
  WriteWire<int16_t>(r + 68 + 16, 9, false);   // logins, at 100 of the current record
  WriteWire<int32_t>(r + 68 + 24, 7, false);   // default owner, at 108
  UserList read;
  size_t used = 0;
  ASSERT_TRUE(ReadUsersAndGroupsStream(older.data(), older.size(), false, &used, read));
  ASSERT_EQ(read.users.size(), 1u);
  EXPECT_EQ(read.users[0].Name(), "Bob");
  EXPECT_EQ(read.users[0].logins, 9);
  EXPECT_EQ(read.users[0].defaultOwner, 7);
  EXPECT_EQ(read.users[0].startupMethod[0], 4);
}

TEST(UsersAndGroupsStream, EveryCutAndForgedCountIsRefusedWithoutReadingPastTheData) {
  std::vector<uint8_t> bytes;
  WriteUsersAndGroupsStream(Sample(), false, false, bytes);
  // Cut 0 is the empty stream and the last cut lacks one byte. Each part is a vector of exactly
  // its length, so a memory checker can notice a read beyond it.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
    UserList read;
    size_t used = 0;
    EXPECT_FALSE(ReadUsersAndGroupsStream(part.data(), part.size(), false, &used, read)) << cut;
  }
  // The first group's count follows the 6-byte header and three users; its copy lies 32 bytes into
  // the record behind that count. Sales has one member, so a copy of 2 contradicts it.
  struct Forgery {
    const char* what;
    size_t at;
    int16_t value;
  } forgeries[] = {
      {"user count beyond the data", 2, 30000},
      {"negative group count", 4, -3},
      {"member count beyond the data", 6 + 3 * kUserRecordBytes, 2000},
      {"member count and its copy differ", 6 + 3 * kUserRecordBytes + 2 + 32, 2},
  };
  for (const Forgery& f : forgeries) {
    std::vector<uint8_t> forged = bytes;
    WriteWire<int16_t>(forged.data() + f.at, f.value, false);
    UserList read;
    size_t used = 0;
    EXPECT_FALSE(ReadUsersAndGroupsStream(forged.data(), forged.size(), false, &used, read)) << f.what;
  }
  // The fixed seed brings a failing input back on the next run. Noise may happen to parse, so only
  // the number of bytes used is checked.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> noise(random() % 400);
    for (uint8_t& b : noise) b = uint8_t(random());
    UserList read;
    size_t used = 0;
    if (ReadUsersAndGroupsStream(noise.data(), noise.size(), false, &used, read)) EXPECT_LE(used, noise.size());
  }
}

// Positive numbers mean the Designer's list, negative ones the Administrator's: users count up
// from 1 and down from -11, groups up from 15001 and down from -15001. So D holds X, X holds Eve
// and C, and C holds Bob.
UsersAndGroups Nested() {
  UsersAndGroups lists;
  lists.designer.users = {User("Designer"), User("Administrator"), User("Ann"), User("Bob")};
  // 1 holds 2; 2 holds 1 and Ann (a cycle); 3 holds Bob; 4 holds group 3 of the Administrator's list.
  lists.designer.groups = {Group("A", {15002}), Group("B", {15001, 3}), Group("C", {4}), Group("D", {-15001})};
  lists.administrator.users = {User("Eve")};
  lists.administrator.groups = {Group("X", {-11, 15003})};
  lists.stamp = 5;
  return lists;
}

// A structure of the other byte order holds its lists combined with the users key (or, larger
// than 32767 bytes in an older one, as they are): the converter undoes the key, turns the records and
// keeps the form they came in, so the server reads them as its own.
TEST(UsersAndGroupsStream, TheResourceOfTheOtherByteOrderIsTurnedUnderItsKey) {
  InstallShellHooks();
  const UserList list = Sample();
  std::vector<uint8_t> other, own;
  WriteUsersAndGroupsStream(list, false, true, other);
  WriteUsersAndGroupsStream(list, false, false, own);
  // Were the two orders equal, the comparisons below would pass without a conversion.
  ASSERT_NE(other, own);
  for (const bool combined : {true, false}) {
    std::vector<uint8_t> stored = other;
    // The same call puts the key on and takes it off, so a second one after the conversion makes
    // the bytes comparable.
    if (combined) CombineWithUsersKey(stored.data(), stored.size());
    // The flag lives outside the call; one left set by an earlier conversion would be taken for
    // this one's.
    SwapOverrunFlag = false;
    ASSERT_TRUE(SwapPseudoResourceToHost(1, TbFourCC("PAQ9"), int32_t(stored.size()), stored.data()));
    EXPECT_FALSE(SwapOverrunFlag) << "combined " << combined;
    if (combined) CombineWithUsersKey(stored.data(), stored.size());
    EXPECT_EQ(stored, own) << "combined " << combined << ": the host's stream, in the form it came in";
    UserList read;
    size_t used = 0;
    ASSERT_TRUE(ReadUsersAndGroupsStream(stored.data(), stored.size(), false, &used, read));
    ASSERT_EQ(read.users.size(), 3u);
    EXPECT_EQ(read.users[2].Name(), "Ann");
    ASSERT_EQ(read.groups.size(), 2u);
    EXPECT_EQ(read.groups[1].members, (std::vector<int16_t>{15001, 2}));
  }
  std::vector<uint8_t> back = own;
  CombineWithUsersKey(back.data(), back.size());
  ASSERT_TRUE(SwapPseudoResourceFromHost(1, TbFourCC("PAQ9"), int32_t(back.size()), back.data()));
  CombineWithUsersKey(back.data(), back.size());
  EXPECT_EQ(back, other) << "out of host order the same way";
  // The last group ends with two members of 2 bytes each; three bytes less leaves one byte of them
  // while the count still says 2.
  std::vector<uint8_t> damaged(other.begin(), other.end() - 3);
  const std::vector<uint8_t> before = damaged;
  SwapOverrunFlag = false;
  SwapPseudoResourceToHost(1, TbFourCC("PAQ9"), int32_t(damaged.size()), damaged.data());
  EXPECT_TRUE(SwapOverrunFlag) << "a cut list walks past its end";
  EXPECT_EQ(damaged, before) << "and is left as it is";
}

TEST(UsersAndGroupsMembership, NestedGroupsAreFollowedAndCyclesEnd) {
  const UsersAndGroups lists = Nested();
  struct Case {
    int16_t user;
    int32_t group;
    bool member;
  } cases[] = {
      {1, 4, true},   {0, -1, true},  // the Designer and user 0 belong to every group
      {2, 1, false},  {2, 3, false},  // the Administrator only to the groups that hold it
      {3, 1, true},   {3, 2, true},   {3, 3, false}, {3, 0, true},
      {4, 3, true},   {4, 4, true},   {4, -1, true},  // Bob through C, inside X, inside D
      {-11, -1, true}, {-11, 4, true}, {-11, 1, false},
      {4, 9, false},  {4, -9, false},  // groups that do not exist
  };
  // Asking for the Administrator in A leads to B, which holds A again, so the false is reached
  // only if the search does not circle forever.
  for (const Case& c : cases) {
    EXPECT_EQ(InfoHasGroup(NewTokenInfo(lists, c.user), c.group), c.member) << c.user << " in " << c.group;
  }
  // Neither user 9 nor group 5 exists here, yet the answer is true; with users present a missing
  // group refuses.
  UsersAndGroups none;
  EXPECT_TRUE(InfoHasGroup(NewTokenInfo(none, 9), 5)) << "without users everybody is in every group";
}

TEST(UsersAndGroupsRecords, DeletedUsersKeepTheirSlotsAndNamesAreFound) {
  UsersAndGroups lists = Nested();
  lists.administrator.users.push_back(User("Fay"));
  // Eve is marked in place, not erased: an erase would move Fay from -12 to -11, and numbers kept
  // in member lists would then mean another user.
  GetUserRecordToChange(lists, -11)->deletionMark = kDeletedUserMark;
  EXPECT_TRUE(IsUserDeleted(lists, -11));
  ASSERT_NE(GetUserRecord(lists, -12), nullptr);
  EXPECT_EQ(GetUserRecord(lists, -12)->Name(), "Fay");
  EXPECT_EQ(FindUserIDByName(lists, "Fay"), -12);
  EXPECT_EQ(FindUserIDByName(lists, "Eve"), -1) << "a deleted user is not found";
  EXPECT_EQ(FindUserIDByName(lists, "Bob"), 4);
  // With four and two users the records have the numbers 1 to 4 and -11 to -12, so 5 and -13 lie
  // just outside.
  for (int16_t id : {0, -1, -10, 5, -13}) EXPECT_FALSE(IsUserValid(lists, id)) << id;
  EXPECT_TRUE(IsUserNameUnique(lists, "Eve", 0)) << "the deleted one does not count";
  EXPECT_FALSE(IsUserNameUnique(lists, "Ann", 0));
  EXPECT_TRUE(IsUserNameUnique(lists, "Ann", 3)) << "its own name";
}

TEST(UsersAndGroupsRecords, MenuItemsAndGroupNumbersAreInverse) {
  const UsersAndGroups lists = Nested();
  for (int32_t group : {0, 1, 2, 3, 4, -1}) {
    EXPECT_EQ(GroupNumberFromMenuItem(lists, MenuItemFromGroupNumber(lists, group)), group) << group;
  }
  // Two mappings shifted alike would still undo each other, so one position is pinned by its
  // number.
  EXPECT_EQ(MenuItemFromGroupNumber(lists, -1), 6);
}

TEST(UsersAndGroupsRecords, DefaultUsersAreMadeOnlyWhenThereAreNone) {
  UsersAndGroups lists;
  EXPECT_TRUE(IsPasswordSystemOff(lists));
  EnsureDefaultUsers(lists);
  ASSERT_EQ(lists.designer.users.size(), 2u);
  EXPECT_EQ(lists.designer.users[1].Name(), "Administrator");
  // The users just made have no password, so the system stays off until the Designer gets one.
  EXPECT_TRUE(IsPasswordSystemOff(lists));
  std::memcpy(lists.designer.users[0].password, kHasPasswordMark, 16);
  EXPECT_FALSE(IsPasswordSystemOff(lists));
  EnsureDefaultUsers(lists);
  EXPECT_EQ(lists.designer.users.size(), 2u);
}

TEST(UsersAndGroupsRecords, DefaultUsersTakeTheNamesOfTheProgramsStringLists) {
  TempFolder folder;
  const int16_t file = CreateOpenResFile(folder / "Texts.rsrc");
  ASSERT_GT(file, 0);
  TbAddResource(MakeStringList({"Concepteur"}), TbFourCC("STR#"), 133, reinterpret_cast<const unsigned char*>("\0"));
  // Six fillers put the Administrator's name in seventh place, where it is looked for; the
  // Designer's is the first string of list 133.
  TbAddResource(MakeStringList({"1", "2", "3", "4", "5", "6", "Gestionnaire"}), TbFourCC("STR#"), 132,
                reinterpret_cast<const unsigned char*>("\0"));
  UsersAndGroups lists;
  EnsureDefaultUsers(lists);
  // The file must be open while the users are made, and is closed before the checks because a
  // failed ASSERT returns early and would leave these names open to later tests.
  TbCloseResFile(file);
  ASSERT_EQ(lists.designer.users.size(), 2u);
  EXPECT_EQ(lists.designer.users[0].Name(), "Concepteur");
  EXPECT_EQ(lists.designer.users[1].Name(), "Gestionnaire");
}

TEST(UsersAndGroupsRecords, ImportedGroupsLoseMembersThatNameNothing) {
  UsersAndGroups lists;
  EnsureDefaultUsers(lists);
  GroupRecord group;
  // With two users and one group, 3, 15002, -11 and -15001 name nothing and go. 15001 is the group
  // itself and stays; the rest keep their order.
  group.members = {1, 3, 2, 15001, 15002, -11, -15001};
  lists.designer.groups = {group};
  DropMissingMembers(lists);
  EXPECT_EQ(lists.designer.groups[0].members, (std::vector<int16_t>{1, 2, 15001}));
}

}  // namespace
