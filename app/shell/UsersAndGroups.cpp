/*
 * Holds the database's users and groups in two lists, converts them to and from a byte stream, and
 * answers who belongs to which group. Numbers are not stored in the records: the position in a
 * list is the identity, so taking an entry out would renumber those after it, and a deleted user
 * stays in place with a mark. Reading checks counts against the bytes left and cuts name lengths
 * to their fields before other code relies on them. NewTokenInfo walks the nested groups once and
 * keeps the answers as bitmaps, which InfoHasGroup then reads without another walk.
 */
#include "app/shell/UsersAndGroups.h"

#include <algorithm>
#include <cstring>

#include "app/network/WireOrder.h"
#include "app/shell/AppShellState.h"
#include "language/core/LanguageTextCompare.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kDesignerNameList = 133, kDesignerNameItem = 1;
constexpr int16_t kAdministratorNameList = 132, kAdministratorNameItem = 7;

// The bytes of a group in the stream: its 16-bit member count, then its head and members.
constexpr size_t kGroupCountBytes = 2;

template <typename T>
void Put(std::vector<uint8_t>& out, T value, bool reversed) {
  // The offset is kept rather than a pointer, because resize may move the vector's storage.
  const size_t at = out.size();
  out.resize(at + sizeof(T));
  WriteWire<T>(out.data() + at, value, reversed);
}

// Users and groups in either form after the head: records of `recordBytes`, groups as in both.
bool ReadBody(const uint8_t* data, size_t length, size_t at, int32_t users, int32_t groups, bool older,
              bool reversed, size_t* used, UserList& out) {
  if (users < 0 || groups < 0) return false;
  const size_t recordBytes = older ? kOlderUserRecordBytes : kUserRecordBytes;
  // Dividing the bytes left, instead of multiplying the count, keeps the test free of overflow. It
  // relies on `at` not being past `length`, which ReadUsersAndGroupsStream has checked.
  if (size_t(users) > (length - at) / recordBytes) return false;
  UserList list;
  list.users.resize(size_t(users));
  for (int32_t u = 0; u < users; ++u, at += recordBytes) {
    if (!older) {
      ReadUserRecord(data + at, reversed, list.users[size_t(u)]);
      continue;
    }
    // The older record: a 16-byte startup method at 52 and, at 68, the bytes of 84-111.
    uint8_t current[kUserRecordBytes] = {};
    // The first 52 bytes (mark, name and password) lie the same in both forms, so the older record
    // is rebuilt in the current layout and read by the same function.
    std::memcpy(current, data + at, 52);
    std::memcpy(current + 52, data + at + 52, 16);
    // The older field has 16 bytes, so its text can be 15 long at most; ReadUserRecord alone would
    // let through lengths up to 31.
    if (current[52] > 15) current[52] = 15;
    std::memcpy(current + 84, data + at + 68, 28);
    ReadUserRecord(current, reversed, list.users[size_t(u)]);
  }
  // No more groups than the bytes left could hold.
  list.groups.reserve(std::min(size_t(groups), (length - at) / (kGroupCountBytes + kGroupHeadBytes)));
  for (int32_t g = 0; g < groups; ++g) {
    if (length - at < kGroupCountBytes + kGroupHeadBytes) return false;
    const int16_t count = ReadWire<int16_t>(data + at, reversed);
    const uint8_t* head = data + at + kGroupCountBytes;
    const int16_t copy = ReadWire<int16_t>(head + 32, reversed);
    // The member count is stored before the group's head and again at byte 32 of it; a difference
    // means the stream is damaged or the reading is out of step.
    if (count < 0 || count != copy) return false;
    at += kGroupCountBytes + kGroupHeadBytes;
    // Members take two bytes each. Checking before the resize keeps a false count from causing
    // reads past the data.
    if (size_t(count) > (length - at) / 2) return false;
    GroupRecord group;
    std::memcpy(group.name, head, 32);
    if (group.name[0] > 31) group.name[0] = 31;
    group.owner = ReadWire<int16_t>(head + 34, reversed);
    group.members.resize(size_t(count));
    for (int16_t m = 0; m < count; ++m) group.members[size_t(m)] = ReadWire<int16_t>(data + at + 2 * size_t(m), reversed);
    at += 2 * size_t(count);
    list.groups.push_back(std::move(group));
  }
  *used = at;
  // Everything was gathered in a local list, so the early returns above leave the caller's list as
  // it was.
  out = std::move(list);
  return true;
}

