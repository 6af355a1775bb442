// ShortcutKeys: the page of the database properties dialog that shows the three keys of data entry
// (EntryShortcutKeys) and their modifiers; a key button captures a new key.
#pragma once

#include <cstdint>
#include <string>

#include "app/dataentry/EntryShortcutKeys.h"

struct DialogContext;

// The key as the page shows it.
std::string ShortcutKeyText(const ShortcutKey& key);

// Sets the page's key texts and modifier check boxes from the keys read.
void LoadShortcutKeys(DialogContext* c, ShortcutKeys* keys);
// The keys' texts and modifier check boxes on the page.
void ShowShortcutKeys(DialogContext* c, const ShortcutKeys& keys);
// The buttons "Btnaccept", "Btncancel" and "Btnaddsub": the key-capture dialog on that entry, a key
// captured taking its place (its modifiers masked to command, shift and option) and the page shown
// again. False for any other object.
bool ShortcutKeyButton(DialogContext* c, ShortcutKeys* keys, const std::string& object);
// The key-capture dialog ("GetKeys"): each key pressed is taken with its modifiers; the check boxes
// whose names end in 1 to 4 turn the modifiers 256, 512, 2048 and 4096 on or off, the object ending in
// 5 clears the key. Whether it was accepted (the key then changed).
bool RunGetKeysDialog(ShortcutKey* key);
// The capture dialog open now, for the tests that drive it; null when none.
DialogContext* OpenGetKeysDialog();

// The capture dialog as the form editor's shortcut dialog.
void InstallShortcutKeysHooks();

// Takes the modifier check boxes back into the keys and writes 'KEYS' -1, then hands them to data
// entry: 0 or the resource error.
int16_t SaveShortcutKeys(DialogContext* c, ShortcutKeys* keys);
