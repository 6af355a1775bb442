// The system selectors' view of the shell: its users' and groups' names, the web server, the
// application folders and the keyboard mapping file.
#include "app/shell/ApplicationFolders.h"
#include "app/shell/KeyboardMappingFile.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/UserEditMenu.h"
#include "app/shell/UsersAndGroups.h"
#include "language/callback/ShellSelectorServices.h"
#include "services/web/WebCodes.h"
#include "services/web/WebServer.h"

namespace {

// A deleted user adds an empty string instead of being left out, so each name's place in the
// output matches the user's place in the list: Ann, a deleted user and Bob give "Ann", "" and
// "Bob".
void Names(const UserList& list, std::vector<std::string>* out) {
  for (const UserRecord& user : list.users) out->push_back(user.Deleted() ? std::string() : user.Name());
}

// The names are appended and the vectors are not cleared first, so a caller who wants only these
// names passes empty ones.
void UserNames(std::vector<std::string>* first, std::vector<std::string>* second) {
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  Names(lists.designer, first);
  Names(lists.administrator, second);
}

// Unlike users, groups are not tested for deletion; each record adds its name as it is.
void GroupNames(std::vector<std::string>* first, std::vector<std::string>* second) {
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  for (const GroupRecord& group : lists.designer.groups) first->push_back(group.Name());
  for (const GroupRecord& group : lists.administrator.groups) second->push_back(group.Name());
}

// Outside a web request there is no connection to describe: the result is false and both addresses
// keep their old values.
bool ConnectionAddresses(uint32_t* peer, uint32_t* local) {
  WebRequestState* request = CurrentWebRequest();
  if (!request) return false;
  *peer = request->context.peer;
  *local = request->context.LocalAddress();
  return true;
}

// A 0 in the current web fields means that no value was set there, and the settings' value then
// applies. The marker for no time-out is reported as 0.
int32_t ContextTimeOut() {
  const int32_t set = CurrentWebFields().timeOut;
  const int32_t ticks = set != 0 ? set : CurrentWebSettings().contextTimeOut;
  return ticks == kNoTimeOut ? 0 : ticks;
}

// Zero and negative values are stored as the marker, because a stored 0 would make ContextTimeOut
// fall back to the settings.
void SetContextTimeOut(int32_t ticks) { CurrentWebFields().timeOut = ticks > 0 ? ticks : kNoTimeOut; }

}  // namespace

void InstallShellSelectorHooks() {
  InstallHook<ShellSelectorServices>({
      .userNames = UserNames,
      .groupNames = GroupNames,
      .startWebServer = [] { return StartWebServer(false); },
      .stopWebServer = [] { StopWebServer(); },
      .webServerRuns = WebServerRuns,
      .webServerPort = WebServerPort,
      .webConnectionAddresses = ConnectionAddresses,
      .applicationFolder = GetApplicationFolder,
      .setWebServerPort = SetWebServerPort,
      .webTimeOut = ContextTimeOut,
      .setWebTimeOut = SetContextTimeOut,
      .setEditCommandStates = SetEditCommandStates,
  });
  InstallKeyboardMappingHooks();
}