// Whether `x` (a user, or a group in member numbering) holds the user, following nested groups.
struct MembershipWalk {
  const UsersAndGroups& lists;
  int16_t user;
  std::vector<bool> seenDesigner, seenAdministrator;

  // A number that finds no group record is compared as a user, which ends the recursion. A group
  // already seen answers false: it was either searched without success or is still being searched
  // further up, so cycles stop and shared subgroups are searched once.
  bool Holds(int16_t x) {
    const GroupRecord* group = GetGroupRecord(lists, x);
    if (!group) return x == user;
    std::vector<bool>& seen = x > 0 ? seenDesigner : seenAdministrator;
    // Member numbers start one past the base on both sides: 15001 and -15001 each give index 0.
    const size_t index = size_t(x > 0 ? x - kGroupIdBase : -x - kGroupIdBase) - 1;
    if (seen[index]) return false;
    seen[index] = true;
    for (int16_t member : group->members)
      if (Holds(member)) return true;
    return false;
  }
};

// Groups are numbered from 1 and bit 0 stays unused, so the size must cover bit `groups` itself: 8
// groups need bit 8, in the second byte, and get (8 + 8) / 8 + 2 = 4 bytes.
std::vector<uint8_t> Bitmap(int32_t groups) { return std::vector<uint8_t>(size_t((groups + 8) / 8 + 2), 0); }

// Has no bounds check, unlike Bit: the index must lie within the size Bitmap was given.
void SetBit(std::vector<uint8_t>& bits, int32_t i) { bits[size_t(i / 8)] |= uint8_t(1u << (i % 8)); }

bool Bit(const std::vector<uint8_t>& bits, int32_t i) {
  return size_t(i / 8) < bits.size() && (bits[size_t(i / 8)] >> (i % 8)) & 1u;
}

}  // namespace

// The leading 15 is the length byte. Being non-zero, it is what makes HasPassword true for a
// record that carries the mark.
const unsigned char kHasPasswordMark[16] = {15, '3', '1', '4', '1', '5', '9', '2', '6', '5', '3', '5', '8', '9', '7', '9'};

UsersAndGroups& CurrentUsersAndGroups() { return CurrentAppShellState().usersAndGroups; }

// Writes a length byte and then the text, cut to fit: a 40-character name in a 32-byte field keeps
// 31. Clearing the field first leaves no remains of a longer earlier name. The field must have
// from 1 to 256 bytes for the length to fit its byte.
void SetRecordName(unsigned char* field, size_t fieldBytes, const std::string& text) {
  std::memset(field, 0, fieldBytes);
  const size_t length = text.size() < fieldBytes - 1 ? text.size() : fieldBytes - 1;
  field[0] = uint8_t(length);
  std::memcpy(field + 1, text.data(), length);
}

// The offsets are the stream's layout and must match ReadUserRecord. Only the numbers depend on
// `reversed`; the texts are copied as bytes. The last field, 4 bytes at 108, ends the record at
// exactly 112.
void WriteUserRecord(const UserRecord& r, uint8_t* out, bool reversed) {
  std::memset(out, 0, kUserRecordBytes);
  WriteWire<int32_t>(out, r.deletionMark, reversed);
  std::memcpy(out + 4, r.name, 32);
  std::memcpy(out + 36, r.password, 16);
  std::memcpy(out + 52, r.startupMethod, 32);
  for (int i = 0; i < 8; ++i) WriteWire<int16_t>(out + 84 + 2 * i, r.rectangles[i], reversed);
  WriteWire<int16_t>(out + 100, r.logins, reversed);
  for (int i = 0; i < 3; ++i) WriteWire<int16_t>(out + 102 + 2 * i, r.lastLogin[i], reversed);
  WriteWire<int32_t>(out + 108, r.defaultOwner, reversed);
}

