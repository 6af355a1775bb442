// MethodArguments: a web service's arguments derived from its method's code, for a method offered
// without a stored description: the typed declarations of its parameters ($0 the result, $1.. the
// inputs) and the web-service argument declarations (command 782) of its variables.
#pragma once

#include <cstdint>

class ProcInfoCell;

// Adds the arguments the code of the cell's method declares; with `save` the description is then
// stored ('PrTo' of the method's number).
void ScanMethodCode(ProcInfoCell& cell, bool save);
// Stores the cell's description, replacing one stored before.
bool SaveArguments(ProcInfoCell& cell);
