// UserPopups: the settings pages' pop-ups of users (the default user at connection, the web's
// generic user). A pop-up lists the Designer's users, then
// the Administrator's, the deleted ones left out, after a first "no user" choice unless the caller
// asks for none; the choice is given back as a user number (-11, -12.. for the Administrator's).
#pragma once

#include <cstdint>

struct DialogContext;

void LoadUserPopup(DialogContext* c, const char* name, int16_t current, bool withoutNone);
// The user at the chosen place; 0 for the no-user choice or no choice.
int16_t GetChosenUser(DialogContext* c, const char* name, bool withoutNone);

// The settings pages' pop-ups of groups (the design-access, structure-access and user-mode groups):
// a first "everybody" choice (group 0), then the Designer's groups 1.., then the Administrator's
// -1... A group no longer listed shows the first choice.
void LoadGroupPopup(DialogContext* c, const char* name, int16_t current);
int16_t GetChosenGroup(DialogContext* c, const char* name);