void ReadUserRecord(const uint8_t* in, bool reversed, UserRecord& r) {
  r.deletionMark = ReadWire<int32_t>(in, reversed);
  std::memcpy(r.name, in + 4, 32);
  // Length bytes come from outside and are cut to the field less its own length byte. The stream
  // writer subtracts the startup method's length from 31, which would go below zero for a larger
  // value.
  if (r.name[0] > 31) r.name[0] = 31;
  std::memcpy(r.password, in + 36, 16);
  if (r.password[0] > 15) r.password[0] = 15;
  std::memcpy(r.startupMethod, in + 52, 32);
  if (r.startupMethod[0] > 31) r.startupMethod[0] = 31;
  for (int i = 0; i < 8; ++i) r.rectangles[i] = ReadWire<int16_t>(in + 84 + 2 * i, reversed);
  r.logins = ReadWire<int16_t>(in + 100, reversed);
  for (int i = 0; i < 3; ++i) r.lastLogin[i] = ReadWire<int16_t>(in + 102 + 2 * i, reversed);
  r.defaultOwner = ReadWire<int32_t>(in + 108, reversed);
}

// Appends to `out` without clearing it, so several lists can follow one another. Two users and one
// group of three members take 6 + 2 * 112 + 2 + 36 + 3 * 2 = 274 bytes. The counts are 16-bit, so
// each must stay within 32767.
void WriteUsersAndGroupsStream(const UserList& list, bool placeholders, bool reversed, std::vector<uint8_t>& out) {
  Put<int16_t>(out, kUsersStreamMarker, reversed);
  Put<int16_t>(out, int16_t(list.users.size()), reversed);
  Put<int16_t>(out, int16_t(list.groups.size()), reversed);
  for (const UserRecord& user : list.users) {
    // Works on a copy, so the mark and the cleared bytes go only into the stream and the caller's
    // records keep their contents.
    UserRecord copy = user;
    if (placeholders) std::memcpy(copy.password, kHasPasswordMark, sizeof copy.password);
    std::memset(copy.startupMethod + 1 + copy.startupMethod[0], 0, 31 - copy.startupMethod[0]);
    const size_t at = out.size();
    out.resize(at + kUserRecordBytes);
    WriteUserRecord(copy, out.data() + at, reversed);
  }
  for (const GroupRecord& group : list.groups) {
    const int16_t count = int16_t(group.members.size());
    Put<int16_t>(out, count, reversed);
    const size_t at = out.size();
    out.resize(at + kGroupHeadBytes);
    std::memcpy(out.data() + at, group.name, 32);
    WriteWire<int16_t>(out.data() + at + 32, count, reversed);
    WriteWire<int16_t>(out.data() + at + 34, group.owner, reversed);
    for (int16_t member : group.members) Put<int16_t>(out, member, reversed);
  }
}

bool ReadUsersAndGroupsStream(const uint8_t* data, size_t length, bool reversed, size_t* used, UserList& out) {
  if (length < 4) return false;
  const int16_t first = ReadWire<int16_t>(data, reversed);
  // The marker is negative as a 16-bit number, so it cannot be mistaken for the user count that
  // opens the older form. Its two bytes are equal, so it reads the same in either byte order.
  if (first == kUsersStreamMarker) {
    if (length < 6) return false;
    return ReadBody(data, length, 6, ReadWire<int16_t>(data + 2, reversed), ReadWire<int16_t>(data + 4, reversed),
                    false, reversed, used, out);
  }
  return ReadBody(data, length, 4, first, ReadWire<int16_t>(data + 2, reversed), true, reversed, used, out);
}

const UserRecord* GetUserRecord(const UsersAndGroups& lists, int16_t user) {
  // The cast only lets both versions share one lookup; the lookup changes nothing and the result
  // is const again.
  return GetUserRecordToChange(const_cast<UsersAndGroups&>(lists), user);
}

