// The login through the program's own password forms on the headless screen, worked by keys posted
// as the user types them: the forms come from the program's resources and run in the forms runtime
// against a real server; the typed name and password log in, Escape logs nobody in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/shell/PasswordDialogs.h"
#include "app/shell/VSecurityManager.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "forms/runtime/VFormObject_Control.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerUsersFixture.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/system/VSystem.h"

namespace {

class LoginForms : public ServerUsers {
 protected:
  void SetUp() override {
    ServerUsers::SetUp();
    fDialogForms = Installed<DialogFormServices>();
    ClearModalDialogScreen();
    atAScreen = true;
    InstallFormsRuntimeHooks();
    fSavedSystem = gVSystem;
    gVSystem = &fSystem;
  }
  void TearDown() override {
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    InstallHook<DialogFormServices>(fDialogForms);  // the program's own
    ServerUsers::TearDown();
  }
  // Backspace comes with its key code, as the screen gives it.
  static void Type(const std::string& keys) {
    constexpr uint32_t kBackspaceCode = 0x33;
    for (char c : keys) TbPostEvent(kTbKeyDown, c == '\x08' ? (kBackspaceCode << 8) | 8u : uint8_t(c));
  }
  // The keys posted, then the opening through the login's form: the user made current (0 when
  // the opening failed), no dialog or window left behind.
  int16_t LogInTyping(const std::string& keys) {
    TempFolder root;
    const std::string address = ServeAndBecomeClient();
    Type(keys);
    ClientDatabase database;
    const int16_t opened = OpenClientDatabase({address, false, "", ""}, root.Path(), &database);
    EXPECT_EQ(opened, 0) << "failed at " << (database.failedStep ? database.failedStep : "none");
    const int16_t user = opened == 0 ? VSecurityManager::GetCurrentUserID() : int16_t(0);
    EXPECT_EQ(OpenPasswordDialog(), nullptr) << "no dialog open after the login";
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog's window is gone";
    CloseClientDatabase(database);
    VSecurityManager::ReleaseTokens();
    BecomeServerAgain();
    return user;
  }
  VSystem fSystem;
  VSystem* fSavedSystem = nullptr;
  DialogFormServices fDialogForms{};
};

TEST_F(LoginForms, EachLoginFormOpensFromTheProgramsResourcesWithItsObjects) {
  struct Case {
    const char* form;
    std::vector<std::string> objects;
  } const kCases[] = {
      {"PassBootNoList", {"username", "password", "bOK", "bCancel", "bSave"}},
      {"PassBootList", {"listpass", "password", "bOK", "bCancel", "bSave"}},
      {"PassbootAsk", {"bWithPass", "bNoPass", "bCancel"}},
  };
  for (const Case& c : kCases) {
    DialogContext* context = OpenDialog(c.form, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    ASSERT_NE(context, nullptr) << c.form << " is in the program's resources";
    ASSERT_EQ(context->closed, 0) << c.form << " loads";
    auto* form = static_cast<VFormContext*>(context->form);
    for (const std::string& name : c.objects) EXPECT_NE(form->FindFormObjectByVariable(name), nullptr) << c.form << ": " << name;
    if (auto* password = dynamic_cast<VFormObject_Control*>(form->FindFormObjectByVariable("password")))
      EXPECT_TRUE(password->IsPasswordEntry()) << c.form << ": the password shows as bullets";
    CloseDialog(context, false);
  }
}

// The button the structure does not offer is hidden, not drawn disabled: it takes no click or key.
TEST_F(LoginForms, TheSaveFormShowsWithPasswordOnlyWhenTheStructureOffersIt) {
  constexpr size_t kLoginOptionsAt = 2;
  constexpr uint8_t kPasswordSavingOffered = 2;
  MakeDatabaseWithScrambledPasswords();
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  for (const bool offered : {false, true}) {
    TbHandle header = GetPseudoResource(TbFourCC("PRQ9"), 0, true);
    ASSERT_TRUE(header && TbGetHandleSize(header) > int32_t(kLoginOptionsAt));
    (*header)[kLoginOptionsAt] = offered ? kPasswordSavingOffered : 0;
    ASSERT_TRUE(ChangedPseudoResource(header));
    DialogContext* context = OpenPasswordSaveForm();
    ASSERT_NE(context, nullptr);
    auto* form = static_cast<VFormContext*>(context->form);
    VFormObject* withPassword = form->FindFormObjectByVariable("bWithPass");
    ASSERT_NE(withPassword, nullptr);
    EXPECT_EQ(withPassword->GetRecord()->IsHidden(), !offered) << "offered " << offered;
    EXPECT_FALSE(form->FindFormObjectByVariable("bNoPass")->GetRecord()->IsHidden());
    CloseDialog(context, false);
  }
  Close();
}

TEST_F(LoginForms, TheTypedNameFormLogsInWithTheNameAndPasswordTyped) {
  typedNameForm = true;
  // A slip mended with Backspace on the way, as typed.
  EXPECT_EQ(LogInTyping(std::string("Anm\bn\t") + kAnnPassword + "\r"), 3) << "Ann, by her typed name";
}

// Typed before the form was ever drawn, as a fast typist does: the list takes its keys all the same.
// The Escape after them ends a login that did not take them.
TEST_F(LoginForms, TheListFormTakesAUserTypedBeforeItsFirstDraw) {
  EXPECT_EQ(LogInTyping(std::string("An\t") + kAnnPassword + "\r\x1B"), 3) << "Ann, picked by her first letters";
}

// All typed at once: the keys after the wrong password wait while the server slows its refusal,
// and the right one logs in.
TEST_F(LoginForms, KeysTypedWhileTheServerSlowsARefusalAreKept) {
  typedNameForm = true;
  EXPECT_EQ(LogInTyping(std::string("Ann\tnope\r\b\b\b\b") + kAnnPassword + "\r\x1B"), 3)
      << "Ann, at the second try";
}

TEST_F(LoginForms, EscapeCancelsTheLoginAndNobodyIsLoggedIn) {
  typedNameForm = true;
  TempFolder root;
  const std::string address = ServeAndBecomeClient();
  Type("Ann\tnope\x1B");
  ClientDatabase database;
  EXPECT_EQ(OpenClientDatabase({address, false, "", ""}, root.Path(), &database), kSessionRefused);
  EXPECT_EQ(VSecurityManager::GetProcessToken(1), nullptr);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog's window is gone";
  CloseClientDatabase(database);
  VSecurityManager::ReleaseTokens();
  BecomeServerAgain();
}

}  // namespace
