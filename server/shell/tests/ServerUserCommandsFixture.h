// ServerUserCommandsFixture: methods of the server program run over the server's own users and
// groups, kept in the real structure file of the language fixture, with the shell's hooks installed.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell/SecurityProviderServices.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/tests/LanguageFixture.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerUsers.h"
#include "server/shell/UserRequests.h"
#include "toolbox/system/ProgramKind.h"

// The users are read through the server's provider from the language fixture's structure file, so
// a method run here and the bytes of that file can be compared.
class ServerUserCommands : public LanguageFixture {
 protected:
  void SetUp() override {
    shipped_syntax::Prepare();
    wasServer = ProgramIsServer();
    SetProgramIsServer(true);
    LanguageFixture::SetUp();
    // Installing the shell's hooks replaces the application services the language fixture has just
    // set up, so those are kept and put back on top.
    const ApplicationServices application = Installed<ApplicationServices>();
    InstallShellHooks();
    InstallHook<ApplicationServices>(application);
    saved = Installed<SecurityProviderServices>();
    InstallHook<SecurityProviderServices>(ServerUsersProvider());
    // Must come before the loading of the users, which reads them from the current structure.
    gDatabase.structureRef = fStructure;
    ASSERT_TRUE(LoadServerUsers());
  }
  // The users are dropped and the reference cleared before the language fixture, whose file it is,
  // takes itself down.
  void TearDown() override {
    VSecurityManager::ReleaseTokens();
    CurrentUsersAndGroups() = UsersAndGroups{};
    gDatabase.structureRef = 0;
    InstallHook<SecurityProviderServices>(saved);
    LanguageFixture::TearDown();
    SetProgramIsServer(wasServer);
  }
  // Each line passes through the command names before it becomes part of method 1, which is then
  // run by its name.
  Outcome RunLines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "users", assembled);
    return Run("users", variables);
  }
  // Reads the file on disk, so changes still held in memory do not show here.
  std::vector<uint8_t> StructureBytes() const {
    std::ifstream in(fFolder / "structure.q9b", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  SecurityProviderServices saved{};
  bool wasServer = false;
};
