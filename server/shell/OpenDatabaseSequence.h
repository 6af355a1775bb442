// OpenDatabaseSequence: the server's road to an open database, run by the listener process once the
// server window process is ready: the structure to open (the document handed to the program at
// launch, the database asked for the next opening, or, with neither, the default database), its
// opening or creation, then the settings handed to the network layer and the cache writer process.
// The start-up method of the database follows, then the publication of the server.
#pragma once

#include "platform/porting/TbTypes.h"

// True when a database is open and nobody asked to stop.
bool ChooseAndOpenDatabase();
bool OpenChosenDatabase(const TbFileSpec& structure, bool* stop);
// A structure (or a backup archive) among the launch documents; a data file leads to the structure
// its preferences name, and becomes the data file to open.
bool FindLaunchDocument(TbFileSpec* structure);
bool FindStructureOfDataFile(const TbFileSpec& dataFile, TbFileSpec* structure);
void RunServerStartupMethod();
// Whether the opening may ask the administrator (a dialog that someone can answer).
bool CanShowDialogs();
