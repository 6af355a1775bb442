/*
 * Hands out the arrays held in gEngineCalls.busy themselves, not copies, so a bit changed through
 * them changes there.
 */
#include "server/engine/EngineBusyBits.h"

#include "server/engine/DataFileLayout.h"
#include "server/engine/EngineState.h"

uint32_t* SegmentBusyBits() { return gEngineCalls.busy.segments; }
uint32_t* BitmapPageBusyBits() { return gEngineCalls.busy.bitmapPages; }
uint32_t* TableBusyBits() { return gEngineCalls.busy.tables; }
uint32_t* IndexBusyBits() { return gEngineCalls.busy.indexes; }
