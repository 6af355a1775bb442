/*
 * Fills the service tables through which the toolbox, the language, the design environment and the
 * web server call back into the shell. InstallShellHooks first runs the installers of some other
 * modules, then installs one table after another, built from plain functions and from small
 * lambdas that fix or drop an argument. Where a table may already hold members set elsewhere, it
 * is fetched with Installed, changed in a few members and installed again. The web user functions
 * tie a web request to the security manager's tokens, so web users and logged-in users are looked
 * up in the same place.
 */
#include "app/shell/ShellHooks.h"

#include "app/connection/ClientComponents.h"
#include "app/connection/ClientLoginServices.h"
#include "app/connection/ClientPlugins.h"
#include "design/formeditor/PropertySources.h"
#include "design/methods/VObjectsLists.h"
#include "app/dataentry/EntryShellServices.h"
#include "app/network/PasswordScrambler.h"
#include "app/shell/AccessAlerts.h"
#include "app/shell/ApplicationActivity.h"
#include "app/shell/CommandHelpPages.h"
#include "design/toolkit/ToolkitHooks.h"
#include "design/structure/DesignEnvironment.h"
#include "forms/printing/PrintJobs.h"
#include "design/structure/StructureHooks.h"
#include "design/structure/TableChooser.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/HelpFiles.h"
#include "app/shell/HelpMenu.h"
#include "app/shell/InputFormWindow.h"
#include "app/shell/ApplicationQuit.h"
#include "app/shell/ClientPluginCache.h"
#include "app/shell/ClientUsers.h"
#include "app/shell/DatabaseSettingsFile.h"
#include "app/shell/ExecuteMethodDialog.h"
#include "app/shell/LanguageDialogs.h"
#include "app/shell/LocalPreferences.h"
#include "app/shell/MenuItemProvider.h"
#include "app/shell/PluginLoading.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/ShortcutKeys.h"
#include "app/shell/SwapApplicationResource.h"
#include "app/shell/UnicodeProject.h"
#include "toolbox/dialogs/UnicodeProjectFiles.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/DesignToolBar.h"
#include "app/shell/UserEditMenu.h"
#include "app/shell/UserModeWindow.h"
#include "app/shell/VSecurityManager.h"
#include "design/methods/MethodEditorState.h"
#include "design/structure/DesignToolbarMessages.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageDialogServices.h"
#include "services/web/WebCodes.h"
#include "services/web/WebMenuBarPage.h"
#include "services/web/WebUserServices.h"
#include "services/web/WebServer.h"
#include "toolbox/dialogs/DialogPositions.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/graphics/ShellHelperServices.h"
#include "toolbox/streams/UsersResourceServices.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ShellServices.h"

namespace {

// A web request's name and password go through the same check as a login: the server's hashes, or
// the server asked by a client.
int16_t CheckWebUser(const std::string& name, const std::string& password, int16_t* user) {
  // An empty name is refused before any lookup, and a name or password that finds no token gets
  // the same code, so the caller cannot tell the cases apart. On a refusal the user number is left
  // untouched.
  if (name.empty()) return kWebNameRefused;
  const VSecurityToken* token = VSecurityManager::FindUserTokenByName(name, password, false);
  if (!token) return kWebNameRefused;
  *user = token->GetUserID();
  return 0;
}

// The service asks whether passwords are active while the security lists tell whether they are
// off, hence the negation.
bool WebPasswordsActive() { return !IsPasswordSystemOff(CurrentUsersAndGroups()); }

// A request without a name of its own runs for the web's default user.
void SetWebUser(int16_t user) {
  // The choice goes by the user number alone: a request that logged in by name as the default user
  // also gets the default user's token.
  VSecurityToken* token = user == CurrentWebSettings().defaultUser ? VSecurityManager::GetWebDefaultUserToken()
                                                                  : VSecurityManager::FindUserToken(user, nullptr, false);
  // The token goes to the process that makes this call, so it has to be made from the process that
  // serves the request.
  VSecurityManager::SetProcessToken(CurrentProcessNumber(), token);
}

}  // namespace

