// ClientUsers: a client's copy of the server's users and groups (request 74), refreshed when the
// server's stamp moves (request 78, asked at most every ten minutes unless forced), and the
// session's login: the Designer at once when it has no password, else the connection file's
// preset login, else the structure's default user when it has no password, each made the user of
// every process and registered with the server.
#pragma once

#include <cstdint>
#include <string>

#include "app/connection/ClientOpening.h"

// Replaces the lists by the server's; false (the old lists kept) when the reply is missing or
// damaged.
bool LoadUsersAndGroups();
void RefreshUsersAndGroups(bool force);
// 0 with a user made current and registered (or with nobody when the default user's record is
// missing); -9978 when none could be; -128 when the password dialog was cancelled or could not open.
// A pending preset login is tried first, then (unless Shift is down) the default user, then the dialog.
int16_t LoginCurrentUser(bool allowDefaultUser);
// The login a saved connection gives the next LoginCurrentUser, once.
void SetPresetLogin(const std::string& user, const std::string& scrambledPassword);
int16_t ClientLogin(const ServerChoice& choice);
// The login the opening runs (ClientLoginServices): the bars of an earlier database released, the
// login, then in the application mode the user's menu bar for the first process.
int16_t ClientLoginAndMenus(const ServerChoice& choice);
// The database closes: the pass-code module goes with it.
void ClientLogout();
// A process's new user gets its bar's items gated again by the new user's groups.
void UserMenusFollowUser(int16_t user);
