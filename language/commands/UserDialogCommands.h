// UserDialogCommands: the language's alert, confirmation and request for a text. Each shows its
// message (at most 80 characters of it) in a modal dialog and waits for the user; the confirmation
// and the request set OK to whether the dialog was accepted. The dialogs are the program's forms
// "runAlert", "doconfirm" and "Ask2"; where a form cannot run, the toolbox's own dialogs ask instead.
#pragma once

#include <optional>

void RegisterUserDialogCommands();

// The form by name with "mess0" the message and, given a text, "Ent0" that text, read back into it
// (80 characters at most) when the form closes; a title given replaces its button's. Whether it was
// accepted; nothing when the form could not run (no form, no process, alerts not allowed).
std::optional<bool> RunTextRequestDialog(const char* formName, const unsigned char* message, unsigned char* text,
                                         const unsigned char* acceptTitle, const unsigned char* cancelTitle);
