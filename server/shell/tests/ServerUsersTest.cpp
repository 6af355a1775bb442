// The users of a real server on loopback: a structure whose users still hold scrambled passwords
// is upgraded to hashes when it opens, logins are checked against them (right, wrong, unknown,
// guessed again and again), a user without design access is refused design requests by the
// server, a user changes its own password, and neither the structure file nor what clients are
// sent holds a password in any recoverable form.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/connection/ClientOpening.h"
#include "app/network/PasswordScrambler.h"
#include "app/shell/SecurityProviderServices.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/VSecurityManager.h"
#include "language/commands/UserCommandServices.h"
#include "tests/DialogTestForm.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "app/connection/ConnectionFile.h"
#include "app/shell/PasswordDialogs.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserCommandsProvider.h"
#include "server/engine/EngineCodes.h"
#include "platform/display/DisplayScreen.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/FileDialogs.h"
#include <sys/stat.h>
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/system/PluginTable.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/system/ProgramKind.h"
#include "app/shell/UsersAndGroups.h"
#include "server/shell/tests/ServerUsersFixture.h"

namespace {


// The steps depend on their order: logins and requests go to the running server, the structure
// file is read once it has stopped, and a second start over that file shows that the stored hashes
// alone are enough to check a password.
TEST_F(ServerUsers, ScrambledPasswordsBecomeHashesAndLoginsAreCheckedAgainstThem) {
  MakeDatabaseWithScrambledPasswords();
  StartServer();
  // The scrambling is its own inverse: typing the stored form sends it scrambled once more.
  const std::string storedForm = ScrambledText(kAnnPassword);
  // The password is kept as a bare pointer, which is why the scrambled form above has a named
  // string that outlives the table. The c_str() of a temporary would dangle by the time the loop
  // logs in.
  struct Case {
    const char* what;
    const char* name;
    const char* password;
    bool accepted;
  } cases[] = {
      {"the Designer with its password", "Designer", kDesignerPassword, true},
      {"the Designer without it", "Designer", "", false},
      {"Ann with hers", "Ann", kAnnPassword, true},
      {"Ann with the Designer's", "Ann", kDesignerPassword, false},
      {"a name nobody has", "Bob", "", false},
      {"the stored form scrambled once more is no password", "Ann", storedForm.c_str(), false},
  };
  for (const Case& c : cases) {
    Login login(port, c.name, c.password);
    // Opening the session and being let in are checked apart. A refused login must still find the
    // server (opened is 0), so a connection failure can't pass for a refusal. An unknown name gets
    // the same status as a wrong password.
    ASSERT_EQ(login.opened, 0) << c.what;
    EXPECT_EQ(login.Accepted(), c.accepted) << c.what << ": " << login.status;
    if (!c.accepted) {
      EXPECT_EQ(login.status, kSessionRefused) << c.what;
    }
  }
  {
    Login ann(port, "Ann", kAnnPassword);
    const Reply users = ann.Send(kRequestUsersAndGroups, Fields().W(2));
    ASSERT_EQ(users.status, 0);
    EXPECT_TRUE(Contains(users.data, "Ann")) << "the users travel";
    // The hash itself isn't known to the test, so the marker at its start stands for it, beside
    // the clear and the scrambled password.
    for (const std::string& secret : {std::string(kAnnPassword), ScrambledText(kAnnPassword), std::string("$argon2")})
      EXPECT_FALSE(Contains(users.data, secret)) << "a client is never sent a password or its hash";
    const Reply own = ann.Send(kRequestFetchUser, Fields().W(3));
    ASSERT_EQ(own.data.size(), size_t(kUserRecordBytes));
    // In the record the name field starts at byte 4 and takes 32 bytes, so the 16 bytes of the
    // password field start at 4 + 32 = 36. What comes back there is a fixed mark saying that a
    // password exists, not the password.
    EXPECT_EQ(std::memcmp(own.data.data() + 36, kHasPasswordMark, 16), 0);
  }
  StopServer(SIGTERM);
  const std::vector<uint8_t> structure = Bytes("Base.Q9B");
  EXPECT_TRUE(Contains(structure, "$argon2id$")) << "the hashes are kept";
  for (const char* password : {kDesignerPassword, kAnnPassword}) {
    EXPECT_FALSE(Contains(structure, password)) << "no password in the clear";
    EXPECT_FALSE(Contains(structure, ScrambledText(password))) << "nor scrambled";
    std::string combined = ScrambledText(password);
    // Nor scrambled and combined with the users key at any offset of the key.
    for (size_t shift = 0; shift < UsersAndGroupsKey().size(); ++shift) {
      std::string c = combined;
      // The password's place under the repeating key isn't known, so every starting place is
      // tried: with shift 2, character 0 meets key byte 2, character 1 key byte 3, and so on round
      // the key. A shift equal to the key's size would repeat shift 0, so the loop stops before
      // it.
      for (size_t i = 0; i < c.size(); ++i) c[i] = char(uint8_t(c[i]) ^ UsersAndGroupsKey()[(i + shift) % UsersAndGroupsKey().size()]);
      EXPECT_FALSE(Contains(structure, c)) << "nor in the users resource's combined form";
    }
  }
  StartServer();
  EXPECT_TRUE(Login(port, "Ann", kAnnPassword).Accepted()) << "the hashes hold after a restart";
}

TEST_F(ServerUsers, DesignRequestsNeedDesignAccessAndAUserChangesOnlyItsOwnPassword) {
  MakeDatabaseWithScrambledPasswords();
  StartServer();
  Login ann(port, "Ann", kAnnPassword);
  ASSERT_TRUE(ann.Accepted());
  // Ann's one session serves the whole test, also after her password has changed. The codes differ
  // by request: exporting and importing users answer that design access is missing, while storing
  // groups and fetching another user's record answer with the general refusal.
  EXPECT_EQ(ann.Send(kRequestExportUsers, Fields().W(1)).status, kNoDesignAccess);
  EXPECT_EQ(ann.Send(kRequestImportUsers, Fields().W(1)).status, kNoDesignAccess);
  EXPECT_EQ(ann.Send(kRequestStoreDesignerGroups, Fields().W(0)).status, kRequestRefused);
  EXPECT_EQ(ann.Send(kRequestFetchUser, Fields().W(1)).status, kRequestRefused) << "another user's record";
  // Her own record with a new password (the field holds it scrambled, as a client sends it).
  Reply record = ann.Send(kRequestFetchUser, Fields().W(3));
  ASSERT_EQ(record.data.size(), size_t(kUserRecordBytes));
  std::vector<uint8_t> changed = record.data;
  // As fetched, the field holds the has-password mark. All 16 bytes are cleared before the new
  // text goes in, so no remainder of the mark can follow a shorter one.
  std::memset(changed.data() + 36, 0, 16);
  SetRecordName(changed.data() + 36, 16, ScrambledText("new one"));
  SetRecordName(changed.data() + 4, 32, "Annabel");  // not hers to rename
  // The request succeeds although the record also carries a new name: the rename is ignored, not
  // refused. That is why the two logins below still use "Ann".
  EXPECT_EQ(ann.Send(kRequestStoreUser, Fields().Put(changed.data(), changed.size()).W(3)).status, 0);
  EXPECT_FALSE(Login(port, "Ann", kAnnPassword).Accepted()) << "the old password";
  EXPECT_TRUE(Login(port, "Ann", "new one").Accepted()) << "the new one, under her unchanged name";
  // The bytes are the ones accepted above and only the user number after them differs, 1 in place
  // of 3, so the refusal comes from whose record is addressed and not from what it contains.
  EXPECT_EQ(ann.Send(kRequestStoreUser, Fields().Put(changed.data(), changed.size()).W(1)).status, kRequestRefused)
      << "the Designer's record";
  Login designer(port, "Designer", kDesignerPassword);
  ASSERT_TRUE(designer.Accepted());
  const Reply block = designer.Send(kRequestExportUsers, Fields().W(1));
  ASSERT_EQ(block.status, 0);
  std::vector<uint8_t> damaged = block.data;
  // The block is one the server has just exported, cut by three bytes, so the missing end is its
  // only defect. The login below would fail if the refused import had already emptied or replaced
  // the users.
  damaged.resize(damaged.size() - 3);
  EXPECT_EQ(designer.Send(kRequestImportUsers, Fields().Put(damaged.data(), damaged.size()).W(1)).status, kBadRequestData);
  EXPECT_TRUE(Login(port, "Ann", "new one").Accepted()) << "a damaged import changes nothing";
}

TEST_F(ServerUsers, GuessingAgainAndAgainIsSlowedAndLoggedWithoutThePassword) {
  MakeDatabaseWithScrambledPasswords();
  StartServer();
  // Times the whole login, connection and answer included, on a clock that ignores changes of the
  // system time. A slow machine can only lengthen the result, so the test sets a lower bound and
  // no upper one.
  auto timed = [&](const char* password) {
    const auto start = std::chrono::steady_clock::now();
    Login login(port, "Ann", password);
    EXPECT_EQ(login.opened, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (int i = 0; i < 4; ++i) timed("guess");
  // The four guesses before this one have to fail in a row first, since the wait depends on that
  // run. The bound of 1.5 s sits a little under the 1.6 s wait to leave room for timing error.
  EXPECT_GE(timed("guess"), 1.5) << "the fifth failure in a row waits 1.6 s";
  EXPECT_TRUE(Login(port, "Ann", kAnnPassword).Accepted()) << "the right password still enters";
  StopServer(SIGTERM);
  EXPECT_NE(output.find("login refused for user \"Ann\" from 127.0.0.1"), std::string::npos) << output;
  // The search covers everything the server has printed, so the wrong password must be a word that
  // no other message of the server contains.
  EXPECT_EQ(output.find("guess"), std::string::npos) << "the password is never logged";
}

TEST_F(ServerUsers, AClientLogsInWithThePresetLoginAndItsUserRunsItsProcesses) {
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  struct Case {
    const char* what;
    const char* user;
    std::string password;
    int16_t opened;
    int16_t userId;
  } cases[] = {
      {"Ann's preset login", "Ann", ScrambledText(kAnnPassword), 0, 3},
      {"a wrong password, no one to ask", "Ann", ScrambledText("nope"), kSessionRefused, 0},
      {"no preset login and no default user", "", "", kSessionRefused, 0},
  };
  // Each case closes its database and releases the tokens, also after a refused opening. The
  // tokens are reached through static functions and outlive the database, so one left over from
  // Ann's login could make a later case look logged in.
  for (const Case& c : cases) {
    ClientDatabase database;
    EXPECT_EQ(OpenClientDatabase({address, false, c.user, c.password}, root.Path(), &database), c.opened) << c.what;
    if (c.opened == 0) {
      EXPECT_EQ(VSecurityManager::GetCurrentUserID(), c.userId) << c.what;
      EXPECT_FALSE(VSecurityManager::IsCurrentUserDesigner());
      // The list must be long enough before it is indexed: user number 3 stands at index 2. The
      // client's copy of the record holds the mark in place of the password, just as the reply to
      // a fetch does.
      ASSERT_GE(CurrentUsersAndGroups().designer.users.size(), 3u) << "the server's users, fetched";
      EXPECT_EQ(std::memcmp(CurrentUsersAndGroups().designer.users[2].password, kHasPasswordMark, 16), 0);
    }
    CloseClientDatabase(database);
    VSecurityManager::ReleaseTokens();
  }
  BecomeServerAgain();
}


// The login's dialogs over the least form context: the forms are found by name in a resource file of
// the test, and a script plays the user.
class LoginDialogs : public ServerUsers {
 protected:
  // The dialog services in force are kept before the test's own are installed over them, so that
  // TearDown can put them back. The base fixture is set up first and torn down last, because the
  // resource file lies in its folder.
  void SetUp() override {
    ServerUsers::SetUp();
    fDialogForms = Installed<DialogFormServices>();
    atAScreen = true;
    forms = CreateOpenResFile(folder / "Forms.rsrc");
    ASSERT_GT(forms, 0);
    // The identifiers follow the order of the names in the loop: 1 is the form with a typed name,
    // 2 the form with the list, 3 the question about saving the password. The scripts tell the
    // forms apart by these numbers, so reordering the names breaks them.
    int16_t id = 1;
    for (const unsigned char* name : {kTypedNameFormName, kListFormName, kAskFormName}) {
      TbHandle h = TbNewHandle(4);
      TbAddResource(h, TbFourCC("FOQ9"), id++, name);
    }
    DialogTestForm::Install();
    InstallHook<FileDialogServices>(FileDialogServices{.runSaveDialog = SaveToTheFolder});
  }
  void TearDown() override {
    // A test's script captures that test's local variables by reference, and they are gone when
    // its body returns. It is removed before anything else here, so no later event can reach them.
    DialogTestForm::onEvent = nullptr;
    InstallHook<DialogFormServices>(fDialogForms);  // the program's own
    InstallHook<FileDialogServices>(FileDialogServices{});
    DisplayClearInput();
    TbCloseResFile(forms);
    ServerUsers::TearDown();
  }
  // Answers the save dialog at once, with no user. It is static and has no fixture object to ask,
  // so the path comes from savedPath, which a test must set before it makes the dialog save.
  static TbOSErr SaveToTheFolder(const FileDialogRequest&, FileDialogAnswer* answer) {
    answer->path = savedPath;
    return 0;
  }
  // These names carry their length in the first byte: 0x0E is 14, the number of characters in
  // "PassBootNoList". A name that is changed needs its count changed with it, or the form won't be
  // found.
  static constexpr unsigned char kTypedNameFormName[] = "\x0E" "PassBootNoList";
  static constexpr unsigned char kListFormName[] = "\x0C" "PassBootList";
  static constexpr unsigned char kAskFormName[] = "\x0B" "PassbootAsk";
  static inline std::string savedPath;
  int16_t forms = 0;
  DialogFormServices fDialogForms{};
};

// Puts a text into a dialog variable as if the user had typed it. The length goes into one byte
// and the buffer holds 256, so the text may have at most 255 characters.
void SetText(DialogContext* context, const char* name, const std::string& text) {
  unsigned char p[256];
  p[0] = uint8_t(text.size());
  std::memcpy(p + 1, text.data(), text.size());
  SetDialogVariableText(context, name, p);
}

// Plays a click on a named object of the form by writing that name, length byte first, where the
// form keeps the last object used. It doesn't end the dialog as EndDialogFromCode does, so the
// dialog can act on the object and go on asking.
void EndStepWith(TestDialogFormRecord& form, const char* object) {
  form.fields.lastObject[0] = uint8_t(std::strlen(object));
  std::memcpy(form.fields.lastObject + 1, object, std::strlen(object));
}

TEST_F(LoginDialogs, TheListDialogAsksUntilThePasswordIsRightAndSavesAConnectionWithoutIt) {
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  // Installed after the program has become a client, so that the test's forms and save dialog are
  // the ones in force when the database opens.
  DialogTestForm::Install();
  InstallHook<FileDialogServices>(FileDialogServices{.runSaveDialog = SaveToTheFolder});
  savedPath = folder / "Ann.connection";
  // The user's moves, one per step of the list dialog: a wrong password, the save with the right
  // one (answered "without the password"), then the acceptance.
  int listSteps = 0, askSteps = 0;
  // Called for each event of whichever form is showing, but only the idle event moves the script
  // on. A failed ASSERT in here leaves the handler alone, not the test, so the counters are
  // checked again after the login.
  DialogTestForm::onEvent = [&](TestDialogFormRecord& form, TbEventRecord& event) {
    if (event.what != kFormEventIdle) return;
    DialogContext* dialog = form.fields.dialog;
    // The question is a form of its own, brought up by the save in the list dialog's second step.
    // It is handled before the list's steps and counted separately, so answering it doesn't use up
    // one of them.
    if (form.formId == 3) {
      ++askSteps;
      EndStepWith(form, "bNoPass");
      return;
    }
    ASSERT_EQ(form.formId, 2) << "the list form, as the header's dialog kind says";
    HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(dialog, "listpass")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CountHierListItems(list), 3) << "every live user is listed";
    // An item's reference is its user number, so 3 picks Ann wherever she stands in the list. The
    // list's three items are the Designer (1), the Administrator (2) and Ann (3).
    SelectHierListItem(list, GetHierListItemByRef(list, 3, true), false, nullptr);
    // Step 0 accepts with a wrong password and the dialog asks again. Step 1 types the right one
    // and saves. Step 2 only accepts, relying on the password still standing in the variable from
    // step 1. That makes the three list steps and one question expected below.
    switch (listSteps++) {
      case 0:
        SetText(dialog, "password", "not hers");
        EndDialogFromCode(dialog, false);
        break;
      case 1:
        SetText(dialog, "password", kAnnPassword);
        EndStepWith(form, "bSave");
        break;
      default:
        EndDialogFromCode(dialog, false);
    }
  };
  ClientDatabase database;
  EXPECT_EQ(OpenClientDatabase({address, false, "", ""}, root.Path(), &database), 0);
  EXPECT_EQ(VSecurityManager::GetCurrentUserID(), 3) << "Ann, chosen from the list";
  EXPECT_EQ(listSteps, 3) << "a wrong password keeps the dialog open";
  EXPECT_EQ(askSteps, 1);
  EXPECT_EQ(OpenPasswordDialog(), nullptr) << "no dialog open after the login";
  ConnectionFileContents saved;
  ASSERT_EQ(ReadConnectionFile(savedPath, &saved), 0);
  EXPECT_EQ(saved.user, "Ann");
  EXPECT_EQ(saved.address, address);
  EXPECT_EQ(saved.scrambledPassword, "") << "saved without the password";
  struct stat info {};
  ASSERT_EQ(stat(savedPath.c_str(), &info), 0);
  // The mask drops the file type bits from the mode and leaves the nine permission bits, which
  // must give reading and writing to the owner and nothing to others.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the connection file is its owner's only";
  CloseClientDatabase(database);
  VSecurityManager::ReleaseTokens();

  // With the password saved, the file's login enters without a dialog.
  ConnectionFileContents withPassword = saved;
  withPassword.scrambledPassword = ScrambledText(kAnnPassword);
  ASSERT_EQ(WriteConnectionFile(savedPath, withPassword), 0);
  ServerChoice choice;
  ASSERT_EQ(ChooseServer(savedPath, &choice), 0);
  // The script stays installed, so a dialog that opened after all would be counted here. Apart
  // from the added password the file holds what the dialog saved, so the password alone decides
  // that none is needed.
  listSteps = 0;
  EXPECT_EQ(OpenClientDatabase(choice, root.Path(), &database), 0);
  EXPECT_EQ(listSteps, 0) << "no dialog for a saved login";
  EXPECT_EQ(VSecurityManager::GetCurrentUserID(), 3);
  CloseClientDatabase(database);
  VSecurityManager::ReleaseTokens();
  BecomeServerAgain();
}

TEST_F(LoginDialogs, ACancelledOrMissingDialogLogsNobodyIn) {
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  int shown = 0;
  DialogTestForm::onEvent = [&](TestDialogFormRecord& form, TbEventRecord& event) {
    if (event.what == kFormEventLoad) ++shown;
    // The second argument of EndDialogFromCode cancels when true and accepts when false. The load
    // event counts the forms shown, and the idle event cancels whichever is open.
    if (event.what == kFormEventIdle) EndDialogFromCode(form.fields.dialog, true);
  };
  struct Case {
    const char* what;
    bool formsRuntime;
    int dialogs;
  } cases[] = {{"cancelled", true, 1}, {"no form can open", false, 0}};
  for (const Case& c : cases) {
    shown = 0;
    if (c.formsRuntime) DialogTestForm::Install();
    else InstallHook<DialogFormServices>(DialogFormServices{});
    ClientDatabase database;
    EXPECT_EQ(OpenClientDatabase({address, false, "", ""}, root.Path(), &database), kSessionRefused) << c.what;
    EXPECT_EQ(shown, c.dialogs) << c.what;
    EXPECT_EQ(VSecurityManager::GetProcessToken(1), nullptr) << c.what;
    CloseClientDatabase(database);
    VSecurityManager::ReleaseTokens();
  }
  BecomeServerAgain();
}


TEST_F(LoginDialogs, ADefaultUserWithAPasswordIsAskedForItUnlessShiftAsksForAnyone) {
  // Set before the server starts, because the database it opens has to name the default user
  // already.
  defaultUser = 3;
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  DialogTestForm::Install();
  struct Case {
    const char* what;
    bool shift;
    int16_t form;
    int16_t opened;
  } cases[] = {{"the default user's name, fixed", false, 1, 0}, {"Shift: the list, cancelled", true, 2, kSessionRefused}};
  for (const Case& c : cases) {
    // Shift has to be down while the database is being opened, for that is when the dialog is
    // chosen. The input is cleared at the end of the round, so the key doesn't stay down for what
    // follows.
    if (c.shift) DisplaySetModifiers(kTbShiftKey);
    int16_t shownForm = 0;
    bool nameFixed = false;
    std::string focus, name;
    DialogTestForm::onEvent = [&](TestDialogFormRecord& form, TbEventRecord& event) {
      if (event.what != kFormEventIdle) return;
      shownForm = form.formId;
      DialogContext* dialog = form.fields.dialog;
      if (form.formId == 1) {
        // The count comes first because indexing a name that isn't there would add it with the
        // value false, and a field nobody had fixed would then pass for fixed.
        nameFixed = form.enterable.count("username") && !form.enterable["username"];
        focus = form.focus;
        unsigned char text[256] = {0};
        GetDialogVariableText(dialog, "username", text);
        name.assign(reinterpret_cast<char*>(text + 1), text[0]);
        SetText(dialog, "password", kAnnPassword);
      }
      // Accepts the form with the fixed name, where the password has just been typed, and cancels
      // any other, so the Shift case ends in a refusal.
      EndDialogFromCode(dialog, form.formId != 1);
    };
    ClientDatabase database;
    EXPECT_EQ(OpenClientDatabase({address, false, "", ""}, root.Path(), &database), c.opened) << c.what;
    EXPECT_EQ(shownForm, c.form) << c.what;
    if (c.form == 1) {
      EXPECT_EQ(name, "Ann") << c.what;
      EXPECT_TRUE(nameFixed) << c.what;
      EXPECT_EQ(focus, "password") << c.what;
      EXPECT_EQ(VSecurityManager::GetCurrentUserID(), 3) << c.what;
    }
    CloseClientDatabase(database);
    VSecurityManager::ReleaseTokens();
    DisplayClearInput();
  }
  BecomeServerAgain();
}


// While the change-of-user dialog is shown, a change of Ann's properties takes the password typed
// there: her token gets the new password and stands for every user process, though the dialog
// itself is then cancelled.
TEST_F(LoginDialogs, AChangeMadeWhileTheDialogIsShownTakesTheTypedPasswordsUser) {
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  DialogTestForm::Install();
  const std::string renewed = "ann's new one";
  // One script serves two dialogs in turn: the first idle event belongs to the login while the
  // database opens, the next to the change-of-user dialog asked for later. Results are kept in
  // variables outside the script because they are judged after the dialog has closed.
  int step = 0;
  int16_t changed = 0, userDuringTheDialog = 0;
  DialogTestForm::onEvent = [&](TestDialogFormRecord& form, TbEventRecord& event) {
    if (event.what != kFormEventIdle) return;
    DialogContext* dialog = form.fields.dialog;
    HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(dialog, "listpass")));
    ASSERT_NE(list, nullptr);
    if (step++ == 0) {
      SelectHierListItem(list, GetHierListItemByRef(list, 1, true), false, nullptr);
      SetText(dialog, "password", kDesignerPassword);
      EndDialogFromCode(dialog, false);
      return;
    }
    SetText(dialog, "password", kAnnPassword);
    UserCommandUser ann;
    // Ann's properties are read first and handed back as they were, so the new password is the
    // only change. The call runs while the Designer is still the user logged in, with only her old
    // password typed in the dialog.
    ASSERT_TRUE(Installed<UserCommandServices>().getUser(3, &ann));
    int16_t number = 0;
    EXPECT_EQ(Installed<UserCommandServices>().setUser(3, ann, &renewed, false, nullptr, &number), 0);
    changed = number;
    // Read before the dialog is cancelled, to show that the token changes with the call itself and
    // doesn't wait for the dialog to be accepted.
    userDuringTheDialog = VSecurityManager::GetCurrentUserID();
    EndDialogFromCode(dialog, true);
  };
  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({address, false, "", ""}, root.Path(), &database), 0);
  EXPECT_EQ(VSecurityManager::GetCurrentUserID(), 1) << "the Designer logged in";
  EXPECT_NE(Installed<UserCommandServices>().loginDialog(), 0) << "the second dialog is cancelled";
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(userDuringTheDialog, 3) << "Ann's token, from the typed password, stands for the processes";
  EXPECT_TRUE(Installed<UserCommandServices>().validatePassword(3, renewed)) << "the new password holds";
  EXPECT_FALSE(Installed<UserCommandServices>().validatePassword(3, kAnnPassword)) << "the old one no more";
  CloseClientDatabase(database);
  VSecurityManager::ReleaseTokens();
  BecomeServerAgain();
}

