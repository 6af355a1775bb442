// ConnectionDialog: the server connection dialog (dialog 4003). Its list holds the TCP/IP
// component's named servers ("Q9NCTCP.INI") and this computer's addresses at the server port (the
// component's operation 25); the user chooses one or types a name or an address ("host,port" or
// "host:port"). Each choice is tried; a failed one shows the dialog again with the reason, and
// Cancel ends it. Run by the modal loop of the porting layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ServerListEntry {
  std::string name;
  std::string address;
};
// What the dialog lists: the named servers in their file's order, then this computer's addresses.
std::vector<ServerListEntry> ConnectionDialogServers();

constexpr int16_t kConnectionDialogID = 4003;
constexpr int16_t kConnectionTextsID = 4003;  // the 'STR#' of the client's dialogs about its server
enum : int16_t {
  kConnectionConnectItem = 1,
  kConnectionCancelItem = 2,
  kConnectionTypedItem = 4,
  kConnectionListItem = 5,
  kConnectionStatusItem = 6,
};

// 0 when the server at that address was reached (and whatever the caller needs of it was done),
// else the error the dialog shows.
using ServerConnectionAttempt = int16_t (*)(const std::string& address, void* context);

struct ServerConnectionAnswer {
  std::string name;     // the last server chosen: its name in the list, else the text typed
  std::string address;  // the address reached; empty after a cancel
};

// True once an attempt succeeded; false after a cancel, when the dialog cannot be made or where
// alerts are not allowed (nobody could answer it). The
// server named `selectName` is chosen at first (the text typed when the list has no such name).
// Without an attempt, the calling process's own connection is opened.
bool RunServerConnectionDialog(const std::string& selectName, ServerConnectionAttempt attempt, void* context,
                               ServerConnectionAnswer* out);

// The dialog for the call-back: the calling process's own connection opened; the last name chosen
// and the address reached copied out zero-terminated, cut to the capacity.
bool AskServerConnection(char* name, char* address, int32_t capacity);
