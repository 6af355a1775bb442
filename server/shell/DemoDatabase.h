// DemoDatabase: the server's default database, for a server started without a document: "Demo"
// in the user's data folder of the program ($XDG_DATA_HOME/q9/Demo). The first run creates it
// through the creation of a new database, then gives it two related tables, Customers and
// Orders, with fields of the common kinds, their forms (DemoForms) and a few records; later runs
// open it, adding the forms an earlier demo lacks.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr char kDemoFolderName[] = "Demo";
constexpr char kDemoStructureName[] = "Demo.Q9B";

// The demo structure's file spec, and whether it is to be created (neither its structure nor
// its data file is there). False when the data folder cannot be had.
bool FindDefaultDatabase(TbFileSpec* structure, bool* create);
// The tables, fields and records of the demo, in the open new database; 0 or the engine's error.
int16_t FillDemoDatabase();
// The demo's layout mark beside its structure ("Demo.layout"): a demo without it was made by an
// earlier build, whose real fields held 80-bit extended numbers where the record form keeps a double
// and 2 zero bytes. Marks the demo made now; 0 or the system's error.
int16_t MarkDemoDatabase(const TbFileSpec& structure);
// The forms the open demo lacks are added; then, in a demo without the mark, every real field still in the earlier form takes the record
// form's, then the mark is written (once the data file holds the records). 0 or the error.
int16_t RepairDemoDatabase(const TbFileSpec& structure);
// An 80-bit extended number (8 bytes of mantissa with its integer bit, then sign and exponent) as a double.
double ExtendedToDouble(const uint8_t* extended);
