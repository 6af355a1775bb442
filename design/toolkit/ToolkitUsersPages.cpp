// The users and groups pages of the toolkit ("BAT_Dialog_1" and "BAT_Dialog_2"). They list only the
// users and groups the current user may see (`ListVisibleUsersAndGroups`). Every change goes
// through the users-and-groups services, which check who may make it (and, on a client, the server
// checks again); a refusal is shown in the page. After every event a page sends a notice with its
// subject, so that the same page open on another client shows the lists again.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "design/toolkit/ToolkitNotices.h"
#include "design/toolkit/ToolkitPicturePage.h"
#include "design/toolkit/ToolkitWindow.h"
#include "design/toolkit/UsersFile.h"
#include "design/toolkit/VisibleUsersAndGroups.h"
#include "language/commands/ToolkitCommandServices.h"
#include "language/commands/UserCommandServices.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/FileDialogs.h"

namespace {

constexpr int16_t kItemKind = 1;
constexpr int16_t kNameLimit = 31;
constexpr int16_t kGroupsPage = 2;
constexpr int16_t kAdministratorUser = 2;
constexpr char kUsers[] = "bat_users", kName[] = "bat_userName", kPassword[] = "bat_password",
               kGroups[] = "bat_groups", kStatus[] = "bat_status";
constexpr char kGroupList[] = "bat_groupList", kGroupName[] = "bat_groupName", kMembers[] = "bat_members",
               kExport[] = "bat_bExport", kImport[] = "bat_bImport", kHiddenType[] = "_bat_type_group";
constexpr int16_t kNameInUse = 1;  // the page's own refusal: a group of that name exists

std::string Refusal(int16_t error) {
  switch (error) {
    case kNameInUse:
    case kUsersUnknownOrTaken:
      return "That name is empty or already used.";
    case kUsersChangeRefused:
    case kUsersNoDesignAccess:
      return "You may not make this change.";
    default:
      return "The change was refused (" + std::to_string(error) + ").";
  }
}

// The page's lists: a hierarchical list of one level, each row's reference the number it stands for.
class NumberedList {
 public:
  NumberedList() { InitHierList(&fList, false, kNameLimit); }
  ~NumberedList() { DisposeHierList(&fList); }
  NumberedList(const NumberedList&) = delete;
  NumberedList& operator=(const NumberedList&) = delete;

  int32_t Reference() { return int32_t(HierListReference(&fList)); }
  int32_t Selected() {
    HierItem item = GetHierListSelectedItem(&fList);
    return item ? GetHierListItemReference(item) : 0;
  }
  void Fill(const std::vector<std::string>& texts, const std::vector<int32_t>& numbers, int32_t selected) {
    ClearHierList(&fList);
    HierItem chosen = nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
      unsigned char p[256];
      const size_t n = std::min<size_t>(texts[i].size(), kNameLimit);
      p[0] = uint8_t(n);
      std::copy(texts[i].begin(), texts[i].begin() + std::ptrdiff_t(n), p + 1);
      HierItem item = AppendHierListTopItem(&fList, p, kItemKind);
      if (!item) continue;
      SetHierListItemReference(item, numbers[i]);
      if (numbers[i] == selected) chosen = item;
    }
    if (chosen) SelectHierListItem(&fList, chosen, false, nullptr);
  }

 private:
  HierList fList{};
};

class ToolKitUsersWindow : public ToolKitWindow {
 public:
  ToolKitUsersWindow() : ToolKitWindow("BAT_Dialog_1", "Users") {
    SetVariableLong(kUsers, fUserList.Reference());
    SetVariableLong(kGroups, fGroupList.Reference());
  }
  int16_t GetPageNumber() const override { return kToolkitUsersPage; }
  void ApplyChangeNotice(uint8_t subject) override {
    if (subject == kNoticeSubjectUsers) Reload(Picked(), false);
  }
  bool AfterOpen() override {
    Reload(0, true);
    return ToolKitWindow::AfterOpen();
  }
  void ObjectClicked(const std::string& name, int16_t) override {
    HandleClick(name);
    SendToolkitChangeNotice(kNoticeSubjectUsers);
  }

 private:
  void HandleClick(const std::string& name) {
    if (name == kUsers) return ShowPicked();
    if (name == "bCancel") return Accept();
    if (HandlePageButton(name)) return;
    int16_t error = 0, number = Picked();
    if (name == "bat_bNew") {
      error = Store(-1, UserCommandUser{}, &number);
    } else if (name == "bat_bApply") {
      UserCommandUser user;
      error = number != 0 && Installed<UserCommandServices>().getUser(number, &user) ? Store(number, user, &number)
                                                                                     : kUsersUnknownOrTaken;
    } else if (name == "bat_bMember" || name == "bat_bNotMember") {
      error = SetMember(number, name == "bat_bMember");
    } else {
      return;
    }
    SetVariableText(kStatus, error == 0 ? std::string() : Refusal(error));
    if (error == 0) Reload(number, false);
  }
  int16_t Picked() { return int16_t(fUserList.Selected()); }

