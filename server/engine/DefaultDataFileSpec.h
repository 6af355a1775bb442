// DefaultDataFileSpec: the data file that belongs beside a structure: the structure's folder and
// name, with the name's extension replaced by the data file's.
#pragma once

#include "platform/porting/TbTypes.h"

// extension without its dot ("Q9D").
void MakeDefaultDataFileSpec(const TbFileSpec& structure, const char* extension, TbFileSpec* spec);
