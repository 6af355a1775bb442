// The commands never return a password: the password variable of a user's properties is always
// emptied. A failed change is reported (messages 106 to 108) and gives 0; the shell decides who may
// change what and the server checks it again.
#include "language/commands/UserCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/ToolkitCommandServices.h"
#include "language/commands/UserCommandServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VQ9MenuBar.h"

namespace {

// RegisterUserCommands binds these numbers to the handlers below; a method's call reaches a
// handler by its number alone, so number and handler must stay paired.
enum : int16_t {
  kCmdCurrentUserName = 182,
  kCmdChangeCurrentUserPassword = 186,
  kCmdEditUsersAndGroups = 281,
  kCmdChangeCurrentUser = 289,
  kCmdUserInGroup = 338,
  kCmdListUsers = 609,
  kCmdListGroups = 610,
  kCmdGetUserProperties = 611,
  kCmdSetUserProperties = 612,
  kCmdGetGroupProperties = 613,
  kCmdSetGroupProperties = 614,
  kCmdDeleteUser = 615,
  kCmdIsUserDeleted = 616,
  kCmdValidatePassword = 638,
  kCmdUsersToBlob = 849,
  kCmdSetPluginAccessGroup = 845,
  kCmdGetPluginAccessGroup = 846,
  kCmdListPlugins = 847,
  kCmdBlobToUsers = 850,
};

// Each goes to ReportError together with an error code. The two blob commands report their
// refusals under kMessageUnknownGroup as well.
enum : int16_t {
  kMessageUsersChange = 106,
  kMessageUnknownUser = 107,
  kMessageUnknownGroup = 108,
};

constexpr size_t kMostNameCharacters = 80;
// An answer that leaves OK false without raising a runtime error, unlike the other nonzero answers
// to a change of user.
constexpr int16_t kDialogCancelled = -128;

// Ticks run at sixty to the second, so 600 is ten seconds, both for the span of a series and for
// the delay.
constexpr int32_t kThrottledFailures = 3;
constexpr uint32_t kThrottleSeriesTicks = 600, kThrottleDelayTicks = 600;

// Every third failed password check of a process costs it ten seconds when the series came within
// ten seconds: a method cannot try passwords at speed.
void ThrottleFailedLogins() {
  CommandProcessState& state = CommandState();
  const uint32_t now = TbTickCount();
  // The count is tested before it grows, so only the first failure of a series sets the tick. With
  // failures at ticks 1000, 1200 and 1500 the third finds 500 elapsed and waits; with the third at
  // 1700 it finds 700 and goes free.
  if (state.failedLogins++ == 0) state.firstFailedLoginTick = now;
  if (state.failedLogins < kThrottledFailures) return;
  // The series ends here whether or not a delay follows, so the next failure starts a new one with
  // its own first tick.
  state.failedLogins = 0;
  // The unsigned difference stays right when the tick count wraps past its 32-bit end between the
  // two failures.
  if (now - state.firstFailedLoginTick > kThrottleSeriesTicks) return;
  DelayProcess(CurrentProcessNumber(), kThrottleDelayTicks);
  YieldToScheduler();
}

// Reads parameter n as a Pascal string, whose first byte is its length, so at most 255 characters
// come back. The zeroed buffer makes the result empty if nothing is written to it.
std::string Text(const CommandCall& call, int16_t n) {
  unsigned char p[256] = {0};
  GetParamText(call, n, p);
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The length has to fit in one byte, so a text of 300 characters is cut to 255. The caller's
// buffer needs room for the length byte and the text, 256 bytes at the most.
void ToPascal(const std::string& text, unsigned char* out) {
  const size_t n = text.size() > 255 ? 255 : text.size();
  out[0] = uint8_t(n);
  for (size_t i = 0; i < n; ++i) out[i + 1] = uint8_t(text[i]);
}

// Decides whether a user or group is meant by name or by number. A parameter without a value
// counts as no text, which sends CmdUserInGroup down the number path.
bool IsText(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v && (v->tag == kLangText || v->tag == kLangShortString || v->tag == kLangFixedString);
}

// Prepares the array at its final size, fills it and only then stores it in the parameter. The
// elements count from 1, hence i + 1, and an error while preparing leaves the parameter unstored.
void StoreTexts(CommandCall& call, int16_t n, const std::vector<std::string>& texts) {
  PrepareTextArrayParameter(call, n, int32_t(texts.size()));
  if (PendingRuntimeError() != 0) return;
  for (size_t i = 0; i < texts.size(); ++i) {
    unsigned char p[256];
    ToPascal(texts[i], p);
    SetFetchedTextArrayElement(int32_t(i + 1), p);
  }
  StoreTextArrayParameter(call, n);
}

// Works as StoreTexts does, except that the array under construction is held in the local work
// value. A nonzero answer from the preparation ends it before any element is set.
void StoreNumbers(CommandCall& call, int16_t n, const std::vector<int32_t>& numbers) {
  LangValue work;
  if (PrepareNumericArrayParameter(call, n, int32_t(numbers.size()), work)) return;
  for (size_t i = 0; i < numbers.size(); ++i) SetNumericArrayElement(work, int32_t(i + 1), numbers[i]);
  StoreNumericArrayParameter(call, n, work);
}

// The numbers of a numeric array parameter; false when it is no such array (runtime error 61).
bool ReadNumbers(CommandCall& call, int16_t n, std::vector<int32_t>* out) {
  LangValue work;
  const int32_t count = FetchNumericArrayParameter(call, n, &work);
  // Only a negative count is a failure. An array of no elements gives true and an empty list,
  // which the setting commands pass on as a list, distinct from the null pointer they pass for an
  // omitted parameter.
  if (count < 0) {
    RaiseCommandError(kErrorCompiledArray, call);
    return false;
  }
  out->clear();
  for (int32_t i = 1; i <= count; ++i) out->push_back(GetNumericArrayElement(work, i));
  return true;
}

void SetDateVariable(CommandCall& call, int16_t n, int16_t day, int16_t month, int16_t year) {
  DateTimeRec date;
  date.day = day;
  date.month = month;
  date.year = year;
  SetVariableParamDate(call, n, date);
}

void CmdCurrentUserName(CommandCall& call) {
  unsigned char p[256];
  // The name is cut to 80 before it becomes a Pascal string, the same limit CmdSetUserProperties
  // puts on a new name.
  ToPascal(Installed<UserCommandServices>().currentUserName().substr(0, kMostNameCharacters), p);
  SetResultText(call, p);
}

void CmdChangeCurrentUserPassword(CommandCall& call) {
  Installed<UserCommandServices>().changeCurrentUserPassword(Text(call, 1).substr(0, kMostNameCharacters));
}

// Changes the user in one of three ways: by name and password, by number and password, or, with
// fewer than two parameters, through the login dialog. All three end in one error code, from which
// the throttling, the runtime error and OK follow.
void CmdChangeCurrentUser(CommandCall& call) {
  // OK is false from the start, so that the return for an inactive user system leaves it so.
  SetOK(false);
  if (!Installed<UserCommandServices>().userSystemActive()) return;
  int16_t error = 0;
  if (call.paramCount >= 2) {
    const LangValue* user = ParamValueAt(call, 1);
    const std::string password = Text(call, 2);
    if (IsText(call, 1)) {
      const std::string name = Text(call, 1);
      // The name goes with 0 in place of a number; the branch below passes a null name with the
      // number instead.
      error = Installed<UserCommandServices>().changeCurrentUser(&name, 0, password);
    } else if (user && (user->tag == kLangLong || user->tag == kLangInteger || user->tag == kLangReal)) {
      error = Installed<UserCommandServices>().changeCurrentUser(nullptr, int16_t(GetParamLong(call, 1)), password);
    } else {
      // A first parameter that is neither text nor a number is treated as a refused login, so it
      // counts towards the throttling too.
      error = kUsersLoginRefused;
    }
  } else {
    error = Installed<UserCommandServices>().loginDialog();
  }
  // Only a login with parameters counts as a failed check here; a refusal from the dialog does
  // not. The delay comes before the error is raised, so the method waits before it learns the
  // outcome.
  if (error == kUsersLoginRefused && call.paramCount >= 2) ThrottleFailedLogins();
  if (error != 0 && error != kDialogCancelled) RaiseCommandError(error, call);
  SetOK(error == 0);
}

// User and group are each told apart by type, so a name may be paired with a number. The one that
// comes by name is passed by pointer with 0 as its number; the other has a null name.
void CmdUserInGroup(CommandCall& call) {
  const bool userByName = IsText(call, 1), groupByName = IsText(call, 2);
  const std::string userName = userByName ? Text(call, 1) : std::string();
  const std::string groupName = groupByName ? Text(call, 2) : std::string();
  const int16_t user = userByName ? int16_t(0) : int16_t(GetParamLong(call, 1));
  const int32_t group = groupByName ? 0 : GetParamLong(call, 2);
  Installed<UserCommandServices>().refresh(false);
  SetResultBoolean(call, Installed<UserCommandServices>().userInGroup(userByName ? &userName : nullptr, user,
                                                                      groupByName ? &groupName : nullptr, group));
}

// The names and numbers of both lists into the two array variables.
void StoreNamesAndNumbers(CommandCall& call, void (*list)(std::vector<std::string>*, std::vector<int32_t>*)) {
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  // One call fills both lists, names for the first parameter and numbers for the second, before
  // either array is touched.
  list(&names, &numbers);
  StoreTexts(call, 1, names);
  // If storing the names raised an error, the number array is left as it was.
  if (PendingRuntimeError() == 0) StoreNumbers(call, 2, numbers);
}

// The users are always read anew from the server; the groups only when the lists are old.
void CmdListUsers(CommandCall& call) {
  Installed<UserCommandServices>().refresh(true);
  StoreNamesAndNumbers(call, Installed<UserCommandServices>().listUsers);
}

void CmdListGroups(CommandCall& call) {
  Installed<UserCommandServices>().refresh(false);
  StoreNamesAndNumbers(call, Installed<UserCommandServices>().listGroups);
}

void CmdGetUserProperties(CommandCall& call) {
  Installed<UserCommandServices>().refresh(false);
  UserCommandUser user;
  const bool found = Installed<UserCommandServices>().getUser(int16_t(GetParamLong(call, 1)), &user);
  // Starting again from a fresh record keeps anything a failed lookup may have written out of the
  // method's variables; they get the record's defaults.
  if (!found) user = UserCommandUser{};
  unsigned char p[256];
  ToPascal(user.name, p);
  SetVariableParamText(call, 2, p);
  ToPascal(user.startupMethod, p);
  SetVariableParamText(call, 3, p);
  p[0] = 0;
  SetVariableParamText(call, 4, p);
  SetVariableParamLong(call, 5, user.logins);
  SetDateVariable(call, 6, user.day, user.month, user.year);
  // The groups and the value are optional parameters, so each is written only when the call has a
  // place for it.
  if (call.paramCount >= 7) StoreNumbers(call, 7, user.groups);
  if (call.paramCount >= 8) SetVariableParamLong(call, 8, user.value);
  // Reported last, after the variables hold their defaults, so an unknown user never leaves an
  // earlier user's values in them.
  if (!found) ReportError(kMessageUnknownUser, kUsersUnknownOrTaken);
}

// Collects all parameters into a record first, then refreshes the lists and makes the change in
// one setUser call. The result is the number that call hands back, or 0 after any error.
void CmdSetUserProperties(CommandCall& call) {
  UserCommandUser user;
  user.name = Text(call, 2).substr(0, kMostNameCharacters);
  user.startupMethod = Text(call, 3);
  // The password is kept when the parameter is the star itself or the text "*", so a single star
  // cannot be set as a password. An empty text is not a star and is passed on as a new, empty
  // password.
  const bool keep = IsStarParameter(call, 4) || Text(call, 4) == "*";
  const std::string password = keep ? std::string() : Text(call, 4);
  user.logins = GetParamLong(call, 5);
  DateTimeRec last;
  // Without a date the record keeps its default day, month and year.
  if (GetOptionalParamDate(call, 6, &last)) {
    user.day = last.day;
    user.month = last.month;
    user.year = last.year;
  }
  std::vector<int32_t> groups;
  const bool setGroups = call.paramCount >= 7 && ReadNumbers(call, 7, &groups);
  // An array that could not be read has raised its error by now; returning here keeps a half-read
  // request from reaching the lists.
  if (PendingRuntimeError() != 0) return SetResultLong(call, 0);
  int32_t value = 0;
  // The value is marked as set only if parameter 8 is there and a number could be read from it;
  // otherwise setUser gets false beside a 0.
  const bool setValue = call.paramCount >= 8 && GetVariableParamLong(call, 8, &value);
  user.value = value;
  // The lists are read anew first, so that the change is made against the users as they now stand
  // and not against an older reading.
  Installed<UserCommandServices>().refresh(true);
  int16_t number = 0;
  const int16_t error =
      Installed<UserCommandServices>().setUser(int16_t(GetParamLong(call, 1)), user, keep ? nullptr : &password,
                                               setValue, setGroups ? &groups : nullptr, &number);
  if (error != 0) ReportError(kMessageUsersChange, error);
  SetResultLong(call, error == 0 ? number : 0);
}

void CmdGetGroupProperties(CommandCall& call) {
  Installed<UserCommandServices>().refresh(false);
  UserCommandGroup group;
  const bool found = Installed<UserCommandServices>().getGroup(int16_t(GetParamLong(call, 1)), &group);
  // As with an unknown user, the variables get an empty group's values before the error is
  // reported.
  if (!found) group = UserCommandGroup{};
  unsigned char p[256];
  ToPascal(group.name, p);
  SetVariableParamText(call, 2, p);
  SetVariableParamLong(call, 3, group.owner);
  if (call.paramCount >= 4) StoreNumbers(call, 4, group.members);
  if (!found) ReportError(kMessageUnknownGroup, kUsersUnknownOrTaken);
}

// Follows the order of CmdSetUserProperties: read the members, stop on a pending error, refresh,
// then change. Without parameter 4 the members go as a null pointer, while an empty array goes as
// an empty list.
void CmdSetGroupProperties(CommandCall& call) {
  std::vector<int32_t> members;
  const bool setMembers = call.paramCount >= 4 && ReadNumbers(call, 4, &members);
  if (PendingRuntimeError() != 0) return SetResultLong(call, 0);
  Installed<UserCommandServices>().refresh(true);
  int16_t number = 0;
  const int16_t error = Installed<UserCommandServices>().setGroup(
      int16_t(GetParamLong(call, 1)), Text(call, 2), GetParamLong(call, 3), setMembers ? &members : nullptr, &number);
  if (error != 0) ReportError(kMessageUsersChange, error);
  SetResultLong(call, error == 0 ? number : 0);
}

// Gives no result and does not touch OK; a failure shows only as the reported message.
void CmdDeleteUser(CommandCall& call) {
  Installed<UserCommandServices>().refresh(false);
  if (const int16_t error = Installed<UserCommandServices>().deleteUser(int16_t(GetParamLong(call, 1))); error != 0)
    ReportError(kMessageUsersChange, error);
}

void CmdIsUserDeleted(CommandCall& call) {
  Installed<UserCommandServices>().refresh(false);
  SetResultBoolean(call, Installed<UserCommandServices>().isUserDeleted(int16_t(GetParamLong(call, 1))));
}

void CmdValidatePassword(CommandCall& call) {
  const bool valid = Installed<UserCommandServices>().validatePassword(int16_t(GetParamLong(call, 1)), Text(call, 2));
  // The count is shared with CmdChangeCurrentUser through the process's state: two failures here
  // and one refused login there make up one series of three.
  if (!valid) ThrottleFailedLogins();
  SetResultBoolean(call, valid);
}

void CmdUsersToBlob(CommandCall& call) {
  // OK becomes true only on the last line, so every refusal or failure on the way leaves it false.
  SetOK(false);
  if (!Installed<UserCommandServices>().mayTransferUsers())
    return ReportError(kMessageUnknownGroup, kUsersNoDesignAccess);
  std::vector<uint8_t> block;
  if (const int16_t error = Installed<UserCommandServices>().exportUsers(&block); error != 0)
    return ReportError(kMessageUnknownGroup, error);
  TbHandle h = TbNewHandle(int32_t(block.size()));
  // Without memory for the blob the command ends with OK false and no message.
  if (!h) return;
  // The block is copied only when it has bytes, so an empty export never needs the handle's data
  // pointer.
  if (!block.empty()) std::copy(block.begin(), block.end(), reinterpret_cast<uint8_t*>(*h));
  SetParameterBlob(call, 1, h);
  SetOK(PendingRuntimeError() == 0);
}

void CmdBlobToUsers(CommandCall& call) {
  SetOK(false);
  if (!Installed<UserCommandServices>().mayTransferUsers())
    return ReportError(kMessageUnknownGroup, kUsersNoDesignAccess);
  LangValue value;
  TbHandle h = GetParameterBlob(call, 1, value);
  std::vector<uint8_t> block;
  // A missing or empty blob leaves the block empty, and importUsers then decides what to answer to
  // it.
  if (h && *h) block.assign(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + TbGetHandleSize(h));
  if (const int16_t error = Installed<UserCommandServices>().importUsers(block); error != 0)
    return ReportError(kMessageUnknownGroup, error);
  SetOK(true);
}

// Together with number 0 this names the lock that RunToolkitHoldingUsers takes and gives back;
// both calls must use the same pair.
constexpr TbTypeCode kUsersAndGroupsType = TbFourCC("PAQ9");

// The bar the process showed before the editor, put back and drawn once the editor is gone, whatever
// bar its pages put up in between.
class KeptMenuBar {
 public:
  // Retaining the bar keeps it alive while other bars take its place. The menus are gathered
  // separately, from first to last, because the destructor rebuilds the shown bar from them.
  KeptMenuBar() : fProcess(CurrentProcessNumber()), fBar(GetProcessMenuBar(fProcess)) {
    if (fBar) fBar->Retain();
    for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) fMenus.push_back(TbGetIndMenuBarMenu(n));
  }
  // The order matters: the shown bar is emptied and refilled in the gathered order, the process
  // gets its bar back, and only then is the reference from the constructor given up. Drawing comes
  // last, when the bar is complete.
  ~KeptMenuBar() {
    TbClearMenuBar();
    for (TbMenuHandle menu : fMenus) TbInsertMenu(menu, 0);
    SetProcessMenuBar(fProcess, fBar);
    if (fBar) fBar->Release();
    TbDrawMenuBar();
  }
  // A copy would release the same bar a second time, so copying is ruled out.
  KeptMenuBar(const KeptMenuBar&) = delete;
  KeptMenuBar& operator=(const KeptMenuBar&) = delete;

 private:
  int16_t fProcess;
  VQ9MenuBar* fBar;
  std::vector<TbMenuHandle> fMenus;
};

}  // namespace