// Numbers from -10 to 0 belong to nobody and give null, as do those past the end of a list; -11
// gives index 0 of the Administrator's list. The pointer leads into the vector and holds only
// until users are added or removed.
UserRecord* GetUserRecordToChange(UsersAndGroups& lists, int16_t user) {
  if (user >= 1 && size_t(user) <= lists.designer.users.size()) return &lists.designer.users[size_t(user - 1)];
  if (user <= -11 && size_t(-10 - user) <= lists.administrator.users.size())
    return &lists.administrator.users[size_t(-11 - user)];
  return nullptr;
}

const GroupRecord* GetGroupRecord(const UsersAndGroups& lists, int16_t id) {
  if (id > kGroupIdBase && size_t(id - kGroupIdBase) <= lists.designer.groups.size())
    return &lists.designer.groups[size_t(id - kGroupIdBase - 1)];
  if (id < -kGroupIdBase && size_t(-id - kGroupIdBase) <= lists.administrator.groups.size())
    return &lists.administrator.groups[size_t(-id - kGroupIdBase - 1)];
  return nullptr;
}

bool IsUserDeleted(const UsersAndGroups& lists, int16_t user) {
  const UserRecord* record = GetUserRecord(lists, user);
  // A number without a record counts as deleted, so callers need no separate check for unknown
  // users.
  return !record || record->Deleted();
}

bool IsUserValid(const UsersAndGroups& lists, int16_t user) { return !IsUserDeleted(lists, user); }

bool IsUserNameUnique(const UsersAndGroups& lists, const std::string& name, int16_t user) {
  // Counts the numbers along with the records, up from 1 or down from -11, so that the user being
  // renamed does not clash with its own name. Deleted users give their names free.
  auto clash = [&](const std::vector<UserRecord>& users, int16_t first, int16_t step) {
    int16_t id = first;
    for (const UserRecord& r : users) {
      if (id != user && !r.Deleted() && r.Name() == name) return true;
      id = int16_t(id + step);
    }
    return false;
  };
  return !clash(lists.designer.users, 1, 1) && !clash(lists.administrator.users, -11, -1);
}

// Searches the Designer's list first, so its user wins when both lists hold the name. The -1 for
// no match cannot be confused with a user, as the Administrator's begin at -11.
int16_t FindUserIDByName(const UsersAndGroups& lists, const std::string& name) {
  auto same = [&](const UserRecord& r) {
    const std::string other = r.Name();
    // The order of sorts, without the wildcard: "@" names nobody.
    return !r.Deleted() && CompareText(reinterpret_cast<const uint8_t*>(other.data()),
                                       reinterpret_cast<const uint8_t*>(name.data()), int32_t(other.size()),
                                       int32_t(name.size()), false) == kCompareEqual;
  };
  for (size_t i = 0; i < lists.designer.users.size(); ++i)
    if (same(lists.designer.users[i])) return int16_t(i + 1);
  for (size_t i = 0; i < lists.administrator.users.size(); ++i)
    if (same(lists.administrator.users[i])) return int16_t(-11 - int16_t(i));
  return -1;
}

namespace {

// A default user's name from the program's string list, or its built-in name when the list lacks it.
void SetDefaultName(UserRecord& record, int16_t list, int16_t item, const char* fallback) {
  unsigned char text[256] = {0};
  TbGetIndString(text, list, item);
  const std::string name = text[0] ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : fallback;
  SetRecordName(record.name, sizeof record.name, name.substr(0, 31));
}

}  // namespace

void EnsureDefaultUsers(UsersAndGroups& lists) {
  // Only the Designer's list is looked at: one record there, even a deleted one, stops the
  // defaults from being added.
  if (!lists.designer.users.empty()) return;
  UserRecord designer, administrator;
  SetDefaultName(designer, kDesignerNameList, kDesignerNameItem, "Designer");
  SetDefaultName(administrator, kAdministratorNameList, kAdministratorNameItem, "Administrator");
  // The order gives the numbers: the first record becomes user 1 (kDesignerUser), the second user
  // 2 (kAdministratorUser).
  lists.designer.users = {designer, administrator};
}

