// The table read check and the alerts of a refused user: a process's token against each table's
// read group in the structure's table list, the alerts' texts (the standard error's line where no
// alert can be shown) and the error a client's refusal leaves pending, which the server's does not.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "app/shell/AccessAlerts.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "tests/LanguageProcess.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Sets up a temporary structure with three tables and a directory of users and groups, then checks
// who may read each table and what a refusal reports. SetUp writes kReadGroups into a properties
// resource and has it read back, so the access check works on parsed data. The first test
// registers a token for the process it runs in and asks both the check and its installed hook. The
// second switches the shared server flag and pending error per case and captures the standard
// error.
constexpr int16_t kTables = 3;
// Table 1 is read by group 6 (user 7 is not in it), table 2 by group 5 (user 7 is), table 3 by all.
constexpr int16_t kReadGroups[kTables + 1] = {0, 6, 5, 0};

// The users' lists, the alert switch and the language core's state are shared by the whole
// program, so SetUp fills them and TearDown resets the switch and the core.
class AccessAlerts : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    InstallShellHooks();
    UsersAndGroups& lists = CurrentUsersAndGroups();
    lists = UsersAndGroups{};
    for (int u = 1; u <= 7; ++u) lists.designer.users.emplace_back();
    lists.designer.groups.resize(6);
    // Group numbers start at 1 and the vector at 0, so index 4 is group 5, the read group of table
    // 2. Group 6 exists but stays empty.
    lists.designer.groups[4].members = {7};
    lists.stamp = 1;
    structure.emplace();
    ASSERT_GT(structure->File(), 0) << PseudoResError;
    // Entries are addressed by table number, so entry 0 is left unused and four are allocated for
    // three tables.
    TbHandle properties = TbNewHandleClear(kPropertiesTableEntries + kPropertiesTableEntrySize * (kTables + 1));
    std::memcpy(*properties, &kTables, sizeof kTables);
    for (int16_t t = 1; t <= kTables; ++t)
      std::memcpy(*properties + kPropertiesTableEntries + kPropertiesTableEntrySize * t + kTableReadGroupAt,
                  &kReadGroups[t], sizeof(int16_t));
    // The resource must be in the structure before ReadStructureProperties looks for it.
    ASSERT_TRUE(AddPseudoResource(properties, kStructurePropertiesType, 0));
    ASSERT_TRUE(ReadStructureProperties());
    SetAlertsAllowed(false);
  }
  void TearDown() override {
    SetAlertsAllowed(true);
    ResetLanguageCoreState();
    structure.reset();
    LanguageProcessFixture::TearDown();
  }

  // Optional, so that it opens after the base SetUp and closes before the base TearDown.
  std::optional<TemporaryStructure> structure;
};

TEST_F(AccessAlerts, ATableIsReadOnlyByItsReadGroupAndWithoutATokenByEverybody) {
  // Static, so the lambda can use it without a capture.
  static const VSecurityToken_Q9 token(7);
  RunInProcess([](LanguageTask*) {
    for (int16_t t = 1; t <= kTables; ++t) EXPECT_TRUE(CheckTableAccess(t)) << "no token yet: table " << t;
    VSecurityManager::SetProcessToken(CurrentProcessNumber(), &token);
    // Table 1 fails because user 7 is not in group 6. Numbers outside 1 to 3, here 4 and 0, count
    // as readable.
    const struct {
      int16_t table;
      bool readable;
    } kCases[] = {{1, false}, {2, true}, {3, true}, {kTables + 1, true}, {0, true}};
    for (const auto& c : kCases) {
      EXPECT_EQ(CheckTableAccess(c.table), c.readable) << "table " << c.table;
      EXPECT_EQ(Installed<ApplicationServices>().checkTableAccess(c.table), c.readable)
          << "through the shell's hook: table " << c.table;
    }
    // Unregisters the pointer, so the process number keeps no token after the test.
    VSecurityManager::SetProcessToken(CurrentProcessNumber(), nullptr);
  });
}

TEST_F(AccessAlerts, AClientsRefusalLeavesTheErrorPendingAndTheServersOnlyShowsTheAlert) {
  const std::string denied = "You do not have the access privileges to do this: the command is refused.";
  const std::string privilege = "You do not have the access privileges needed for this operation.";
  // On the server both alerts show the privilege text; on a client only the denied alert sets an
  // error.
  const struct {
    bool server;
    void (*alert)();
    const std::string& text;
    int16_t pending;
  } kCases[] = {{false, ShowAccessDeniedAlert, denied, kErrorRefusedAccess},
                {false, ShowPrivilegeAlert, privilege, 0},
                {true, ShowAccessDeniedAlert, privilege, 0},
                {true, ShowPrivilegeAlert, privilege, 0}};
  for (const auto& c : kCases) {
    SetProgramIsServer(c.server);
    // Cleared per case: the first leaves kErrorRefusedAccess, which would fail the second, where 0
    // is expected.
    PendingRuntimeError() = 0;
    testing::internal::CaptureStderr();
    c.alert();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(c.text), std::string::npos) << (c.server ? "server: " : "client: ") << shown;
    EXPECT_EQ(PendingRuntimeError(), c.pending) << (c.server ? "server" : "client");
  }
  PendingRuntimeError() = 0;
}

}  // namespace
