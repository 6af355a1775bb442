// DatabaseSettingsFile: the resource file of the settings kept with the open database (the recent
// backup paths among them, through the database preference streams). It lies in the "Preferences"
// folder of the database folder, which every backup set carries, named after the structure with the
// extension ".RSR"; it is made when first used. The program that opens the database names it; without
// an open database there is none, and those settings read as their defaults.
#pragma once

#include <string>

#include "platform/porting/TbTypes.h"

// The settings file of the database whose structure is at the path; empty: none.
void SetDatabaseSettingsFile(const std::string& structurePath);
// Its path, empty without an open database.
std::string DatabaseSettingsFilePath();
// Its file spec, the file and its folder made when missing; false without one or when it cannot be made.
bool DatabaseSettingsFileSpec(TbFileSpec* spec);
