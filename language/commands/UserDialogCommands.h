// UserDialogCommands: the language's alert, confirmation and request for a text. Each shows its
// message (at most 80 characters of it) in a modal dialog and waits for the user; the confirmation
// and the request set OK to whether the dialog was accepted.
#pragma once

void RegisterUserDialogCommands();
