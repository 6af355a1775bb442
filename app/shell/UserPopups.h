// UserPopups: the settings pages' pop-ups of users (the default user at connection, the web's
// generic user) and the selection of a pop-up's element. A pop-up lists the Designer's users, then
// the Administrator's, the deleted ones left out, after a first "no user" choice unless the caller
// asks for none; the choice is given back as a user number (-11, -12.. for the Administrator's).
#pragma once

#include <cstdint>

struct DialogContext;

void LoadUserPopup(DialogContext* c, const char* name, int16_t current, bool withoutNone);
// The user at the chosen place; 0 for the no-user choice or no choice.
int16_t GetChosenUser(DialogContext* c, const char* name, bool withoutNone);

// The selected element of a pop-up (from 1; 0 when none is), and its selection.
int32_t SelectedPopupElement(DialogContext* c, const char* name);
void SelectPopupElement(DialogContext* c, const char* name, int32_t element);