TEST_F(ServerUsers, AClientsUserCommandsChangeTheServersUsersAndGroups) {
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({address, false, "Designer", ScrambledText(kDesignerPassword)}, root.Path(), &database), 0);
  const UserCommandServices users = ShellUserCommands();
  UserCommandUser bob;
  bob.name = "Bob";
  bob.startupMethod = "Welcome";
  const std::string bobsPassword = "bob's own";
  const std::vector<int32_t> none;
  int16_t number = 0;
  // The number -1 asks for a new user, and the number given comes back in the last argument: 4,
  // the next after the three the database starts with.
  ASSERT_EQ(users.setUser(-1, bob, &bobsPassword, false, &none, &number), 0);
  EXPECT_EQ(number, 4);
  UserCommandUser read;
  ASSERT_TRUE(users.getUser(4, &read)) << "the server's lists, taken again";
  EXPECT_EQ(read.startupMethod, "Welcome");
  EXPECT_TRUE(users.validatePassword(4, bobsPassword)) << "checked by the server";
  EXPECT_FALSE(users.validatePassword(4, "guess"));
  int16_t team = 0;
  const std::vector<int32_t> members = {4};
  ASSERT_EQ(users.setGroup(-1, "Team", 1, &members, &team), 0);
  // Group numbers count from 15000, so 15002 is the group at place 2 in the Designer's list.
  EXPECT_EQ(team, 15002);
  const std::string bobName = "Bob", teamName = "Team";
  EXPECT_TRUE(users.userInGroup(&bobName, 0, &teamName, 0));
  std::vector<uint8_t> block;
  // The block is taken while Bob and his group exist, then Bob is deleted, so the import has
  // something to restore. He must return under the same number and still in the group, since both
  // are looked up again afterwards.
  ASSERT_EQ(users.exportUsers(&block), 0);
  EXPECT_FALSE(Contains(block, bobsPassword));
  EXPECT_EQ(users.deleteUser(4), 0);
  EXPECT_FALSE(users.getUser(4, &read));
  EXPECT_EQ(users.deleteUser(2), kUsersChangeRefused) << "the Administrator stays";
  ASSERT_EQ(users.importUsers(block), 0);
  EXPECT_TRUE(users.getUser(4, &read)) << "the block's users are back";
  EXPECT_TRUE(users.userInGroup(&bobName, 0, &teamName, 0));
  std::vector<uint8_t> damaged(block.begin(), block.begin() + 7);
  EXPECT_NE(users.importUsers(damaged), 0);
  EXPECT_TRUE(users.getUser(4, &read)) << "a damaged block changes nothing";
  CloseClientDatabase(database);
  VSecurityManager::ReleaseTokens();
  // Bob was deleted and brought back from the block in between. That this login works shows that
  // the block carries what the server needs to check his password, although the password itself
  // can't be found in it.
  EXPECT_TRUE(Login(port, "Bob", bobsPassword).Accepted()) << "the server logs Bob in with the password the client set";
  BecomeServerAgain();
}


