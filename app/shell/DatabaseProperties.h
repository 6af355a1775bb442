// DatabaseProperties: the "Database Properties" dialog of File > Database Properties: its pages, listed
// on its left, show the fields of the database information record ('PRQ9' 0 of the structure, locked
// for this user while the dialog is open), the shortcut keys of data entry, the method and form
// editors' settings (to designers), text and sort, the client addresses and the fonts; each is
// written back to its store (the structure's on a client, the server's) when accepted.
#pragma once

#include <cstdint>

struct DialogContext;

// Runs the dialog at the page (1 general, 2 method editor, 3 form editor, 4 text and sort, 5 client
// addresses, 6 fonts; one not listed for this user: the first) in the calling process until it
// closes; whether the user accepted it. The record held by another user, or damaged, is said in an
// alert and the dialog does not open.
bool OpenDatabaseProperties(int16_t page = 1);

// The dialog open now, for the tests that drive it; null when none.
DialogContext* OpenDatabasePropertiesDialog();