// Opens the editor's pages one after another while holding the lock, and returns true only if the
// last answer was kToolkitClosed. False means the lock was refused or the pages ended with another
// negative answer.
bool RunToolkitHoldingUsers(int16_t page) {
  // Declared first so that it is destroyed last: the menus return on the refused path as well as
  // after the editor.
  KeptMenuBar kept;
  TbInitCursor();
  bool busy = false;
  // Called for the lock, not the data: the returned resource is ignored, and only busy is looked
  // at.
  FetchPseudoResource(kUsersAndGroupsType, 0, &busy, true);
  if (busy) {
    ReportError(kMessageUsersChange, kUsersChangeRefused);
    return false;
  }
  for (;;) {
    // The answer is either the next page to show or a negative end code. If page 2 answers 3, the
    // loop yields once and opens page 3.
    page = Installed<ToolkitCommandServices>().openToolkit(page);
    if (page < 0) break;
    YieldToScheduler();
  }
  ReleasePseudoResourceLock(kUsersAndGroupsType, 0);
  // The editor may have changed the users, so the lists are read anew once the lock is released.
  Installed<UserCommandServices>().refresh(true);
  return page == kToolkitClosed;
}

namespace {

// The editor holds the users-and-groups lock for as long as it is open, so that no other station
// changes the lists under it; a lock held elsewhere refuses the editor. An outside pass-code module
// keeps its users itself: then there is no editor.
void CmdEditUsersAndGroups(CommandCall&) {
  SetOK(false);
  // With a module in charge the command ends quietly, OK false and no message.
  if (Installed<UserCommandServices>().usersFromModule()) return;
  SetOK(RunToolkitHoldingUsers(kToolkitUsersPage));
}

void CmdSetPluginAccessGroup(CommandCall& call) {
  const int32_t plugin = GetParamLong(call, 1);
  const std::string group = Text(call, 2);
  Installed<UserCommandServices>().refresh(false);
  SetOK(Installed<UserCommandServices>().setPluginAccessGroup(plugin, group));
}

void CmdGetPluginAccessGroup(CommandCall& call) {
  Installed<UserCommandServices>().refresh(false);
  std::string group;
  // OK tells whether the lookup succeeded; the result text is set in either case, so a method
  // should test OK before it uses the name.
  SetOK(Installed<UserCommandServices>().getPluginAccessGroup(GetParamLong(call, 1), &group));
  unsigned char p[256];
  ToPascal(group, p);
  SetResultText(call, p);
}

void CmdListPlugins(CommandCall& call) {
  std::vector<int32_t> numbers;
  std::vector<std::string> names;
  // The plugin table counts from 1 to its count inclusive.
  for (int16_t n = 1; n <= PluginTableCount(); ++n) {
    const PluginEntry* e = PluginTableAt(n);
    numbers.push_back(e->number);
    // The first byte of the name field is the length. It is held to the bytes that follow it in
    // the field, so a larger length cannot read beyond the entry.
    names.emplace_back(reinterpret_cast<const char*>(e->name + 1), std::min<size_t>(e->name[0], sizeof e->name - 1));
  }
  // Here the numbers go to the first parameter and the names to the second, the reverse of the
  // user and group lists.
  StoreNumbers(call, 1, numbers);
  if (PendingRuntimeError() == 0) StoreTexts(call, 2, names);
}

}  // namespace