TEST_F(ServerUsers, AClientKeepsAPluginToAGroupInTheServersStructure) {
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({address, false, "Designer", ScrambledText(kDesignerPassword)}, root.Path(), &database), 0);
  // The plug-in table belongs to the program and not to the database, so it is emptied here and
  // again at the end. Otherwise entries would pass from one test to another.
  ClearPluginTable();
  PluginEntry charts{};
  charts.name[0] = 6;
  std::memcpy(charts.name + 1, "Charts", 6);
  charts.number = 3000;
  charts.active = 1;
  ASSERT_EQ(AddPluginEntry(charts), 1);
  const UserCommandServices users = ShellUserCommands();
  int16_t group = 0;
  ASSERT_EQ(users.setGroup(-1, "Charting", 1, nullptr, &group), 0);
  EXPECT_TRUE(users.setPluginAccessGroup(3000, "Charting"));
  std::string name;
  EXPECT_TRUE(users.getPluginAccessGroup(3000, &name));
  EXPECT_EQ(name, "Charting");
  EXPECT_FALSE(users.setPluginAccessGroup(3000, "Nobody"));
  // The request is sent as the raw bytes of this structure, so the order and width of its members
  // are the message's layout. The resource's identifier is the plug-in's number, 3000.
  struct {
    int32_t reference;
    TbTypeCode type;
    int16_t id, zero;
  } where{gServerStructureRef, TbFourCC("grac"), 3000, 0};
  // Asks the server for the resource itself instead of trusting getPluginAccessGroup, which could
  // answer from the client's own lists. The handle returned belongs to the caller and is disposed
  // of below.
  TbHandle copy = ClientSendServerRequest(kRequestGetResource, &where, int32_t(sizeof where), 0, 0);
  ASSERT_NE(copy, nullptr) << "the server's structure holds it";
  ASSERT_GE(TbGetHandleSize(copy), 4);
  int32_t stored = -1;
  std::memcpy(&stored, *copy, 4);
  TbDisposeHandle(copy);
  EXPECT_EQ(stored, group - 15000) << "the group's place in the Designer's list";
  CloseClientDatabase(database);
  VSecurityManager::ReleaseTokens();
  BecomeServerAgain();
  ClearPluginTable();
}

