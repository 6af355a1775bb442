// PassCodeModule: the server's outside pass-code module, which may take over how clients prove who
// they are and which groups they belong to. It is looked for only under its fixed name beside the
// server's executable, never in the current folder or at a path anything outside gives; a library
// without the entry "PassMain", or whose opening fails, is no module. A database the module was
// accepted for is bound to it ('PWxx' 0 keeps the module's identifier) and then refuses to open
// without it. Without a module the pass-code requests answer -5, as before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kServerPassCodeModuleName = "RireVudu.386";
constexpr int16_t kPassCodeModuleMissing = -9936;

// The folder the module is looked for in: the executable's own, ending in '/'.
std::string ServerPassCodeModuleFolder();
// Loads the module of the folder for the open structure (binding the structure to it when it is
// bound to none): 0, or -9936 when the structure requires a module that is missing or different.
int16_t LoadServerPassCodeModule(const std::string& folder);
void UnloadServerPassCodeModule();
// Tests: the module looked for in `folder` instead (empty: beside the executable again).
void UseServerPassCodeModuleFolder(const std::string& folder);
bool ServerPassCodeModuleActive();
// The running process (the one opening the database) runs for the user the module names for the
// server's own process, when it names one; the module's error, 0 without a module.
int16_t LoginServerProcessWithModule();

// The module's answers, each false (or empty) without an active module.
bool PassCodeAnswer(const std::vector<uint8_t>& message, std::vector<uint8_t>* answer, int16_t* error);
bool PassCodeUserInGroup(int16_t user, int16_t group);
// The connected user (the requesting process's) in the module's group.
bool IsConnectedUserInGroupByModule(int16_t group);
bool PassCodeUserHasDesignLevel(int16_t user);
struct PassCodeGroup {
  std::string name;
  int16_t id = 0;
  bool read = false;  // false: the module could not give it (sent with an empty name and identifier 0)
};
std::vector<PassCodeGroup> PassCodeGroups();