void InstallShellHooks() {
  InstallToolkitHooks();
  InstallStructureHooks();
  InstallHelpMenuHooks();
  InstallInputFormWindowHooks();
  InstallShortcutKeysHooks();
  // A list of named members leaves the ones it does not name at their defaults. A service added to
  // one of these structs therefore stays unset until it is named here.
  InstallHook<ShellServices>(ShellServices{
      .preQuit = PrepareShellQuit,
      .cleanUp = CleanUpShell,
      .idleEvent = NoteShellEvent,
      .setApplicationActive = NoteApplicationActive,
      .suspend = SuspendShell,
      .menuChoice = DoUserMenuChoice,
      .showProcessMenus = ShowMenusOfProcess,
  });
  InstallHook<ApplicationFileServices>({
      .getApplicationFolder = GetApplicationFolder,
      .swapApplicationResource = SwapApplicationResource,
  });
  InstallHook<UsersResourceServices>({.combineWithUsersKey = CombineWithUsersKey});
  InstallHook<DesignToolbarServices>({.carryOut = CarryOutShellToolbarMessage});
  // The table is copied as it stands now, and only the toolbar height is replaced. Installing a
  // fresh table instead would lose the helpers set before.
  ShellHelperServices helpers = Installed<ShellHelperServices>();
  // Mode -1 asks for the toolbar's current mode: the answer is 55 for mode 0 or 1, 30 for mode 2,
  // and 0 while the toolbar is hidden.
  helpers.toolBarHeight = [] { return GetToolBarHeight(int16_t(-1)); };
  InstallHook<ShellHelperServices>(helpers);
  // Also a copy of the installed table, so members that are not assigned below keep what they had.
  // The changes take effect only with the InstallHook call that follows them.
  ApplicationServices users = Installed<ApplicationServices>();
  users.applicationFolder = [](int16_t kind) { return GetApplicationFolder(kind, 0); };
  // The language passes only the group; the null second argument is fixed here.
  users.isUserInGroup = [](int16_t group) { return VSecurityManager::IsUserInGroup(group, nullptr); };
  users.currentUserId = VSecurityManager::GetCurrentUserID;
  // The debugger opens for a user who may use the design environment.
  users.mayUseDebugger = CurrentUserHasDesignAccess;
  users.settingsFileSpec = DatabaseSettingsFileSpec;
  users.checkTableAccess = CheckTableAccess;
  users.showAccessDeniedAlert = ShowAccessDeniedAlert;
  // The same function answers mayUseDebugger above, so a change to the design access test changes
  // who gets the debugger too.
  users.hasDesignAccess = CurrentUserHasDesignAccess;
  users.showPreferencesPage = ShowPreferences;
  InstallHook<ApplicationServices>(users);
  InstallHook<LanguageDialogServices>({.showRecordInUseDialog = RunRecordInUseDialog,
                                       .runRuntimeErrorDialog = RunRuntimeErrorDialog});
  // The system selectors have their own table, filled in ShellSelectorHooks.cpp.
  InstallShellSelectorHooks();
  // The close service hands over an argument that CloseLocalPreferences does not take, so the
  // lambda drops it.
  InstallHook<DialogPreferenceServices>({
      .openPreferences = OpenLocalPreferences,
      .closePreferences = [](int16_t) { CloseLocalPreferences(); },
  });
  InstallHook<UnicodeProjectFileServices>({.save = SaveUnicodeProject, .load = LoadUnicodeProject});
  InstallHook<ClientLoginServices>({.login = ClientLoginAndMenus, .logout = ClientLogout});
  InstallHook<UserCommandServices>(ShellUserCommands());
  // openDesign tests the right itself before it calls EnterDesign, so a caller that did not ask
  // mayOpenDesign first is still held to it. It is false both when the right is missing and when
  // entering fails. The context help lambda fixes the help character and key, which leaves the
  // topic as the caller's only choice.
  InstallHook<EntryShellServices>({.showPreferences = AfterDatabasePreferences,
                                   .applyMenuStates = ApplyActionStates,
                                   .openContextHelp = [](int32_t topic) { return OpenContextHelp(kHelpCharacter, kHelpContextKey, topic); },
                                   .mayOpenDesign = MayUseDesignEnvironment,
                                   .openDesign = [] { return MayUseDesignEnvironment() && EnterDesign(); },
                                   .mayLeaveApplication = UserModeRunning,
                                   .leaveApplication = LeaveApplicationRun,
                                   .holdsPrinter = HoldsPrinter,
                                   .closePrintJob = EndPrintJob,
                                   .takeWindowEvent = TakeTableChooserEvent,
                                   .showFormMenuBar = ShowFormMenuBar});
  InstallHook<MenuItemServices>(ShellMenuItemServices());
  // The method editor's table is extended in the same way as the two above: fetched, changed in
  // some members, installed again.
  MethodEditorShellServices editor = Installed<MethodEditorShellServices>();
  editor.postRunMessage = PostRunToDesignProcess;
  // A command's own page, else (no command, or no page for it) the program's help.
  editor.openLanguageHelp = [](int32_t topic) { return (topic > 0 && OpenCommandHelp(topic, 0)) || OpenProgramHelp(topic); };
  editor.groupNames = GroupMenuNames;
  editor.groupPopupItem = [](int32_t group) { return MenuItemFromGroupNumber(group); };
  editor.groupOfPopupItem = [](int16_t item) { return GroupNumberFromMenuItem(item); };
  InstallHook<MethodEditorShellServices>(editor);
  // The same three group functions as in the method editor's table, so a group has the same popup
  // item number in both places. A change to one of the two tables belongs in the other as well.
  InstallHook<FormGroupServices>({.groupNames = GroupMenuNames,
                                  .groupPopupItem = [](int32_t group) { return MenuItemFromGroupNumber(group); },
                                  .groupOfPopupItem = [](int16_t item) { return GroupNumberFromMenuItem(item); }});
  InstallHook<WebUserServices>({
      .checkWebUser = CheckWebUser,
      .passwordSystemActive = WebPasswordsActive,
      .setProcessUser = SetWebUser,
  });
  InstallHook<WebMenuBarServices>({.readMenuBar = ReadWebMenuBar});
  InstallHook<ClientPluginServices>({
      .updatePluginCache = UpdateClientPluginCache,
      .loadPluginFolders = [] { return LoadPlugins(); },
      .finishPluginLoading = FinishClientPluginLoading,
      .unloadPlugins = UnloadClientPluginTables,
  });
  InstallHook<ClientComponentServices>({
      .loadComponents =
          [] {
            // No design-object list of the previous structure survives the opening.
            RenewObjectsLists();
            // By now the lists are renewed, whether or not the modules open; the caller gets the
            // result of the opening alone.
            return OpenDatabaseModulesOrAlert(false);
          },
      .closeComponents = CloseDatabaseModules,
  });
}