// The built-in plug-ins "0039" and "0049" keep their groups in 'grac' 3000 and 3001 even when neither
// is loaded; another identifier without a loaded plug-in is unknown.
TEST_F(ServerUsers, TheBuiltInPluginsKeepTheirGroupsWithoutBeingLoaded) {
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({address, false, "Designer", ScrambledText(kDesignerPassword)}, root.Path(), &database), 0);
  ClearPluginTable();
  const UserCommandServices users = ShellUserCommands();
  int16_t first = 0, second = 0;
  ASSERT_EQ(users.setGroup(-1, "Charting", 1, nullptr, &first), 0);
  ASSERT_EQ(users.setGroup(-1, "Writing", 1, nullptr, &second), 0);
  struct Case { int32_t plugin; const char* group; int16_t resource; int16_t stored; };
  // These plug-ins are named by a four-character code, so the resource can't be taken from the
  // plug-in's number as it is for a loaded one. Two different groups are used so that a mix-up of
  // the two resources would show.
  const Case kCases[] = {{TbFourCC("0039"), "Charting", 3000, first}, {TbFourCC("0049"), "Writing", 3001, second}};
  for (const Case& c : kCases) {
    EXPECT_TRUE(users.setPluginAccessGroup(c.plugin, c.group)) << c.resource;
    std::string name;
    EXPECT_TRUE(users.getPluginAccessGroup(c.plugin, &name));
    EXPECT_EQ(name, c.group);
    struct {
      int32_t reference;
      TbTypeCode type;
      int16_t id, zero;
    } where{gServerStructureRef, TbFourCC("grac"), c.resource, 0};
    TbHandle copy = ClientSendServerRequest(kRequestGetResource, &where, int32_t(sizeof where), 0, 0);
    ASSERT_NE(copy, nullptr) << c.resource;
    ASSERT_GE(TbGetHandleSize(copy), 4);
    int32_t stored = -1;
    std::memcpy(&stored, *copy, 4);
    TbDisposeHandle(copy);
    EXPECT_EQ(stored, c.stored - 15000) << c.resource;
  }
  // Starts with a text so that the last check means something: a failed query must empty the name,
  // not leave the caller with an earlier answer.
  std::string name = "stale";
  EXPECT_FALSE(users.setPluginAccessGroup(TbFourCC("0059"), "Charting")) << "no such plug-in is loaded";
  EXPECT_FALSE(users.getPluginAccessGroup(TbFourCC("0059"), &name));
  EXPECT_EQ(name, "");
  CloseClientDatabase(database);
  VSecurityManager::ReleaseTokens();
  BecomeServerAgain();
}

