// LocalPreferences: the preferences resource file of the installation (named after the program, in
// the user's data folder, made when it is missing), opened on demand and counted: only the first
// opening opens it and makes it current, the last closing writes its changes, closes it and gives
// back the file that was current before. The dialogs keep the places of their movable windows
// there (DialogPreferenceServices, installed by the shell).
#pragma once

#include <cstdint>

// The file's reference number, -1 when it cannot be had.
int16_t OpenLocalPreferences();
void CloseLocalPreferences();
int32_t LocalPreferencesOpenCount();
