// DatabaseProperties: the "Database Properties" dialog of File > Database Properties: the fields of the
// database information record ('PRQ9' 0 of the structure), locked for this user while the dialog is
// open and written back to the structure (on a client, the server's) when accepted.
#pragma once

struct DialogContext;

// Runs the dialog in the calling process until it closes; whether the user accepted it. The record
// held by another user, or damaged, is said in an alert and the dialog does not open.
bool OpenDatabaseProperties();

// The dialog open now, for the tests that drive it; null when none.
DialogContext* OpenDatabasePropertiesDialog();
