// ClientPassCodeModule: the client's side of the outside pass-code module, which may take over how a
// session proves who its user is and which groups the user belongs to. It is looked for only under
// its fixed name beside the client's executable (never the current folder or a path from outside);
// a library without the entry "PassMain", or whose opening fails, is no module. A structure bound to
// a module ('PWxx' 0 keeps its identifier) opens only with that module. While the module is active
// the session's user comes from the login exchange (request 179), and the groups and the design level
// are the server's answers (requests 180-182), each kept for 100 minutes.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* kClientPassCodeModuleName = "PassCodeWS.386";
constexpr int16_t kClientPassCodeModuleMissing = -9936;

// The folder the module is looked for in: the executable's own, ending in '/'.
std::string ClientPassCodeModuleFolder();
// Loads the module of the folder for the open structure: 0, or -9936 when the structure requires a
// module that is missing or different. With `noUsers` the structure's requirement is not read.
int16_t LoadPassCodeModule(bool noUsers, const std::string& folder = ClientPassCodeModuleFolder());
void UnloadPassCodeModule();
bool ClientPassCodeModuleActive();

// The login exchange: the user the module and the server agree on becomes the user of every process
// (the server recorded it already). 0 also when no user was identified: the first process then has
// no token.
int16_t LoginWithPassCodeModule();

// The server's answers while the module serves the groups.
bool CheckGroupOnServer(int16_t group);
bool CheckDesignLevelOnServer(int16_t user);
int32_t LoadServerGroupList();
// Group `index` (1-based) of the loaded list: 0, or -5 with an empty name and identifier 0.
int16_t GetServerGroupInfo(int32_t index, std::string* name, int16_t* id);

// Tests: the module looked for in `folder` instead (empty: beside the executable again).
void UsePassCodeModuleFolder(const std::string& folder);
