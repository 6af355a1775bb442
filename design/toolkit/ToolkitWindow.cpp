#include "design/toolkit/ToolkitWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "language/commands/ToolkitCommandServices.h"
#include "language/commands/UserCommandServices.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/grids/HierLists.h"

namespace {

constexpr int16_t kToolkitWindowType = 5;
constexpr int16_t kModalKind = 1;
constexpr int16_t kItemKind = 1;
constexpr int16_t kNameLimit = 31;
constexpr char kUsers[] = "bat_users", kName[] = "bat_userName", kPassword[] = "bat_password",
               kGroups[] = "bat_groups", kStatus[] = "bat_status";

const UserCommandServices& Users() { return Installed<UserCommandServices>(); }

std::string Refusal(int16_t error) {
  switch (error) {
    case kUsersUnknownOrTaken:
      return "That name is empty or already used.";
    case kUsersChangeRefused:
      return "You may not make this change.";
    default:
      return "The change was refused (" + std::to_string(error) + ").";
  }
}

class ToolKitUsersWindow : public VDialQ9 {
 public:
  ToolKitUsersWindow() : VDialQ9(nullptr, "BAT_Dialog_1", true) {
    SetWindowType(kToolkitWindowType, true, true, true);
    InitHierList(&fUserList, false, kNameLimit);
    InitHierList(&fGroupList, false, kNameLimit);
    SetVariableLong(kUsers, int32_t(HierListReference(&fUserList)));
    SetVariableLong(kGroups, int32_t(HierListReference(&fGroupList)));
  }
  ~ToolKitUsersWindow() override {
    DisposeHierList(&fUserList);
    DisposeHierList(&fGroupList);
  }
  bool AfterOpen() override {
    Reload(0);
    return true;
  }
  void ObjectClicked(const std::string& name, int16_t) override {
    if (name == kUsers) return ShowPicked();
    if (name == "bCancel") return Accept();
    int16_t error = 0, number = Picked();
    if (name == "bat_bNew") {
      error = Store(-1, UserCommandUser{}, &number);
    } else if (name == "bat_bApply") {
      UserCommandUser user;
      error = number != 0 && Users().getUser(number, &user) ? Store(number, user, &number) : kUsersUnknownOrTaken;
    } else if (name == "bat_bMember" || name == "bat_bNotMember") {
      error = SetMember(number, name == "bat_bMember");
    } else {
      return;
    }
    SetVariableText(kStatus, error == 0 ? std::string() : Refusal(error));
    if (error == 0) Reload(number);
  }

 private:
  static int32_t Selected(HierList* list) {
    HierItem item = GetHierListSelectedItem(list);
    return item ? GetHierListItemReference(item) : 0;
  }
  int16_t Picked() { return int16_t(Selected(&fUserList)); }

  static void Fill(HierList* list, const std::vector<std::string>& texts, const std::vector<int32_t>& numbers,
                   int32_t selected) {
    ClearHierList(list);
    HierItem chosen = nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
      unsigned char p[256];
      const size_t n = std::min<size_t>(texts[i].size(), kNameLimit);
      p[0] = uint8_t(n);
      std::copy(texts[i].begin(), texts[i].begin() + std::ptrdiff_t(n), p + 1);
      HierItem item = AppendHierListTopItem(list, p, kItemKind);
      if (!item) continue;
      SetHierListItemReference(item, numbers[i]);
      if (numbers[i] == selected) chosen = item;
    }
    if (chosen) SelectHierListItem(list, chosen, false, nullptr);
  }

  // The typed name, and the typed password when one was typed; the rest of the record as it was.
  int16_t Store(int16_t number, UserCommandUser user, int16_t* stored) {
    user.name = GetVariableText(kName);
    const std::string password = GetVariableText(kPassword);
    return Users().setUser(number, user, password.empty() ? nullptr : &password, false, nullptr, stored);
  }

  int16_t SetMember(int16_t number, bool member) {
    const int32_t group = Selected(&fGroupList);
    UserCommandUser user;
    if (number == 0 || group == 0 || !Users().getUser(number, &user)) return kUsersUnknownOrTaken;
    std::vector<int32_t> groups;
    for (int32_t g : user.groups)
      if (g != group) groups.push_back(g);
    if (member) groups.push_back(group);
    int16_t stored = 0;
    return Users().setUser(number, user, nullptr, false, &groups, &stored);
  }

  // The live users and the groups, the user of that number picked.
  void Reload(int16_t picked) {
    Users().refresh(true);
    std::vector<std::string> names, groupNames;
    std::vector<int32_t> numbers;
    Users().listUsers(&names, &numbers);
    std::vector<std::string> shown;
    std::vector<int32_t> live;
    for (size_t i = 0; i < numbers.size(); ++i) {
      UserCommandUser user;
      if (!Users().getUser(int16_t(numbers[i]), &user)) continue;
      live.push_back(numbers[i]);
      shown.push_back(names[i]);
    }
    Fill(&fUserList, shown, live, picked);
    Users().listGroups(&groupNames, &fGroups);
    fGroupNames = groupNames;
    ShowPicked();
  }

  // The picked user's name and, after each group's, whether the user is a direct member.
  void ShowPicked() {
    UserCommandUser user;
    const int16_t number = Picked();
    const bool found = number != 0 && Users().getUser(number, &user);
    SetVariableText(kName, found ? user.name : std::string());
    ClearVariableText(kPassword);
    std::vector<std::string> rows;
    for (size_t i = 0; i < fGroups.size(); ++i) {
      bool member = false;
      for (int32_t g : user.groups) member = member || g == fGroups[i];
      rows.push_back(found && member ? fGroupNames[i] + " (member)" : fGroupNames[i]);
    }
    Fill(&fGroupList, rows, fGroups, Selected(&fGroupList));
    SetVariableLong(kUsers, int32_t(HierListReference(&fUserList)));
    SetVariableLong(kGroups, int32_t(HierListReference(&fGroupList)));
  }

  HierList fUserList{}, fGroupList{};
  std::vector<int32_t> fGroups;
  std::vector<std::string> fGroupNames;
};

}  // namespace

int16_t OpenToolkit(int16_t page) {
  if (page != 0 && page != kToolkitUsersPage) return kNoToolkit;
  ToolKitUsersWindow window;
  if (!window.GetContext()) return kNoToolkit;
  window.Open(0, kModalKind);
  return kToolkitClosed;
}