  // The typed name, and the typed password when one was typed; the rest of the record as it was.
  int16_t Store(int16_t number, UserCommandUser user, int16_t* stored) {
    user.name = GetVariableText(kName);
    const std::string password = GetVariableText(kPassword);
    return Installed<UserCommandServices>().setUser(number, user, password.empty() ? nullptr : &password, false,
                                                    nullptr, stored);
  }

  int16_t SetMember(int16_t number, bool member) {
    const int32_t group = fGroupList.Selected();
    UserCommandUser user;
    if (number == 0 || group == 0 || !Installed<UserCommandServices>().getUser(number, &user))
      return kUsersUnknownOrTaken;
    std::vector<int32_t> groups;
    for (int32_t g : user.groups)
      if (g != group) groups.push_back(g);
    if (member) groups.push_back(group);
    int16_t stored = 0;
    return Installed<UserCommandServices>().setUser(number, user, nullptr, false, &groups, &stored);
  }

  // The live users and the groups the current user sees, the user of that number picked.
  void Reload(int16_t picked, bool tellWhenNone) {
    Installed<UserCommandServices>().refresh(true);
    VisibleUsersAndGroups visible = ListVisibleUsersAndGroups(tellWhenNone);
    fUserList.Fill(visible.userNames, visible.users, picked);
    fGroupNames = std::move(visible.groupNames);
    fGroups = std::move(visible.groups);
    ShowPicked();
  }

  // The picked user's name and, after each group's, whether the user is a direct member.
  void ShowPicked() {
    UserCommandUser user;
    const int16_t number = Picked();
    const bool found = number != 0 && Installed<UserCommandServices>().getUser(number, &user);
    SetVariableText(kName, found ? user.name : std::string());
    ClearVariableText(kPassword);
    std::vector<std::string> rows;
    for (size_t i = 0; i < fGroups.size(); ++i) {
      const bool member = std::find(user.groups.begin(), user.groups.end(), fGroups[i]) != user.groups.end();
      rows.push_back(found && member ? fGroupNames[i] + " (member)" : fGroupNames[i]);
    }
    fGroupList.Fill(rows, fGroups, fGroupList.Selected());
    SetVariableLong(kUsers, fUserList.Reference());
    SetVariableLong(kGroups, fGroupList.Reference());
  }

  NumberedList fUserList, fGroupList;
  std::vector<int32_t> fGroups;
  std::vector<std::string> fGroupNames;
};

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(uint8_t(c)));
  return text;
}

class ToolKitGroupsWindow : public ToolKitWindow {
 public:
  ToolKitGroupsWindow() : ToolKitWindow("BAT_Dialog_2", "Groups") {
    SetVariableLong(kGroupList, fGroupList.Reference());
    SetVariableLong(kMembers, fMemberList.Reference());
  }
  int16_t GetPageNumber() const override { return kGroupsPage; }
  void ApplyChangeNotice(uint8_t subject) override {
    if (subject == kNoticeSubjectGroups) Reload(Picked(), false);
  }
  // Carrying the users and groups to another database is the Administrator's.
  bool AfterOpen() override {
    const bool administrator = Installed<UserCommandServices>().currentUser() == kAdministratorUser;
    EnableObject(kExport, administrator);
    EnableObject(kImport, administrator);
    SetObjectVisible(kHiddenType, false);
    Reload(0, true);
    return ToolKitWindow::AfterOpen();
  }
  void ObjectClicked(const std::string& name, int16_t) override {
    HandleClick(name);
    SendToolkitChangeNotice(kNoticeSubjectGroups);
  }

 private:
  int16_t Picked() { return int16_t(fGroupList.Selected()); }

  void HandleClick(const std::string& name) {
    if (name == kGroupList) return ShowPicked();
    if (name == "bCancel") return Accept();
    if (HandlePageButton(name)) return;
    int16_t error = 0, number = Picked();
    if (name == "bat_bNew") {
      error = NewGroup(&number);
    } else if (name == "bat_bApply") {
      error = Rename(number);
    } else if (name == "bat_bMember" || name == "bat_bNotMember") {
      error = SetMember(number, name == "bat_bMember");
    } else if (name == "bat_bOwner") {
      error = SetOwner(number);
    } else if (name == kExport || name == kImport) {
      error = name == kExport ? ExportUsersToFile() : ImportUsersFromFile();
      if (error == kFileDialogCancelled) error = 0;
    } else {
      return;
    }
    SetVariableText(kStatus, error == 0 ? std::string() : Refusal(error));
    if (error == 0) Reload(number, false);
  }

