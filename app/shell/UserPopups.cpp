/*
 * Fills dialog pop-ups with users or groups and turns the chosen place back into a number. Each
 * Load function writes the texts and sets the selection; its GetChosen counterpart builds the list
 * of numbers again and looks the place up in it. Nothing of that list is kept in between, so a
 * place means the same entry only while the users and groups stay as they were at loading, and the
 * two user calls must be given the same withoutNone.
 */
#include "app/shell/UserPopups.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"

namespace {

constexpr int16_t kNoUserTextList = 132, kNoUserTextItem = 13;
constexpr int16_t kAdministratorsFirstUser = -11;

// The users a pop-up offers, in its order.
std::vector<int16_t> OfferedUsers() {
  // Asking about group 0 first brings the lists up to a moved stamp.
  VSecurityManager::IsUserInGroup(0, nullptr);
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  std::vector<int16_t> users;
  // A user's number comes from its position in the full list, so leaving out deleted users does
  // not renumber the rest: with the second of three deleted, 1 and 3 are offered.
  for (size_t n = 0; n < lists.designer.users.size(); ++n)
    if (!lists.designer.users[n].Deleted()) users.push_back(int16_t(n + 1));
  for (size_t n = 0; n < lists.administrator.users.size(); ++n)
    if (!lists.administrator.users[n].Deleted()) users.push_back(int16_t(kAdministratorsFirstUser - int16_t(n)));
  return users;
}

}  // namespace

void LoadUserPopup(DialogContext* c, const char* name, int16_t current, bool withoutNone) {
  NewDialogTextArray(c, name);
  if (!withoutNone) {
    unsigned char none[256] = {0};
    TbGetIndString(none, kNoUserTextList, kNoUserTextItem);
    SetDialogArrayElementText(c, name, -1, none);
  }
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  const std::vector<int16_t> users = OfferedUsers();
  // Places count from 1. With the none entry, users start at place 2 and an unlisted current user
  // falls back to place 1; without it, users start at 1 and an unlisted one leaves 0.
  int32_t place = withoutNone ? 0 : 1;
  for (size_t n = 0; n < users.size(); ++n) {
    const UserRecord* user = GetUserRecord(lists, users[n]);
    unsigned char text[256] = {0};
    const std::string shown = user ? user->Name() : std::string();
    text[0] = uint8_t(std::min<size_t>(shown.size(), 255));
    std::copy_n(shown.begin(), text[0], text + 1);
    SetDialogArrayElementText(c, name, -1, text);
    if (users[n] == current) place = int32_t(n) + (withoutNone ? 1 : 2);
  }
  SetDialogArraySelection(c, name, place);
}

int16_t GetChosenUser(DialogContext* c, const char* name, bool withoutNone) {
  // Undoes the offset of LoadUserPopup: with the none entry, place 3 gives index 1, the second
  // user, while places 1 and 0 give negative indexes and so user 0.
  const int32_t place = GetDialogArraySelection(c, name) - (withoutNone ? 1 : 2);
  const std::vector<int16_t> users = OfferedUsers();
  return place >= 0 && size_t(place) < users.size() ? users[size_t(place)] : 0;
}

namespace {


std::vector<int16_t> OfferedGroups() {
  VSecurityManager::IsUserInGroup(0, nullptr);
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  std::vector<int16_t> groups{0};
  for (size_t n = 0; n < lists.designer.groups.size(); ++n) groups.push_back(int16_t(n + 1));
  for (size_t n = 0; n < lists.administrator.groups.size(); ++n) groups.push_back(int16_t(-1 - int16_t(n)));
  return groups;
}

std::string GroupName(int16_t group) {
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  const std::vector<GroupRecord>& list = group > 0 ? lists.designer.groups : lists.administrator.groups;
  // Groups 1 and -1 are both index 0 of their own list. Group 0 would wrap to a huge index and
  // give an empty name, so LoadGroupPopup handles it before calling here.
  const size_t at = size_t(group > 0 ? group - 1 : -group - 1);
  return at < list.size() ? list[at].Name() : std::string();
}

}  // namespace

void LoadGroupPopup(DialogContext* c, const char* name, int16_t current) {
  NewDialogTextArray(c, name);
  const std::vector<int16_t> groups = OfferedGroups();
  int32_t place = 1;
  for (size_t n = 0; n < groups.size(); ++n) {
    unsigned char text[256] = {0};
    if (groups[n] == 0) {
      TbGetIndString(text, kPropertiesTexts, kEverybodyText);
    } else {
      const std::string shown = GroupName(groups[n]);
      text[0] = uint8_t(std::min<size_t>(shown.size(), 255));
      std::copy_n(shown.begin(), text[0], text + 1);
    }
    SetDialogArrayElementText(c, name, -1, text);
    if (groups[n] == current) place = int32_t(n) + 1;
  }
  SetDialogArraySelection(c, name, place);
}

int16_t GetChosenGroup(DialogContext* c, const char* name) {
  // With no selection (0) the index is -1 and the result 0, the same answer as for the first
  // choice.
  const int32_t place = GetDialogArraySelection(c, name) - 1;
  const std::vector<int16_t> groups = OfferedGroups();
  return place >= 0 && size_t(place) < groups.size() ? groups[size_t(place)] : 0;
}
