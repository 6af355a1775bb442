// ServerUsers: the users and groups the server keeps for the open database. They live in the
// structure as two users-and-groups streams ('PAQ9' 0 the Designer's, 1 the Administrator's),
// combined with the users key; the passwords themselves are kept only as salted slow hashes
// (Argon2id) in 'PHQ9' 0, which never leaves the server. A record's password field holds only the
// mark that the user has one. A structure whose records still hold scrambled passwords has them
// turned into hashes when it is first opened.
#pragma once

#include <cstdint>
#include <string>

#include "app/shell/UsersAndGroups.h"

// Reads the users and groups of the current structure (the defaults when it holds none) and
// upgrades scrambled passwords; false when a stored stream is damaged (the defaults are used).
bool LoadServerUsers();
// Writes both streams and the hashes into the structure and updates the structure file.
bool SaveUsersAndGroups();
// A structure opened without the Designer's users (an older or a new one) asks for the passwords
// resource check, which the server window makes at its next turn: the users and groups are then
// written into the structure, unless they are there by then.
bool PasswordResourceCheckAsked();
void CheckPasswordResource();
// The password as typed (cut to 15 characters) against the user's hash; false for a deleted or
// unknown user.
bool CheckUserPassword(int16_t user, const std::string& password);
// A new password (15 characters at most; empty: none), saved at once.
bool SetUserPassword(int16_t user, const std::string& password);
// One more login today in the user's record (saved with the next save of the users).
void RecordLogin(int16_t user);
// A new stamp for changed lists.
void NoteUsersChanged();

// The delay a failed login from the address costs before its answer, growing with each failure in
// a row; a success clears the count.
uint32_t FailedLoginDelayTicks(uint32_t address);
void NoteLoginResult(uint32_t address, bool accepted);