// The packed record of Items: the version, two fields, the key, then the name's length and characters.
std::vector<uint8_t> PackedItem(int32_t key, const std::string& name) {
  Fields f;
  // For key 7 and the name "seven" this gives 1, 2, 7, 5 and then the five characters. The length
  // must match the characters that follow it.
  f.W(1).W(2).L(key).L(int32_t(name.size())).Bytes(name);
  return f.bytes;
}

TEST_F(ServerUsers, TheTablesGroupsDecideWhoCreatesAndDeletesItsRecords) {
  // The choice has to be made before the database is, since the table's groups are part of the
  // structure the server opens.
  tableGroups = true;
  MakeDatabaseWithScrambledPasswords();
  StartServer();
  Login administrator(port, "Administrator", "");
  Login ann(port, "Ann", kAnnPassword);
  ASSERT_TRUE(administrator.Accepted());
  ASSERT_TRUE(ann.Accepted());
  const std::vector<uint8_t> item = PackedItem(7, "seven");
  // Both users send this same request, so the different answers can only come from who is asking.
  Fields create = Fields().W(1);
  create.Put(item.data(), item.size());
  const Reply refused = ann.Send(kRequestSaveNewRecord, create);
  EXPECT_EQ(refused.status, kEngineTableNotAvailable) << "Ann is not in the Designers group";
  const Reply made = administrator.Send(kRequestSaveNewRecord, create);
  ASSERT_EQ(made.status, 0) << "the Administrator is";
  const int32_t record = made.Long();
  // The refusal must leave the record in place: the load below still finds it, and the
  // Administrator's delete at the end needs it to be there.
  EXPECT_EQ(ann.Send(kRequestDeleteRecord, Fields().L(record).W(1)).status, kEngineTableNotAvailable);
  const Reply loaded = ann.Send(kRequestLoadRecord, Fields().W(1).L(record).W(0));
  EXPECT_EQ(loaded.status, 0) << "reading is left to everybody";
  EXPECT_EQ(administrator.Send(kRequestDeleteRecord, Fields().L(record).W(1)).status, 0);
}