  // No other group may have the name, whatever its case: those not shown here too.
  bool NameFree(const std::string& name, int16_t except) {
    if (name.empty()) return false;
    std::vector<std::string> names;
    std::vector<int32_t> numbers;
    Installed<UserCommandServices>().listGroups(&names, &numbers);
    for (size_t i = 0; i < numbers.size() && i < names.size(); ++i)
      if (numbers[i] != except && Upper(names[i]) == Upper(name)) return false;
    return true;
  }

  // A group of the Designer's list when the Designer makes it, else of the Administrator's.
  int16_t NewGroup(int16_t* number) {
    const std::string name = GetVariableText(kGroupName).substr(0, kNameLimit);
    if (!NameFree(name, 0)) return kNameInUse;
    const int16_t current = Installed<UserCommandServices>().currentUser();
    return Installed<UserCommandServices>().setGroup(current <= 1 ? -1 : -2, name, current, nullptr, number);
  }

  int16_t Rename(int16_t number) {
    UserCommandGroup group;
    if (number == 0 || !Installed<UserCommandServices>().getGroup(number, &group)) return kUsersUnknownOrTaken;
    const std::string name = GetVariableText(kGroupName).substr(0, kNameLimit);
    if (!NameFree(name, number)) return kNameInUse;
    int16_t stored = 0;
    return Installed<UserCommandServices>().setGroup(number, name, group.owner, nullptr, &stored);
  }

  int16_t SetMember(int16_t number, bool member) {
    const int32_t picked = fMemberList.Selected();
    UserCommandGroup group;
    if (number == 0 || picked == 0 || !Installed<UserCommandServices>().getGroup(number, &group))
      return kUsersUnknownOrTaken;
    std::vector<int32_t> members;
    for (int32_t m : group.members)
      if (m != picked) members.push_back(m);
    if (member) members.push_back(picked);
    int16_t stored = 0;
    return Installed<UserCommandServices>().setGroup(number, group.name, group.owner, &members, &stored);
  }

  // Only a user owns a group.
  int16_t SetOwner(int16_t number) {
    const int32_t picked = fMemberList.Selected();
    UserCommandGroup group;
    UserCommandUser user;
    if (number == 0 || !Installed<UserCommandServices>().getGroup(number, &group) ||
        !Installed<UserCommandServices>().getUser(int16_t(picked), &user))
      return kUsersUnknownOrTaken;
    int16_t stored = 0;
    return Installed<UserCommandServices>().setGroup(number, group.name, picked, nullptr, &stored);
  }

  // The users and groups the current user sees, the group of that number picked.
  void Reload(int16_t picked, bool tellWhenNone) {
    Installed<UserCommandServices>().refresh(true);
    VisibleUsersAndGroups visible = ListVisibleUsersAndGroups(tellWhenNone);
    fUserNames = std::move(visible.userNames);
    fUsers = std::move(visible.users);
    fGroupNames = std::move(visible.groupNames);
    fGroups = std::move(visible.groups);
    fGroupList.Fill(fGroupNames, fGroups, picked);
    ShowPicked();
  }

  // The picked group's name, then the users and the other groups shown, each marked when the group
  // holds it directly and a user when the user owns the group.
  void ShowPicked() {
    UserCommandGroup group;
    const int16_t number = Picked();
    const bool found = number != 0 && Installed<UserCommandServices>().getGroup(number, &group);
    SetVariableText(kGroupName, found ? group.name : std::string());
    std::vector<std::string> rows = fUserNames;
    std::vector<int32_t> numbers = fUsers;
    const size_t users = rows.size();
    for (size_t i = 0; i < fGroups.size(); ++i) {
      if (fGroups[i] == number) continue;
      rows.push_back("[" + fGroupNames[i] + "]");
      numbers.push_back(fGroups[i]);
    }
    for (size_t i = 0; found && i < rows.size(); ++i) {
      if (std::find(group.members.begin(), group.members.end(), numbers[i]) != group.members.end())
        rows[i] += " (member)";
      if (i < users && numbers[i] == group.owner) rows[i] += " (owner)";
    }
    fMemberList.Fill(rows, numbers, fMemberList.Selected());
    SetVariableLong(kGroupList, fGroupList.Reference());
    SetVariableLong(kMembers, fMemberList.Reference());
  }

  NumberedList fGroupList, fMemberList;
  std::vector<int32_t> fUsers, fGroups;
  std::vector<std::string> fUserNames, fGroupNames;
};

}  // namespace

std::unique_ptr<ToolKitWindow> NewToolkitPage(int16_t page) {
  switch (page) {
    case kToolkitUsersPage: return std::make_unique<ToolKitUsersWindow>();
    case kGroupsPage: return std::make_unique<ToolKitGroupsWindow>();
    case kPicturesPage: return NewPicturePage();
    default: return nullptr;
  }
}
