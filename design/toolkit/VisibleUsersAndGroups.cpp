#include "design/toolkit/VisibleUsersAndGroups.h"

#include "language/commands/UserCommandServices.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kDesigner = 1;
constexpr int16_t kAdministrator = 2;
constexpr int16_t kToolkitNotes = 174;
constexpr int16_t kNothingVisibleNote = 2;

}  // namespace

bool IsVisibleToUser(int16_t current, int32_t owner) {
  if (current == kDesigner || owner == current) return true;
  return current == kAdministrator && owner != kDesigner;
}

int32_t OwnerOfUser(int32_t user) { return user > 0 ? kDesigner : kAdministrator; }

VisibleUsersAndGroups ListVisibleUsersAndGroups(bool tellWhenNone) {
  VisibleUsersAndGroups visible;
  const int16_t current = Installed<UserCommandServices>().currentUser();
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  Installed<UserCommandServices>().listUsers(&names, &numbers);
  for (size_t i = 0; i < numbers.size() && i < names.size(); ++i) {
    UserCommandUser user;
    if (!IsVisibleToUser(current, OwnerOfUser(numbers[i])) ||
        !Installed<UserCommandServices>().getUser(int16_t(numbers[i]), &user))
      continue;
    visible.userNames.push_back(names[i]);
    visible.users.push_back(numbers[i]);
  }
  names.clear();
  Installed<UserCommandServices>().listGroups(&names, &numbers);
  for (size_t i = 0; i < numbers.size() && i < names.size(); ++i) {
    UserCommandGroup group;
    if (!Installed<UserCommandServices>().getGroup(int16_t(numbers[i]), &group) ||
        !IsVisibleToUser(current, group.owner))
      continue;
    visible.groupNames.push_back(names[i]);
    visible.groups.push_back(numbers[i]);
  }
  if (tellWhenNone && visible.users.empty() && visible.groups.empty()) {
    unsigned char note[256];
    GetIndexedString(note, kToolkitNotes, kNothingVisibleNote);
    ShowAttentionAlert(note);
  }
  return visible;
}
