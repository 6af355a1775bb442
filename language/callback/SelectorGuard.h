// SelectorGuard: what the record and selection selectors test before they work: a process that
// refuses engine calls is answered at once, a stale structure is refreshed from the server, the
// engine's own record work is not interrupted in process 1, and the table must be one of the
// structure's. A refused process gets error 0 and nothing written; the busy engine answers 4005
// and a table outside the structure 4001.
#pragma once

#include <cstdint>

#include "toolbox/values/EngineBlock.h"

enum class GuardMode : uint8_t {
  kFull,          // every test
  kNoRefusal,     // the process's refusal is not tested (selector 96)
  kBusyAndTable,  // only the busy test and the table, -1 standing for every table (selector 146)
};

// True when the selector may work on the table at 0 of the block.
bool PassSelectorGuard(EngineBlock& block, GuardMode mode = GuardMode::kFull);
// The current process refuses engine calls (the environment process once it is connected).
bool ProcessRefusesEngineCalls();
// The number of tables of the structure.
int16_t StructureTables();
