/*
 * Hands out the one set of change marks that gEngineState keeps.
 */
#include "server/engine/DataFileChanges.h"
#include "server/engine/EngineState.h"

DataFileChanges& ChangedParts() { return gEngineState.changedParts; }
