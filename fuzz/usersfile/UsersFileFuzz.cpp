// UsersFileFuzz: a users-and-groups file from outside (a 'Q9UG' file the user imports) read as the
// server's import reads it: the bytes combined with the users key, then the Designer's list and,
// when bytes remain, the Administrator's, each bounded by what is left; a file that reads is made
// whole (default users, members that name nothing dropped), written again and must read back the
// same. The seeds are blocks the export's own writer makes.
#include <cstdlib>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "app/shell/UsersAndGroups.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"

namespace {

UserRecord User(const char* name) {
  UserRecord user;
  SetRecordName(user.name, sizeof user.name, name);
  return user;
}

GroupRecord Group(const char* name, std::vector<int16_t> members) {
  GroupRecord group;
  SetRecordName(group.name, sizeof group.name, name);
  group.members = std::move(members);
  return group;
}

std::vector<uint8_t> Block(const UsersAndGroups& lists) {
  std::vector<uint8_t> out;
  WriteUsersAndGroupsStream(lists.designer, true, false, out);
  WriteUsersAndGroupsStream(lists.administrator, true, false, out);
  CombineWithUsersKey(out.data(), out.size());
  return out;
}

// Both lists as the import takes them; false for a damaged block.
bool ReadBlock(const uint8_t* data, size_t size, UsersAndGroups* lists) {
  std::vector<uint8_t> block(data, data + size);
  CombineWithUsersKey(block.data(), block.size());
  size_t used = 0, more = 0;
  if (!ReadUsersAndGroupsStream(block.data(), block.size(), false, &used, lists->designer)) return false;
  return used == block.size() ||
         (ReadUsersAndGroupsStream(block.data() + used, block.size() - used, false, &more, lists->administrator) &&
          used + more == block.size());
}

bool SameLists(const UserList& a, const UserList& b) {
  if (a.users.size() != b.users.size() || a.groups.size() != b.groups.size()) return false;
  for (size_t i = 0; i < a.groups.size(); ++i)
    if (a.groups[i].members != b.groups[i].members || a.groups[i].Name() != b.groups[i].Name()) return false;
  for (size_t i = 0; i < a.users.size(); ++i)
    if (a.users[i].Name() != b.users[i].Name()) return false;
  return true;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  UsersAndGroups lists;
  lists.designer.users = {User("Designer"), User("Administrator"), User("Ada")};
  lists.designer.groups = {Group("Clerks", {3, 15002}), Group("Everyone", {1, 2, 3})};
  lists.administrator.users = {User("Bo")};
  lists.administrator.groups = {Group("Night", {-11})};
  UsersAndGroups designerOnly;
  designerOnly.designer.users = {User("Designer")};
  return {{"both-lists", Block(lists)}, {"designer-only", Block(designerOnly)}, {"empty-lists", Block(UsersAndGroups{})}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  UsersAndGroups lists;
  if (!ReadBlock(data, size, &lists)) return;
  EnsureDefaultUsers(lists);
  DropMissingMembers(lists);
  const std::vector<uint8_t> again = Block(lists);
  UsersAndGroups back;
  if (!ReadBlock(again.data(), again.size(), &back) || !SameLists(back.designer, lists.designer) ||
      !SameLists(back.administrator, lists.administrator))
    std::abort();
}
