// NextDataFile: the administrator names, from the server's data menu, another data file to open or a
// new one to make; it is checked, kept for the next opening of the same structure, and the server
// opens the database again on it once its clients have left as for a quit.
#pragma once

#include "platform/porting/TbTypes.h"

// The file dialog, then the check; true when a file was recorded for the next opening.
bool AskForNextDataFile(bool create);
// Records an accepted file for the next opening of the open structure.
void RecordNextDataFile(const TbFileSpec& chosen, bool create);
// A reopening that did not happen leaves the next opening as it was.
void ForgetNextDataFile();