void DropMissingMembers(UsersAndGroups& lists) {
  // Asks only whether a record is there, so deleted users keep their memberships. Members beyond
  // the base on either side are looked up as groups, the rest as users.
  const auto exists = [&](int16_t member) {
    if (member > kGroupIdBase || member < -kGroupIdBase) return GetGroupRecord(lists, member) != nullptr;
    return GetUserRecord(lists, member) != nullptr;
  };
  for (UserList* list : {&lists.designer, &lists.administrator}) {
    for (GroupRecord& group : list->groups) {
      // Runs from the end, so an erase moves only members that were already checked.
      for (size_t i = group.members.size(); i-- > 0;)
        if (!exists(group.members[i])) group.members.erase(group.members.begin() + std::ptrdiff_t(i));
    }
  }
}

bool IsPasswordSystemOff(const UsersAndGroups& lists) {
  return lists.designer.users.empty() || !lists.designer.users[0].HasPassword();
}

VSecurityToken_Q9Info NewTokenInfo(const UsersAndGroups& lists, int16_t user) {
  VSecurityToken_Q9Info info;
  info.user = user;
  info.stamp = lists.stamp;
  // These cases get every group without a walk. The bitmaps and counts stay empty, which works
  // because InfoHasGroup tests everyGroup first.
  if (user == 0 || user == kDesignerUser || lists.designer.users.empty()) {
    info.everyGroup = true;
    return info;
  }
  info.designerCount = int32_t(lists.designer.groups.size());
  info.administratorCount = int32_t(lists.administrator.groups.size());
  info.designerGroups = Bitmap(info.designerCount);
  info.administratorGroups = Bitmap(info.administratorCount);
  MembershipWalk walk{lists, user, {}, {}};
  // The seen marks must be cleared for each question. If group 1 contains group 2 and group 2
  // holds the user, asking about 1 marks both; with the marks left, asking about 2 would answer
  // false.
  auto ask = [&](int16_t group) {
    walk.seenDesigner.assign(lists.designer.groups.size(), false);
    walk.seenAdministrator.assign(lists.administrator.groups.size(), false);
    return walk.Holds(group);
  };
  for (int32_t i = 1; i <= info.designerCount; ++i)
    if (ask(int16_t(kGroupIdBase + i))) SetBit(info.designerGroups, i);
  for (int32_t i = 1; i <= info.administratorCount; ++i)
    if (ask(int16_t(-kGroupIdBase - i))) SetBit(info.administratorGroups, i);
  return info;
}

// A group numbered past the counts taken when the info was made is refused, so groups added later
// are not covered until a new info is made.
bool InfoHasGroup(const VSecurityToken_Q9Info& info, int32_t group) {
  if (info.everyGroup || group == 0) return true;
  if (group > 0) return group <= info.designerCount && Bit(info.designerGroups, group);
  return -group <= info.administratorCount && Bit(info.administratorGroups, -group);
}

// With three Designer groups, items 2 to 4 give 1 to 3 and item 5 gives -(5 - 3 - 1) = -1. The
// upper end is not checked against the Administrator's groups.
int32_t GroupNumberFromMenuItem(const UsersAndGroups& lists, int16_t item) {
  const int32_t designerGroups = int32_t(lists.designer.groups.size());
  if (item <= 1) return 0;
  if (item <= designerGroups + 1) return item - 1;
  return -(item - designerGroups - 1);
}

int16_t MenuItemFromGroupNumber(const UsersAndGroups& lists, int32_t group) {
  // The inverse of the above: with three Designer groups, -1 gives 3 + 1 + 1 = item 5, and group 0
  // gives item 1 below.
  if (group < 0) return int16_t(int32_t(lists.designer.groups.size()) + 1 - group);
  return int16_t(group + 1);
}
