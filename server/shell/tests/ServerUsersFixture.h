// ServerUsersFixture: the users' tests' database, served by a real server on loopback: the Items
// table and a structure whose users still hold scrambled passwords, as an older structure kept them
// (the Designer and Ann with passwords, the Administrator without), and this program turned into the
// server's client. Login is a session of its own with a name and a password.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "app/shell/SecurityProviderServices.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/UsersAndGroups.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/system/ProgramKind.h"

constexpr char kDesignerPassword[] = "open sesame";
constexpr char kAnnPassword[] = "ann's secret";
constexpr size_t kDialogKindAt = 7;  // in the structure's header: 0 the list form, else the typed name

inline UserRecord User(const char* name, const char* password) {
  UserRecord u;
  SetRecordName(u.name, sizeof u.name, name);
  SetRecordName(u.password, sizeof u.password, ScrambledText(password));
  return u;
}

inline bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// A session on its own connection, with the name and the password as a client sends it (scrambled).
struct Login {
  Login(uint16_t port, const std::string& name, const std::string& password) {
    const std::string address = "127.0.0.1," + std::to_string(port);
    opened = OpenServerConnection(address.c_str(), &connection, false);
    if (opened != 0) return;
    Fields f;
    f.Name("station").Name(name).Name(ScrambledText(password)).Name("P1").W(0);
    status = Send(kRequestSessionUser, f).status;
  }
  ~Login() {
    if (opened == 0 && !connection.lost) CloseServerConnection(connection);
  }
  Reply Send(int16_t code, const Fields& f) { return SendOn(connection, code, f); }
  bool Accepted() const { return opened == 0 && status == 0; }
  ServerConnection connection;
  int16_t opened = -1, status = -1;
};

class ServerUsers : public ShellServerFixture {
 protected:
  // This program plays the client with the server's tables installed: the client's are the standards.
  void BecomeClient() {
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
    InstallShellHooks();
    // Only now: the server forked before would take the screen for its own alerts.
    if (atAScreen) SetAlertsAllowed(true);
    serverSide = Installed<SecurityProviderServices>();
    InstallHook<SecurityProviderServices>(SecurityProviderServices{});
  }
  // The server started on the older structure and this program its client; the server's address.
  std::string ServeAndBecomeClient() {
    MakeDatabaseWithScrambledPasswords();
    StartServer();
    BecomeClient();
    return "127.0.0.1," + std::to_string(port);
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ShellServerFixture::TearDown();
  }
  void BecomeServerAgain() {
    SetAlertsAllowed(false);
    CurrentUsersAndGroups() = UsersAndGroups{};
    InstallHook<SecurityProviderServices>(serverSide);
    SetProgramIsServer(false);
    PseudoResOnServer = true;
    InitPseudoResources();
  }

  SecurityProviderServices serverSide{};
  bool atAScreen = false;  // someone at the screen answers the client's login
  int32_t defaultUser = 0;  // the structure's default user, none when 0
  bool tableGroups = false;  // Items created and deleted only by the Designers group
  bool menuBar = false;      // a menu bar whose second item only the Designers group may use
  bool typedNameForm = false;  // the login asks for a typed name instead of a pick from the list

  // Bar 1 ('BAQ9' 200) with one menu ('MENQ' 300, "Work"): "Open", "Pay" (the Designers group),
  // a separator and "Mark", checked.
  static void WriteMenuBar() {
    const int16_t index[] = {1, 200};
    ASSERT_TRUE(WriteNewPseudoResource(index, sizeof index, TbFourCC("LIBA"), 0, 0));
    std::vector<uint8_t> bar(12 + 6, 0);
    const int16_t menus = 1, menu = 300;
    std::memcpy(bar.data(), &menus, 2);
    std::memcpy(bar.data() + 12, &menu, 2);
    ASSERT_TRUE(WriteNewPseudoResource(bar.data(), int32_t(bar.size()), TbFourCC("BAQ9"), 200, 0));
    struct Item {
      const char* text;
      uint16_t flags;
      int16_t group;
    } items[] = {{"Open", 0x0100, 0}, {"Pay", 0x0100, 1}, {"(-", 0x0200, 0}, {"Mark", 0x0180, 0}};
    std::vector<uint8_t> definition(24 + 86 * 4, 0);
    const int16_t count = 4;
    std::memcpy(definition.data(), &count, 2);
    definition[2] = 4;
    std::memcpy(definition.data() + 3, "Work", 4);
    for (size_t i = 0; i < 4; ++i) {
      uint8_t* at = definition.data() + 24 + 86 * i;
      at[0] = uint8_t(std::strlen(items[i].text));
      std::memcpy(at + 1, items[i].text, at[0]);
      std::memcpy(at + 64, &items[i].flags, 2);
      at[69] = 18;
      std::memcpy(at + 72, &items[i].group, 2);
    }
    ASSERT_TRUE(WriteNewPseudoResource(definition.data(), int32_t(definition.size()), TbFourCC("MENQ"), 300, 0));
  }
  // The Items database whose structure holds users the way an older one kept them: scrambled
  // passwords in the records, no hashes.
  void MakeDatabaseWithScrambledPasswords() {
    port = FreeLoopbackPort();
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
    const std::vector<FieldDefinition> fields = {{"Key", kFieldLong, 0, 0}, {"Name", kFieldText, 0, 0}};
    ASSERT_EQ(DefineTable(1, "Items", GetTableDescriptor(1), fields), 0);
    ASSERT_EQ(WriteResourceLong(TbFourCC("SEpo"), -1, port), 0);
    if (defaultUser != 0) ASSERT_EQ(WriteResourceLong(TbFourCC("dusr"), -1, defaultUser), 0);
    UserList designer;
    designer.users = {User("Designer", kDesignerPassword), User("Administrator", ""), User("Ann", kAnnPassword)};
    designer.users[1].password[0] = 0;
    // Design access for the group of the Administrator alone.
    GroupRecord designers;
    SetRecordName(designers.name, sizeof designers.name, "Designers");
    designers.members = {2};
    designer.groups = {designers};
    TbHandle header = GetPseudoResource(TbFourCC("PRQ9"), 0, true);
    ASSERT_TRUE(header && TbGetHandleSize(header) >= 52);
    const int32_t group = 1;
    std::memcpy(*header + 48, &group, 4);
    if (tableGroups) {
      // Items (table 1): creating and deleting for the Designers group alone.
      ASSERT_GE(TbGetHandleSize(header), 64 + 14 * 2);
      const int16_t designers = 1;
      std::memcpy(*header + 64 + 14 + 6, &designers, 2);
      std::memcpy(*header + 64 + 14 + 8, &designers, 2);
    }
    if (typedNameForm) (*header)[kDialogKindAt] = 1;
    ASSERT_TRUE(ChangedPseudoResource(header));
    if (menuBar) WriteMenuBar();
    std::vector<uint8_t> stream;
    WriteUsersAndGroupsStream(designer, false, false, stream);
    CombineWithUsersKey(stream.data(), stream.size());
    ASSERT_TRUE(WriteNewPseudoResource(stream.data(), int32_t(stream.size()), TbFourCC("PAQ9"), 0, 0));
    UpdatePseudoResFile(CurPseudoResFile());
    Close();
  }
};
