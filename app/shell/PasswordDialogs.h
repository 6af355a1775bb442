// PasswordDialogs: the dialogs of the login, forms of the program found by name. "PassBootList" picks
// the user from a list ("listpass", a hierarchical list whose item references are user numbers),
// "PassBootNoList" takes a typed name ("username"); both take the password in clear ("password")
// and may save a connection ("bSave"), which "PassbootAsk" asks about: with the password
// ("bWithPass", shown only when the structure allows saving it) or without ("bNoPass"); a form's
// "bChange" (its own action) is shown under the same option. A dialog whose form cannot open finds
// nobody.
#pragma once

#include <cstdint>
#include <string>

#include "app/connection/ConnectionFile.h"

struct DialogContext;
class VSecurityToken;

// The token of the user whose password was accepted; null when the dialog was cancelled or could not
// open. `name` (null: none) is put into the typed-name form, enterable or not.
VSecurityToken* RunPasswordDialog(const std::string* name, bool nameEnterable, bool listForm);
// The "PassbootAsk" form opened, "bWithPass" hidden unless the structure offers saving the password;
// null when it cannot open.
DialogContext* OpenPasswordSaveForm();
// Asks whether the connection file keeps the password and writes it (SaveConnectionFile).
void PasswordSaveDialog(int16_t user, const std::string& clearPassword);
// The password dialog while it is shown, null otherwise.
DialogContext* OpenPasswordDialog();
// While the password dialog is shown, the user's token for the password typed there (the field the
// users commands know as "password0"); null without the dialog or when it is not the user's.
VSecurityToken* TypedPasswordToken(int16_t user);

// The structure's header options the login reads: saving a connection with its password (and changing
// the password) allowed, the list form of the password dialog, the user list sorted.
struct LoginOptions {
  bool passwordSaving = false;
  bool listForm = true;
  bool sortedList = false;
};
LoginOptions ReadLoginOptions();

// A connection file for the user of the current server, at a path the user chooses; with the
// password scrambled, else an empty one. 0, the file dialog's answer (-128) or the file's error.
int16_t SaveConnectionFile(bool withPassword, int16_t user, const std::string& clearPassword);
// The contents SaveConnectionFile writes, without asking for a path.
ConnectionFileContents ConnectionFileFor(bool withPassword, int16_t user, const std::string& clearPassword);
