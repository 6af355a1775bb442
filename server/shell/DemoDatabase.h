// DemoDatabase: the server's default database, for a server started without a document: "Demo"
// in the user's data folder of the program ($XDG_DATA_HOME/q9/Demo). The first run creates it
// through the creation of a new database, then gives it two related tables, Customers and
// Orders, with fields of the common kinds and a few records; later runs open it.
#pragma once

#include "platform/porting/TbTypes.h"

constexpr char kDemoFolderName[] = "Demo";
constexpr char kDemoStructureName[] = "Demo.Q9B";

// The demo structure's file spec, and whether it is to be created (neither its structure nor
// its data file is there). False when the data folder cannot be had.
bool FindDefaultDatabase(TbFileSpec* structure, bool* create);
// The tables, fields and records of the demo, in the open new database; 0 or the engine's error.
int16_t FillDemoDatabase();