// Only routine pointers are recorded here. The services are looked up when a command runs, so they
// need not be installed yet at registration.
void RegisterUserCommands() {
  RegisterCommandRoutine(kCmdCurrentUserName, CmdCurrentUserName);
  RegisterCommandRoutine(kCmdChangeCurrentUserPassword, CmdChangeCurrentUserPassword);
  RegisterCommandRoutine(kCmdChangeCurrentUser, CmdChangeCurrentUser);
  RegisterCommandRoutine(kCmdUserInGroup, CmdUserInGroup);
  RegisterCommandRoutine(kCmdListUsers, CmdListUsers);
  RegisterCommandRoutine(kCmdListGroups, CmdListGroups);
  RegisterCommandRoutine(kCmdGetUserProperties, CmdGetUserProperties);
  RegisterCommandRoutine(kCmdSetUserProperties, CmdSetUserProperties);
  RegisterCommandRoutine(kCmdGetGroupProperties, CmdGetGroupProperties);
  RegisterCommandRoutine(kCmdSetGroupProperties, CmdSetGroupProperties);
  RegisterCommandRoutine(kCmdDeleteUser, CmdDeleteUser);
  RegisterCommandRoutine(kCmdIsUserDeleted, CmdIsUserDeleted);
  RegisterCommandRoutine(kCmdValidatePassword, CmdValidatePassword);
  RegisterCommandRoutine(kCmdUsersToBlob, CmdUsersToBlob);
  RegisterCommandRoutine(kCmdBlobToUsers, CmdBlobToUsers);
  RegisterCommandRoutine(kCmdEditUsersAndGroups, CmdEditUsersAndGroups);
  RegisterCommandRoutine(kCmdSetPluginAccessGroup, CmdSetPluginAccessGroup);
  RegisterCommandRoutine(kCmdGetPluginAccessGroup, CmdGetPluginAccessGroup);
  RegisterCommandRoutine(kCmdListPlugins, CmdListPlugins);
}
