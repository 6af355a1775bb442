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
// Takes the modifier check boxes back into the keys and writes 'KEYS' -1, then hands them to data
// entry: 0 or the resource error.
int16_t SaveShortcutKeys(DialogContext* c, ShortcutKeys* keys);