TEST_F(ServerUsers, TheUsersMenuBarIsInstalledWithItsItemsGatedByGroupsAndChangedByNumber) {
  menuBar = true;
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  struct Case {
    const char* user;
    std::string password;
    bool payEnabled;
  } cases[] = {{"Ann", ScrambledText(kAnnPassword), false}, {"Administrator", "", true}};
  for (const Case& c : cases) {
    ClientDatabase database;
    ASSERT_EQ(OpenClientDatabase({address, false, c.user, c.password}, root.Path(), &database), 0) << c.user;
    EXPECT_EQ(ProcessUserMenuBar(), 1) << c.user;
    const int16_t work = ResolveMenuNumber(1);
    ASSERT_EQ(work, 1) << c.user;
    TbMenuHandle menu = TbGetMenuHandle(kFirstRuntimeMenuId);
    ASSERT_NE(menu, nullptr) << "the menu is in the layer's bar";
    // The menu is reachable both by its place in the bar, 1, and by its identifier. The calls
    // below mix the two forms, and both must lead to the same menu.
    EXPECT_EQ(ProcessMenuAt(1), menu);
    EXPECT_EQ(TbCountMenuItems(menu), 4);
    unsigned char text[256];
    TbGetMenuItemText(menu, 3, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "-") << "a separator";
    EXPECT_TRUE(IsProcessMenuItemEnabled(1, 1)) << c.user;
    // The database is the same for both users, and this item alone tells them apart: the
    // Administrator belongs to the Designers group and Ann doesn't.
    EXPECT_EQ(IsProcessMenuItemEnabled(1, 2), c.payEnabled) << c.user << ": the item of the Designers group";
    EXPECT_EQ(TbGetMenuItemMark(menu, 4), 18) << "checked";
    EXPECT_EQ(ResolveMenuNumber(kFirstRuntimeMenuId), 1) << "a menu found by its identifier";
    EXPECT_EQ(ResolveMenuNumber(2), 0) << "no second menu";
    EXPECT_TRUE(EnableProcessMenuItem(1, 1, false));
    EXPECT_FALSE(IsProcessMenuItemEnabled(1, 1));
    EXPECT_TRUE(CheckProcessMenuItem(kFirstRuntimeMenuId, 4, false));
    EXPECT_EQ(TbGetMenuItemMark(menu, 4), 0);
    // The literal is split because a hexadecimal escape takes in all the hexadecimal digits that
    // follow. Written as one, the C of "Close" would become part of the length byte.
    EXPECT_TRUE(SetProcessMenuItemText(1, 1, reinterpret_cast<const unsigned char*>("\x05" "Close")));
    TbGetMenuItemText(menu, 1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Close");
    EXPECT_FALSE(EnableProcessMenuItem(1, 5, true)) << "no fifth item";
    EXPECT_FALSE(EnableProcessMenuItem(3, 1, true)) << "no third menu";
    CloseClientDatabase(database);
    VSecurityManager::ReleaseTokens();
    // The first user's round has disabled, unchecked and renamed items. Freeing the tables makes
    // the next user start from the menu as the structure describes it, and the check below
    // confirms that the old one is gone.
    FreeUserMenuTables();
    EXPECT_EQ(TbGetMenuHandle(kFirstRuntimeMenuId), nullptr);
  }
  BecomeServerAgain();
}

}  // namespace
